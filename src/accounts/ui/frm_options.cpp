/*
 * Runs the Options dialog: the General tab edits the main controller's settings, and the Accounts
 * tab edits m_accounts, a private RecordTable that the edit dialog and wizard write into after
 * UseAccountDialogs. Each non-spontaneous show reloads both from the settings, the autostart entry
 * and the data folder, and drops rows left from a cancelled showing. OK writes the settings to the
 * store and updates the autostart entry if it changed. It then saves the account list, reloads the
 * main window's account table from the saved file, and re-applies stay-on-top and the mail timer.
 * Button handlers run through Command, so their errors go to the prompts.
 */
#include "accounts/ui/frm_options.h"

#include <QCoreApplication>

#include "app/autostart.h"
#include "app/ui/text_codec.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "accounts/account_table.h"
#include "accounts/settings.h"
#include "accounts/ui/frm_account_wizard.h"
#include "accounts/ui/frm_edit_account.h"
#include "app/error_report.h"
#include "app/main_controller.h"
#include "app/ui/record_table_model.h"

namespace vantle {
namespace {

// FormShow checks the stored start page against this count; anything outside 0..2 leaves the combo
// box with no selection.
constexpr int kStartPages = 3;  // the list offers "Email" (0), "Reminders" (1) and "Notes" (2)
constexpr int kMinInterval = 1;
constexpr int kMaxInterval = 999;

}  // namespace

TfrmOptions::TfrmOptions(MainController& main, MainView& view, SettingsStore& store, Prompts& prompts,
                         QWidget* parent)
    : QDialog(parent),
      m_main(main),
      m_view(view),
      m_store(store),
      m_prompts(prompts),
      m_accounts(AccountColumns()) {
    setWindowTitle("  Vantle - Options");
    setObjectName("frmOptions");

    Tabs = new QTabWidget(this);
    BuildGeneral();
    BuildAccounts();

    btnOK = new QPushButton("&OK", this);
    btnCancel = new QPushButton("&Cancel", this);
    btnOK->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Tabs, 1);
    layout->addLayout(buttons);
    resize(420, 340);

    connect(btnOK, &QPushButton::clicked, this, [this] { Command([this] { btnOKClick(); }); });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The list looks at m_accounts: it goes before the table does.
TfrmOptions::~TfrmOptions() {
    // Members are destroyed before the QDialog base deletes its children. Without deleting Tabs
    // here, the list view under it would outlive the RecordTable it shows.
    delete Tabs;
}

void TfrmOptions::BuildGeneral() {
    pageGeneral = new QWidget(Tabs);
    pageGeneral->setObjectName("General");
    auto* group = new QGroupBox(" General settings ", pageGeneral);

    cmbStartupFolder = new QComboBox(group);
    cmbStartupFolder->addItems({"Email", "Reminders", "Notes"});
    eInterval = new QSpinBox(group);
    eInterval->setRange(kMinInterval, kMaxInterval);
    eInterval->setSingleStep(1);  // Page Up and Page Down move ten steps
    // An emptied field reads as the minimum.
    eInterval->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    cbCheckOnStartup = new QCheckBox("Check for new mail on startup", group);
    cbMailNotification = new QCheckBox("Show notification window when new mail arrives", group);
    cbStayOnTop = new QCheckBox("Always keep Vantle on top", group);
    cbAutostart = new QCheckBox("Start Vantle when I log in", group);

    auto row = [group](const char* before, QWidget* field, const char* after) {
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(before, group));
        line->addWidget(field);
        line->addWidget(new QLabel(after, group));
        line->addStretch(1);
        return line;
    };
    auto* box = new QVBoxLayout(group);
    box->addLayout(row("When starting, go to ", cmbStartupFolder, "folder"));
    box->addLayout(row("Check for new mail every ", eInterval, "minute(s)"));
    box->addWidget(cbCheckOnStartup);
    box->addWidget(cbMailNotification);
    box->addWidget(cbStayOnTop);
    box->addWidget(cbAutostart);
    box->addStretch(1);

    auto* layout = new QVBoxLayout(pageGeneral);
    layout->addWidget(group);
    Tabs->addTab(pageGeneral, "General");

    // Any text change counts as an edit, including retyping the same number; FormShow blocks this
    // signal while loading the stored value.
    connect(eInterval, &QSpinBox::textChanged, this, [this] { m_intervalTouched = true; });
}

void TfrmOptions::BuildAccounts() {
    pageAccounts = new QWidget(Tabs);
    pageAccounts->setObjectName("Accounts");
    tlAccounts = new RecordListView(m_accounts, pageAccounts);
    tlAccounts->setAccessibleName("Accounts list");
    btnAdd = new QPushButton("&Add", pageAccounts);
    btnEdit = new QPushButton("&Edit", pageAccounts);
    btnRemove = new QPushButton("&Remove", pageAccounts);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(btnAdd);
    buttons->addWidget(btnEdit);
    buttons->addWidget(btnRemove);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(pageAccounts);
    layout->addWidget(tlAccounts, 1);
    layout->addLayout(buttons);
    Tabs->addTab(pageAccounts, "  Accounts ");

    connect(btnAdd, &QPushButton::clicked, this, [this] { Command([this] { btnAddClick(); }); });
    connect(btnEdit, &QPushButton::clicked, this, [this] { Command([this] { btnEditClick(); }); });
    connect(btnRemove, &QPushButton::clicked, this, [this] { Command([this] { btnRemoveClick(); }); });
    // A double-click on a row opens the same editor as the Edit button, for the focused row.
    connect(tlAccounts, &QTreeView::doubleClicked, this, [this] { Command([this] { btnEditClick(); }); });
}

// Until this is called both dialog pointers are null, so Add only refreshes the buttons and Edit
// returns at once.
void TfrmOptions::UseAccountDialogs(TfrmEditAccount& editAccount, TfrmAccountWizard& accountWizard) {
    m_editAccount = &editAccount;
    m_accountWizard = &accountWizard;
    m_editAccount->SetAccountList(m_accounts);
    m_accountWizard->SetAccountList(m_accounts);
}

void TfrmOptions::Command(const std::function<void()>& handler) {
    Guarded(m_prompts, handler);
}

void TfrmOptions::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

void TfrmOptions::FormShow() {
    // Columns 1 onward are hidden at each showing, so the list shows column 0 only.
    for (int c = 1; c < account::kColumnCount; ++c) {
        m_accounts.SetColumnVisible(c, false);
    }
    Tabs->setCurrentIndex(0);

    const Settings& settings = m_main.settings;
    const bool offered = settings.StartupFolder >= 0 && settings.StartupFolder < kStartPages;
    // Index -1 clears the selection, which btnOKClick reads as keeping the stored value; a stored
    // 5, for example, shows blank and is still 5 after OK.
    cmbStartupFolder->setCurrentIndex(offered ? settings.StartupFolder : -1);
    {
        // setValue clamps into 1..999, so a stored 0 shows as 1. Blocking signals keeps that from
        // setting m_intervalTouched, and OK then keeps the 0.
        const QSignalBlocker quiet(eInterval);
        eInterval->setValue(settings.Interval);
    }
    m_intervalTouched = false;
    cbCheckOnStartup->setChecked(settings.CheckOnStartup);
    cbMailNotification->setChecked(settings.MailNotification);
    cbStayOnTop->setChecked(settings.StayOnTop);
    cbAutostart->setChecked(AutostartEntryExists());

    // Rows of an earlier showing that ended with Cancel must not come back when there is no file.
    m_accounts.Clear();
    Guarded(m_prompts, [this] { LoadAccounts(m_accounts, m_main.DataFolder()); });
    RefreshButtons();
}

void TfrmOptions::RefreshButtons() {
    const bool rows = m_accounts.Count() > 0;
    btnEdit->setEnabled(rows);
    btnRemove->setEnabled(rows);
    btnAdd->setEnabled(true);
}

void TfrmOptions::btnAddClick() {
    if (m_accountWizard != nullptr) {
        // Clears any result left from an earlier run. The return of Execute is not used, and the
        // buttons are refreshed either way because the wizard may have appended a row.
        m_accountWizard->setResult(0);
        m_accountWizard->Execute();
    }
    RefreshButtons();
}

void TfrmOptions::btnEditClick() {
    const RecordRow* row = m_accounts.FocusedRow();
    const int32_t index = m_accounts.RowIndex(row);
    // With no focused row, no index for it, or no editor set, nothing opens.
    if (row == nullptr || index < 0 || m_editAccount == nullptr) {
        return;
    }
    // RefreshForm drops the previous account's shown texts before LoadFields records the new ones.
    // Editing does not change the row count, so no button refresh follows.
    m_editAccount->RefreshForm();
    m_editAccount->EditRowIndex = index;
    m_editAccount->LoadFields(ReadAccountFields(*row));
    m_editAccount->setResult(0);
    m_editAccount->Execute();
}

void TfrmOptions::btnRemoveClick() {
    m_accounts.DeleteRow(m_accounts.FocusedRow());
    // Removing the last row disables Edit and Remove.
    RefreshButtons();
}

void TfrmOptions::btnOKClick() {
    Settings& settings = m_main.settings;
    // A start page the list does not offer (2, Notes, set elsewhere) is kept unless the user picks one.
    if (const int page = cmbStartupFolder->currentIndex(); page >= 0) {
        settings.StartupFolder = page;
    }
    const int32_t previousInterval = settings.Interval;
    // Commits any text still being typed in the spin box before value is read.
    eInterval->interpretText();
    // Likewise a stored interval outside 1..999 (0 turns automatic checks off) stays unless edited.
    if (m_intervalTouched) {
        settings.Interval = eInterval->value();
    }
    settings.CheckOnStartup = cbCheckOnStartup->isChecked();
    settings.MailNotification = cbMailNotification->isChecked();
    settings.StayOnTop = cbStayOnTop->isChecked();
    // This call is not guarded here. A throw ends btnOKClick inside Command's Guarded before the
    // autostart entry, the accounts and the main window are touched.
    SaveToRegistry(m_store, settings);
    // The login entry is touched only when the box says something new.
    if (cbAutostart->isChecked() != AutostartEntryExists()) {
        // Guarded on its own, so a failed autostart change does not stop the account save below.
        Guarded(m_prompts, [this] {
            SetAutostart(cbAutostart->isChecked(), QStringToBytes(QCoreApplication::applicationFilePath()));
        });
    }

    // A failed save is reported and the dialog stays open with the list as it was, to try again or
    // cancel; the settings above are saved and take effect either way.
    const bool saved = Guarded(m_prompts, [this] { SaveAccounts(m_accounts, m_main.DataFolder()); });
    if (saved) {
        // The main window's table is reloaded from the file just written, and only when that write
        // succeeded.
        Guarded(m_prompts, [this] { LoadAccs(m_main.tlAccs, m_main.DataFolder()); });
    }
    m_view.ApplyStayOnTop(settings.StayOnTop);
    // The timer is re-armed only when the interval changed, so an OK that keeps the interval does
    // not re-arm the timer.
    if (settings.Interval != previousInterval) {
        m_view.ArmMailTimer(MailTimerPeriod(settings.Interval));
    }
    if (saved) {
        accept();
    }
}

}  // namespace vantle
