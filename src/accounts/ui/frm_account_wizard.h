#pragma once

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QString>

#include "table/record_table.h"

namespace vantle {

class Prompts;

// The three-step wizard that creates a new mail account. Finish appends the row to the Options
// dialog's account list in memory; nothing reaches accounts.dat until Options is confirmed.
class TfrmAccountWizard : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAccountWizard(Prompts& prompts, QWidget* parent = nullptr);

    // The list that Finish appends to (the Options dialog's).
    void SetAccountList(RecordTable& tlAccounts) { m_tlAccounts = &tlAccounts; }

    // Shows the wizard modally from "Step1"; QDialog::Accepted after Finish.
    int Execute() { return exec(); }

    void FormShow();
    // Empties the four fields.
    void RefreshForm();
    // Back and Next as the current page wants them.
    void RefreshButtons();
    void btnNextClick();
    void btnBackClick();

    // Name of the page shown: "Step1", "Step2", "Step3".
    QString CurrentPage() const;

    QStackedWidget* Pages = nullptr;
    QLineEdit* eDescription = nullptr;  // "Step1"
    QLineEdit* eServer = nullptr;       // "Step2"
    QLineEdit* eUsername = nullptr;
    QLineEdit* ePassword = nullptr;
    QPushButton* btnBack = nullptr;
    QPushButton* btnNext = nullptr;
    QPushButton* btnCancel = nullptr;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* AddPage(const char* name, const char* text);
    void ShowPage(const char* name);
    void Finish();

    Prompts& m_prompts;
    RecordTable* m_tlAccounts = nullptr;
};

}  // namespace vantle
