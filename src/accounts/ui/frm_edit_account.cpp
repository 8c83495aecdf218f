/*
 * Builds the dialog that edits one mail account row and writes it back into the RecordTable given
 * to SetAccountList. The caller runs RefreshForm, sets EditRowIndex and calls LoadFields before
 * Execute. LoadFields records, for each edit, the text it ended up showing beside the original
 * cell bytes. On OK, Fields asks FieldBytes for each edit, which gives back the original bytes
 * while the text still matches and re-encodes the text otherwise; the blank check and
 * WriteAccountFields then run.
 */
#include "accounts/ui/frm_edit_account.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "accounts/ui/account_edits.h"
#include "app/error_report.h"
#include "app/prompts.h"
#include "app/ui/text_codec.h"

namespace vantle {

TfrmEditAccount::TfrmEditAccount(Prompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts) {
    setWindowTitle("  Vantle - Edit Mail Account");
    setObjectName("frmEditAccount");

    eDescription = NewAccountEdit(this, account::kMaxDescription);
    eServer = NewAccountEdit(this, account::kMaxServer);
    eUsername = NewAccountEdit(this, account::kMaxUsername);
    ePassword = NewAccountEdit(this, account::kMaxPassword, true);
    ePort = NewAccountEdit(this, account::kMaxPort);
    cbActive = new QCheckBox("Include this account when checking for new mail", this);
    btnOK = new QPushButton("&OK", this);
    btnCancel = new QPushButton("&Cancel", this);
    btnOK->setDefault(true);
    eDescription->setAccessibleName("Description");
    eServer->setAccessibleName("Incoming e-mail (POP3) server");
    eUsername->setAccessibleName("Username");
    ePassword->setAccessibleName("Password");
    ePort->setAccessibleName("Server port");

    auto* grid = new QGridLayout;
    int row = 0;
    // Each call puts the label on one grid row across both columns and the field on the next, then
    // advances two rows. Description takes rows 0 and 1 and the server rows 2 and 3, which leaves
    // the username and password pair at rows 4 and 5 and the port line at row 6.
    auto addRow = [&](const char* label, QLineEdit* field, int span) {
        grid->addWidget(new QLabel(label, this), row, 0, 1, 2);
        grid->addWidget(field, row + 1, 0, 1, span);
        row += 2;
    };
    addRow("Description", eDescription, 2);
    addRow(kServerLabel, eServer, 2);
    grid->addWidget(new QLabel("Username:", this), row, 0);
    grid->addWidget(new QLabel("Password:", this), row, 1);
    grid->addWidget(eUsername, row + 1, 0);
    grid->addWidget(ePassword, row + 1, 1);
    row += 2;
    auto* port = new QHBoxLayout;
    port->addWidget(new QLabel("Server port:", this));
    port->addWidget(ePort);
    port->addStretch(1);
    ePort->setFixedWidth(70);
    grid->addLayout(port, row++, 0, 1, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(cbActive);
    layout->addStretch(1);
    layout->addLayout(buttons);
    resize(400, 280);

    connect(btnOK, &QPushButton::clicked, this, &TfrmEditAccount::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    RefreshForm();
}

void TfrmEditAccount::RefreshForm() {
    for (QLineEdit* field : {eDescription, eServer, eUsername, ePassword, ePort}) {
        field->clear();
    }
    cbActive->setChecked(true);
    // Without this, a stale entry could still match an edit's text and hand back bytes from an
    // earlier account.
    m_shown.clear();
}

void TfrmEditAccount::LoadFields(const AccountFields& fields) {
    m_shown.clear();
    const std::pair<QLineEdit*, const std::string*> pairs[] = {
        {eDescription, &fields.description}, {eServer, &fields.server}, {eUsername, &fields.username},
        {ePassword, &fields.password},       {ePort, &fields.port},
    };
    for (const auto& [edit, bytes] : pairs) {
        edit->setText(BytesToQString(*bytes));
        // The recorded text is read back from the edit rather than taken from the converted
        // string. Whatever the edit changed while taking the text still counts as unchanged when
        // the user leaves the field alone.
        m_shown.push_back({edit, edit->text(), *bytes});
    }
    cbActive->setChecked(fields.active);
}

std::string TfrmEditAccount::FieldBytes(const QLineEdit* edit) const {
    for (const Shown& shown : m_shown) {
        // Both the edit and its exact current text must match. Typing a character and deleting it
        // again restores the match, while any lasting change falls through to re-encoding the
        // text.
        if (shown.edit == edit && shown.text == edit->text()) {
            return shown.bytes;
        }
    }
    return QStringToBytes(edit->text());
}

AccountFields TfrmEditAccount::Fields() const {
    return {FieldBytes(eDescription), FieldBytes(eServer), FieldBytes(eUsername),
            FieldBytes(ePassword),    FieldBytes(ePort),   cbActive->isChecked()};
}

QLineEdit* TfrmEditAccount::FieldFor(AccountField field) const {
    switch (field) {
        case AccountField::Description:
            return eDescription;
        case AccountField::Server:
            return eServer;
        case AccountField::Username:
            return eUsername;
        case AccountField::Password:
            return ePassword;
        case AccountField::Port:
            return ePort;
    }
    // Reached only for a value outside the five enumerators.
    return eDescription;
}

void TfrmEditAccount::showEvent(QShowEvent* event) {
    // Spontaneous shows come from the window system, such as restoring a minimised window, so
    // focus is reset only when the program itself shows the dialog.
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmEditAccount::FormShow() {
    eDescription->setFocus();
}

void TfrmEditAccount::btnOKClick() {
    const AccountFields fields = Fields();
    // The dialog stays open with focus on the first blank field the check names, and nothing is
    // written.
    if (const std::optional<BlankField> blank = FirstBlankInEditor(fields)) {
        m_prompts.Information(std::string(blank->message));
        FieldFor(blank->field)->setFocus();
        return;
    }
    const bool written = Guarded(m_prompts, [&] {
        if (m_tlAccounts == nullptr) {
            throw std::logic_error("The account editor has no account list");
        }
        WriteAccountFields(*m_tlAccounts, EditRowIndex, fields);
    });
    // accept runs only when Guarded reports success; otherwise the dialog stays open with the
    // fields as typed.
    if (written) {
        accept();
    }
}

}  // namespace vantle
