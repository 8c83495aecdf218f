/*
 * A dialog that collects a new mail account over pages held in a QStackedWidget. The pages are
 * named Step1, Step2, Step3 and Special, and all navigation looks them up by object name:
 * CurrentPage reads the name, ShowPage switches by it, and RefreshButtons sets Back and Next from
 * it. Next runs the page's blank check from account_table before it moves on. On Step3, Finish
 * appends the row to m_tlAccounts inside Guarded and closes the dialog only when that returns
 * true. A non-spontaneous show clears the fields and returns to Step1.
 */
#include "accounts/ui/frm_account_wizard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "accounts/account_table.h"
#include "accounts/ui/account_edits.h"
#include "app/error_report.h"
#include "app/prompts.h"
#include "app/ui/text_codec.h"
#include "app/ui/wizard_buttons.h"

namespace vantle {
namespace {

// Plain text, so the page texts are shown as written and never read as rich text.
QLabel* PlainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

}  // namespace

TfrmAccountWizard::TfrmAccountWizard(Prompts& prompts, QWidget* parent)
    : QDialog(parent), m_prompts(prompts) {
    setWindowTitle("  Vantle - New Mail Account Wizard");
    setObjectName("frmAccountWizard");

    auto* layout = new QVBoxLayout(this);
    Pages = new QStackedWidget(this);
    layout->addWidget(Pages, 1);

    QWidget* page = AddPage("Step1",
                            "Start by entering description for this account. You can type anything you want "
                            "here, but you can not leave this field blank.");
    eDescription = NewAccountEdit(page, account::kMaxDescription);
    // Lets eventFilter catch Enter in this field.
    eDescription->installEventFilter(this);
    eDescription->setAccessibleName("Description");
    page->layout()->addWidget(new QLabel("Description:", page));
    page->layout()->addWidget(eDescription);
    // The cast holds because AddPage always gives a page a QVBoxLayout.
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    page = AddPage("Step2", nullptr);
    eServer = NewAccountEdit(page, account::kMaxServer);
    eUsername = NewAccountEdit(page, account::kMaxUsername);
    ePassword = NewAccountEdit(page, account::kMaxPassword, true);
    eServer->setAccessibleName("Incoming e-mail (POP3) server");
    eUsername->setAccessibleName("User name");
    ePassword->setAccessibleName("Password");
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(kServerLabel, page), 0, 0, 1, 2);
    grid->addWidget(eServer, 1, 0, 1, 2);
    grid->addWidget(new QLabel("User name:", page), 2, 0);
    grid->addWidget(eUsername, 2, 1);
    grid->addWidget(new QLabel("Password:", page), 3, 0);
    grid->addWidget(ePassword, 3, 1);
    static_cast<QVBoxLayout*>(page->layout())->addLayout(grid);
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    page =
        AddPage("Step3",
                "You have successfully created a new e-mail account. Click Finish button to save the account "
                "settings and return to the options window or click Back button if you want to change the "
                "account settings.");
    static_cast<QVBoxLayout*>(page->layout())->addStretch(1);

    AddPage("Special", nullptr);  // never shown

    const WizardButtons buttons = AddWizardButtons(this, layout);
    btnBack = buttons.back;
    btnNext = buttons.next;
    btnCancel = buttons.cancel;
    connect(btnBack, &QPushButton::clicked, this, &TfrmAccountWizard::btnBackClick);
    connect(btnNext, &QPushButton::clicked, this, &TfrmAccountWizard::btnNextClick);

    setFixedSize(440, 300);
    // No page has been chosen yet, so the stack shows the first page added, Step1.
    RefreshButtons();
}

QWidget* TfrmAccountWizard::AddPage(const char* name, const char* text) {
    auto* page = new QWidget(Pages);
    page->setObjectName(name);
    auto* layout = new QVBoxLayout(page);
    if (text != nullptr) {
        QLabel* intro = PlainLabel(text, page);
        intro->setWordWrap(true);
        layout->addWidget(intro);
    }
    Pages->addWidget(page);
    return page;
}

QString TfrmAccountWizard::CurrentPage() const {
    // Returns an empty name when the stack has no current page, which matches no step.
    return Pages->currentWidget() != nullptr ? Pages->currentWidget()->objectName() : QString();
}

void TfrmAccountWizard::ShowPage(const char* name) {
    // The pages are direct children of Pages. A name that is not found leaves the current page as
    // it is.
    if (auto* page = Pages->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly)) {
        Pages->setCurrentWidget(page);
    }
}

void TfrmAccountWizard::showEvent(QShowEvent* event) {
    // A window restored by the desktop keeps its page; only a new showing starts over.
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

// Enter in the description moves on to the next control instead of pressing the default button.
bool TfrmAccountWizard::eventFilter(QObject* watched, QEvent* event) {
    if (watched == eDescription && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAccountWizard::FormShow() {
    RefreshForm();
    ShowPage("Step1");
    RefreshButtons();
    eDescription->setFocus();
}

void TfrmAccountWizard::RefreshForm() {
    for (QLineEdit* field : {eDescription, eServer, eUsername, ePassword}) {
        field->clear();
    }
}

void TfrmAccountWizard::RefreshButtons() {
    const QString page = CurrentPage();
    // Back is enabled only on Step2 and Step3; Next becomes Finish on Step3.
    btnBack->setEnabled(page == "Step2" || page == "Step3");
    btnNext->setText(page == "Step3" ? "&Finish" : "&Next >");
}

void TfrmAccountWizard::btnNextClick() {
    const QString page = CurrentPage();
    // The later pages are tested first so that one press moves at most one step.
    if (page == "Step3") {
        Finish();
    } else if (page == "Step2") {
        const std::optional<BlankField> blank =
            FirstBlankOnWizardStep2(QStringToBytes(eServer->text()), QStringToBytes(eUsername->text()),
                                    QStringToBytes(ePassword->text()));
        if (blank) {
            m_prompts.Information(std::string(blank->message));
            (blank->field == AccountField::Server     ? eServer
             : blank->field == AccountField::Username ? eUsername
                                                      : ePassword)
                ->setFocus();
        } else {
            ShowPage("Step3");
            btnNext->setFocus();
        }
        // Runs on both branches, although the page changes only when every field is filled.
        RefreshButtons();
    } else if (page == "Step1") {
        if (const std::optional<BlankField> blank =
                FirstBlankOnWizardStep1(QStringToBytes(eDescription->text()))) {
            m_prompts.Information(std::string(blank->message));
            eDescription->setFocus();
        } else {
            ShowPage("Step2");
            eServer->setFocus();
            RefreshButtons();
        }
    }
}

void TfrmAccountWizard::btnBackClick() {
    const QString page = CurrentPage();
    if (page == "Step2") {
        ShowPage("Step1");
        eDescription->setFocus();
    } else if (page == "Step3") {
        ShowPage("Step2");
        eServer->setFocus();
    }
    RefreshButtons();
}

void TfrmAccountWizard::Finish() {
    // m_tlAccounts must be set before Finish. If it is null, or if AppendNewAccount throws,
    // Guarded's result decides the outcome, and the dialog stays open unless it returns true.
    const bool added = Guarded(m_prompts, [this] {
        if (m_tlAccounts == nullptr) {
            throw std::logic_error("The account wizard has no account list");
        }
        AppendNewAccount(*m_tlAccounts, QStringToBytes(eDescription->text()), QStringToBytes(eServer->text()),
                         QStringToBytes(eUsername->text()), QStringToBytes(ePassword->text()));
    });
    if (added) {
        accept();
    }
}

}  // namespace vantle
