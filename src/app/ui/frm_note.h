#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace vantle {

class Prompts;

// The note dialog: a description and a free text.
class TfrmNote : public QDialog {
    Q_OBJECT
public:
    explicit TfrmNote(Prompts& prompts, QWidget* parent = nullptr);

    // Empties both fields.
    void RefreshForm();
    // Fills the fields from a stored note (bytes as kept in notes.dat).
    void LoadNote(const std::string& description, const std::string& text);
    std::string Description() const;
    // The text with its lines joined by CR LF.
    std::string Text() const;

    int Execute() { return exec(); }

    void btnOKClick();

    QLabel* lblDescription = nullptr;
    QLineEdit* eNoteDescr = nullptr;
    QLabel* lblNote = nullptr;
    QPlainTextEdit* mNote = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    Prompts& m_prompts;
};

}  // namespace vantle
