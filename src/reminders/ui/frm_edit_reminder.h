#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <functional>
#include <string>

#include "table/record_table.h"

namespace vantle {

class Prompts;

// The dialog in which an existing reminder is changed. OK writes the row straight into the main
// window's table and saves the whole table to reminder.dat. It validates nothing.
class TfrmEditReminder : public QDialog {
    Q_OBJECT
public:
    // tlEvents is the main window's reminder table; reminderFile gives the path of reminder.dat.
    TfrmEditReminder(RecordTable& tlEvents, Prompts& prompts, std::function<std::string()> reminderFile,
                     QWidget* parent = nullptr);

    // Shows the dialog modally; QDialog::Accepted after a saved OK.
    int Execute() { return exec(); }

    void RefreshForm();
    // Shows the day field that fits the frequency chosen in cmbFrequency.
    void ValidateEntries();
    void cmbFrequencyChange();
    void FormShow();
    void btnOKClick();

    QLineEdit* eDescription = nullptr;
    QComboBox* cmbFrequency = nullptr;
    QTimeEdit* TimePicker = nullptr;
    QDateEdit* DatePicker = nullptr;
    QComboBox* WeeklyCombo = nullptr;
    QComboBox* MonthlyCombo = nullptr;
    QCheckBox* cbSoundAlert = nullptr;
    QPlainTextEdit* mMemo = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // Index in tlEvents of the row being edited; set by LoadForEdit.
    int EditIndex = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void WriteRow();

    RecordTable& m_tlEvents;
    Prompts& m_prompts;
    std::function<std::string()> m_reminderFile;
};

// Fills the editor from the focused row of tlEvents and sets its EditIndex. Returns false, with
// the editor not to be shown, when no row is focused or when the row's Time (or a "Once" row's
// Date) is not a valid text; the latter is shown through the default error report.
bool LoadForEdit(TfrmEditReminder& editor, RecordTable& tlEvents, Prompts& prompts);

}  // namespace vantle
