#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "table/record_table.h"

namespace vantle {

class Clock;
class Prompts;

// The wizard that creates every new reminder, one question per page. Finish appends the row to
// reminder.dat through the wizard's own copy of the table; the main window then reloads the file.
class TfrmReminderWizard : public QDialog {
    Q_OBJECT
public:
    // reminderFile gives the path of reminder.dat, formed afresh at each Finish.
    TfrmReminderWizard(Prompts& prompts, const Clock& clock, std::function<std::string()> reminderFile,
                       QWidget* parent = nullptr);

    // Shows the wizard modally from its first page; QDialog::Accepted after a saved Finish.
    int Execute() { return exec(); }

    void FormShow();
    void RefreshForm();
    void RefreshButtons();
    void btnNextClick();
    void btnBackClick();

    // Name of the page shown: "Default", "Step2", "Step3", "Step4a".."Step4d" or "Step5".
    QString CurrentPage() const;

    QStackedWidget* Pages = nullptr;
    // "Default"
    QLineEdit* RzEdit1 = nullptr;
    // "Step2"
    QPlainTextEdit* RzMemo1 = nullptr;
    QCheckBox* RzCheckBox1 = nullptr;
    // "Step3"
    QRadioButton* RzRadioButton1 = nullptr;
    QRadioButton* RzRadioButton2 = nullptr;
    QRadioButton* RzRadioButton3 = nullptr;
    QRadioButton* RzRadioButton4 = nullptr;
    QRadioButton* RzRadioButton5 = nullptr;
    QRadioButton* RzRadioButton6 = nullptr;
    // "Step4a"
    QDateEdit* RzDateTimePicker2 = nullptr;
    QTimeEdit* RzDateTimePicker1 = nullptr;
    // "Step4b"
    QLabel* Label12 = nullptr;
    QTimeEdit* RzDateTimePicker3 = nullptr;
    // "Step4c"
    QComboBox* RzComboBox1 = nullptr;
    QTimeEdit* RzDateTimePicker4 = nullptr;
    // "Step4d"
    QComboBox* RzComboBox2 = nullptr;
    QTimeEdit* RzDateTimePicker5 = nullptr;

    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

    // The answers collected so far, on a page that is never shown.
    QWidget* pageSpecial = nullptr;
    QLineEdit* eDescription = nullptr;
    QPlainTextEdit* mMemo = nullptr;
    QCheckBox* cbSoundAlert = nullptr;
    QLabel* lblFrequency = nullptr;
    QLabel* lblDate = nullptr;
    QLabel* lblTime = nullptr;
    QLabel* lblDayOfWeek = nullptr;
    QLabel* lblDayOfMonth = nullptr;

    // The step-4 page last entered from "Step3"; Back on "Step5" returns to it.
    QString Step4Page;

protected:
    void showEvent(QShowEvent* event) override;

private:
    QVBoxLayout* AddPage(const char* name, const char* text);
    void BuildPages();
    void BuildAnswers();
    void ShowPage(const QString& name);
    void Finish();
    void AppendRow();

    Prompts& m_prompts;
    const Clock& m_clock;
    std::function<std::string()> m_reminderFile;
    RecordTable dxTreeList1;  // private copy of the reminder table, used only to append to the file
};

}  // namespace vantle
