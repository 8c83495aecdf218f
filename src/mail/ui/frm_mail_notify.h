#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <memory>
#include <string>

namespace vantle {

class SoundOutput;
class TWavePlayer;

// The new-mail alert: "You've got mail!" with a sound each time it is shown.
class TfrmMailNotify : public QDialog {
    Q_OBJECT
public:
    // soundFile is asked for at every showing, so a user's alert.wav added later is found.
    TfrmMailNotify(std::function<std::string()> soundFile, SoundOutput& sound, QWidget* parent = nullptr);
    ~TfrmMailNotify() override;

    // Shows the alert modally and returns when the user pressed OK. Raises
    // "Cannot make a visible window modal" when the alert is already open.
    int ShowModal();

    void FormShow();

    QLabel* lblMessage = nullptr;
    QPushButton* btnOK = nullptr;
    TWavePlayer& Player() { return *m_player; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::function<std::string()> m_soundFile;
    std::unique_ptr<TWavePlayer> m_player;
};

}  // namespace vantle
