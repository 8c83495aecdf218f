#pragma once

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "accounts/account_table.h"
#include "table/record_table.h"

namespace vantle {

class Prompts;

// The dialog in which an existing mail account is changed. OK writes the row back into the Options
// dialog's account list in memory; nothing reaches accounts.dat until Options is confirmed.
class TfrmEditAccount : public QDialog {
    Q_OBJECT
public:
    explicit TfrmEditAccount(Prompts& prompts, QWidget* parent = nullptr);

    // The list that OK writes into (the Options dialog's).
    void SetAccountList(RecordTable& tlAccounts) { m_tlAccounts = &tlAccounts; }

    // Shows the dialog modally; QDialog::Accepted after an OK that wrote the row.
    int Execute() { return exec(); }

    // Empties the five fields (the port too) and checks the check box.
    void RefreshForm();
    // Fills the fields from a row's texts. A field the user leaves as shown keeps its exact bytes
    // on OK, even when they are not UTF-8 or longer than the field's limit.
    void LoadFields(const AccountFields& fields);
    // The fields as they stand, as cell bytes.
    AccountFields Fields() const;

    void FormShow();
    void btnOKClick();

    QLineEdit* eDescription = nullptr;
    QLineEdit* eServer = nullptr;
    QLineEdit* eUsername = nullptr;
    QLineEdit* ePassword = nullptr;
    QLineEdit* ePort = nullptr;
    QCheckBox* cbActive = nullptr;
    QPushButton* btnOK = nullptr;
    QPushButton* btnCancel = nullptr;

    // The row of the account list that OK writes back to.
    int32_t EditRowIndex = -1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Shown {
        const QLineEdit* edit;
        QString text;       // what the field showed after loading
        std::string bytes;  // the cell it came from
    };
    std::string FieldBytes(const QLineEdit* edit) const;
    QLineEdit* FieldFor(AccountField field) const;

    Prompts& m_prompts;
    RecordTable* m_tlAccounts = nullptr;
    std::vector<Shown> m_shown;
};

}  // namespace vantle
