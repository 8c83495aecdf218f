/*
 * Drives the options dialog through its widgets and checks what reaches the settings store, the
 * controller's settings, the main view and the accounts file. OptionsTest wires a MainController
 * to a RecordingView, an in-memory store and recording prompts. OptionsDriver plays the account
 * wizard and the edit dialog by queuing their actions with WhileModal before it clicks the button
 * that opens them. Each test shows the dialog with Show, changes widgets, then ends with OK or
 * Cancel. OptionsOnMainWindowTest repeats the timer and stay-on-top checks against a real TfrmMain
 * and its Qt timer.
 */
#include "accounts/ui/frm_options.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QGroupBox>
#include <filesystem>

#include "accounts/account_table.h"
#include "accounts/ui/dialog_helpers.h"
#include "accounts/ui/frm_account_wizard.h"
#include "accounts/ui/frm_edit_account.h"
#include "app/main_controller.h"
#include "app/online_monitor.h"
#include "app/ui/frm_main.h"
#include "app/ui/online_monitor_widget.h"
#include "app/ui/record_table_model.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_mail_view.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

namespace vantle {
namespace {

using Cells = std::vector<std::string>;

// Records, in order, only the two calls an OK of the options dialog can make: stay-on-top and
// arming the mail timer. The other view calls are accepted and dropped.
struct RecordingView : MainView {
    std::vector<std::string> calls;
    void SetTrayImage(int) override {}
    void ShowStartPage(Page) override {}
    void SetStatusLine(const std::string&, Rgb) override {}
    void SetEventButtonsEnabled(bool) override {}
    void SetNoteButtonsEnabled(bool) override {}
    void ApplyStayOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
    void ArmMailTimer(int32_t ms) override { calls.push_back("timer " + std::to_string(ms)); }
};

// Copies each row's cells in table order, so whole tables can be compared with one EXPECT_EQ; an
// empty table gives an empty vector.
std::vector<Cells> Rows(const RecordTable& table) {
    std::vector<Cells> rows;
    for (int32_t i = 0; i < table.Count(); ++i) {
        rows.push_back(table.Row(i)->cells);
    }
    return rows;
}

// The rows of a table file as stored, passwords still enciphered.
std::vector<Cells> StoredRows(const std::string& path) {
    RecordTable table;
    table.LoadFromFile(path);
    return Rows(table);
}

// The tests read index 0 as description, 1 as server, 2 as user, 3 as password, 4 as port and 5 as
// the active flag. kHome is exactly the row the wizard yields from its four typed fields, trailing
// single blanks included. kWork is only ever written straight to the file, so its trailing cells
// are empty.
const Cells kHome = {"Home", "pop.home.example", "ann", "s3cret", "110", "True", " ", " ", " ", " "};
const Cells kWork = {"Work", "pop.work.example", "bob", "", "995", "False", "", "", "", ""};

// Shared by the tests that drive the dialog against a recorded main window and against the real one.
struct OptionsDriver {
    // Holds references only, so whoever owns the temp folder and the dialogs must outlive the
    // driver.
    testing::TempDir& dir;
    TfrmOptions& options;
    TfrmEditAccount& editAccount;
    TfrmAccountWizard& accountWizard;

    // This is the dialog's own working copy of the accounts, not the controller's tlAccs; the rows
    // reach tlAccs only when an OK saves successfully.
    RecordTable& List() { return options.tlAccounts->Table(); }
    std::string File() { return dir.File("accounts.dat"); }

    // Saves through SaveAccounts, so passwords are stored enciphered; the dialog loads the file
    // only when it is next shown.
    void WriteAccounts(const std::vector<Cells>& rows) {
        RecordTable table(AccountColumns());
        for (const Cells& cells : rows) {
            table.AddRow()->cells = cells;
        }
        SaveAccounts(table, dir.Path());
    }

    // The wizard steps are queued before the click that opens the wizard. Only cells 0 to 3 are
    // typed; the port, the active flag and the rest come from the wizard. processEvents lets the
    // dialog finish handling the wizard's result before the test reads the list.
    void Add(const Cells& c) {
        testing::WhileModal(accountWizard, [&] {
            accountWizard.eDescription->setText(QString::fromStdString(c[0]));
            accountWizard.btnNext->click();
            accountWizard.eServer->setText(QString::fromStdString(c[1]));
            accountWizard.eUsername->setText(QString::fromStdString(c[2]));
            accountWizard.ePassword->setText(QString::fromStdString(c[3]));
            accountWizard.btnNext->click();
            accountWizard.btnNext->click();
        });
        options.btnAdd->click();
        QCoreApplication::processEvents();
    }

    // The row is focused first because Edit acts on the focused row and opens nothing when no row
    // is focused. change runs inside the open editor, and the editor's OK follows it.
    void Edit(int index, const std::function<void()>& change) {
        List().SetFocusedRow(List().Row(index));
        testing::WhileModal(editAccount, [&] {
            change();
            editAccount.btnOK->click();
        });
        options.btnEdit->click();
        QCoreApplication::processEvents();
    }

    // Remove opens no dialog, so the focused row goes at once.
    void Remove(int index) {
        List().SetFocusedRow(List().Row(index));
        options.btnRemove->click();
    }
};

struct OptionsTest : ::testing::Test {
    testing::TempDir dir;
    RecordingView view;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FixedAddresses addresses;
    testing::IdleTimer timer;
    // The monitor and the controller take the members declared above them, and members are built
    // in declaration order, so these lines must stay below those members.
    OnlineMonitor monitor{addresses, timer, prompts};
    testing::FakeClock clock{{2026, 1, 2, 3, 4, 5}};
    testing::RecordingMailView mailView;
    testing::CallbackPump pump;
    MainController main{view, mailView, prompts, store, monitor, clock, pump, dir.Path()};
    TfrmEditAccount editAccount{prompts};
    TfrmAccountWizard accountWizard{prompts};
    // The dialog holds the controller, the recording view, the store and the prompts, so it is
    // declared after all of them.
    TfrmOptions options{main, view, store, prompts};
    OptionsDriver driver{dir, options, editAccount, accountWizard};

    RecordTable& List() { return driver.List(); }

    // Loads the stored settings into the controller, then clears the write log, so that
    // store.writes holds only what the dialog's OK writes.
    void SetUp() override {
        options.UseAccountDialogs(editAccount, accountWizard);
        LoadFromRegistry(store, main.settings);
        store.writes.clear();
    }

    // Resets the result to 0, so a later result check reflects only this showing and not an
    // earlier accept or reject.
    void Show() {
        options.setResult(0);
        options.show();
    }

    // Clears the view log first, so a test compares only the calls made by this press.
    void Ok() {
        view.calls.clear();
        options.btnOK->click();
    }

    // Throws when the name was never written or holds another type, which fails the test instead
    // of reading a default.
    int32_t Stored(const char* name) { return std::get<int32_t>(store.values.at(name)); }
};

TEST_F(OptionsTest, CaptionsTabsAndTheGeneralPage) {
    EXPECT_EQ(options.windowTitle(), "  Vantle - Options");
    ASSERT_EQ(options.Tabs->count(), 2);
    EXPECT_EQ(options.Tabs->tabText(0), "General");
    EXPECT_EQ(options.Tabs->tabText(1), "  Accounts ");
    EXPECT_EQ(options.pageGeneral->findChild<QGroupBox*>()->title(), " General settings ");
    const QStringList labels = testing::LabelTexts(*options.pageGeneral);
    for (const char* label : {"When starting, go to ", "folder", "Check for new mail every ", "minute(s)"}) {
        EXPECT_TRUE(labels.contains(label)) << label;
    }
    ASSERT_EQ(options.cmbStartupFolder->count(), 3);
    EXPECT_EQ(options.cmbStartupFolder->itemText(0), "Email");
    EXPECT_EQ(options.cmbStartupFolder->itemText(1), "Reminders");
    EXPECT_EQ(options.cmbStartupFolder->itemText(2), "Notes");
    EXPECT_EQ(options.eInterval->minimum(), 1);
    EXPECT_EQ(options.eInterval->maximum(), 999);
    EXPECT_EQ(options.eInterval->singleStep(), 1);
    EXPECT_EQ(options.cbCheckOnStartup->text(), "Check for new mail on startup");
    EXPECT_EQ(options.cbMailNotification->text(), "Show notification window when new mail arrives");
    EXPECT_EQ(options.cbStayOnTop->text(), "Always keep Vantle on top");
    EXPECT_EQ(options.btnAdd->text(), "&Add");
    EXPECT_EQ(options.btnEdit->text(), "&Edit");
    EXPECT_EQ(options.btnRemove->text(), "&Remove");
    EXPECT_EQ(options.btnOK->text(), "&OK");
    EXPECT_EQ(options.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(options.btnOK->isDefault());

    // The fields in order are StartupFolder, Interval, CheckOnStartup, MailNotification and
    // StayOnTop, as the checks below read them back. The Accounts tab is selected first to show
    // that Show goes back to the General tab.
    main.settings = {1, 42, false, true, true};
    options.Tabs->setCurrentIndex(1);
    Show();
    EXPECT_EQ(options.Tabs->currentIndex(), 0);
    EXPECT_EQ(options.cmbStartupFolder->currentIndex(), 1);
    EXPECT_EQ(options.eInterval->value(), 42);
    EXPECT_FALSE(options.cbCheckOnStartup->isChecked());
    EXPECT_TRUE(options.cbMailNotification->isChecked());
    EXPECT_TRUE(options.cbStayOnTop->isChecked());
    // Only the description column is shown.
    EXPECT_EQ(options.tlAccounts->model()->headerData(0, Qt::Horizontal).toString(), "Account");
    EXPECT_FALSE(options.tlAccounts->isColumnHidden(0));
    for (int c = 1; c < 10; ++c) {
        EXPECT_TRUE(options.tlAccounts->isColumnHidden(c)) << c;
    }
}

TEST_F(OptionsTest, AStartPageTheListDoesNotOfferSurvivesAnOkThatDidNotTouchIt) {
    struct Case {
        int32_t stored;
        int shown;
        int pick;  // -1: left alone
        int32_t saved;
    };
    // Example: stored 7 has no combo item, so nothing is shown (-1) and an untouched OK saves 7
    // back; picking item 0 instead saves 0. A stored -1 behaves the same way.
    const Case cases[] = {
        {0, 0, -1, 0}, {1, 1, -1, 1}, {2, 2, -1, 2}, {7, -1, -1, 7}, {-1, -1, -1, -1},
        {2, 2, 1, 1},  {7, -1, 0, 0}, {1, 1, 0, 0},  {7, -1, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stored << " pick " << c.pick);
        main.settings.StartupFolder = c.stored;
        Show();
        EXPECT_EQ(options.cmbStartupFolder->currentIndex(), c.shown);
        if (c.pick >= 0) {
            options.cmbStartupFolder->setCurrentIndex(c.pick);
        }
        Ok();
        EXPECT_EQ(options.result(), QDialog::Accepted);
        EXPECT_EQ(main.settings.StartupFolder, c.saved);
        EXPECT_EQ(Stored("StartupFolder"), c.saved);
    }
}

TEST_F(OptionsTest, TheLoginBoxCreatesAndRemovesTheAutostartEntry) {
    const std::string config = dir.File("config");
    // Points the user config folder into the temp folder, so the autostart entry is written there.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    const std::string entry = config + "/autostart/vantle.desktop";
    Show();
    EXPECT_FALSE(options.cbAutostart->isChecked());
    EXPECT_EQ(options.cbAutostart->text(), "Start Vantle when I log in");
    options.cbAutostart->setChecked(true);
    Ok();
    // OK with the box ticked creates the entry file.
    EXPECT_TRUE(testing::TempDir::Read(entry).find("Exec=") != std::string::npos);

    Show();  // reflects the entry each time the dialog is shown
    EXPECT_TRUE(options.cbAutostart->isChecked());
    options.btnCancel->click();
    // The entry is deleted behind the dialog's back, so the next Show must untick the box.
    std::remove(entry.c_str());
    Show();
    EXPECT_FALSE(options.cbAutostart->isChecked());
    options.cbAutostart->setChecked(true);
    Ok();
    Show();
    options.cbAutostart->setChecked(false);
    Ok();
    // Unticking the box and pressing OK deletes the entry.
    EXPECT_FALSE(std::filesystem::exists(entry));
    unsetenv("XDG_CONFIG_HOME");
}

TEST_F(OptionsTest, OkStoresAndSavesTheFiveSettingsAndAppliesStayOnTop) {
    Show();
    options.cmbStartupFolder->setCurrentIndex(1);
    options.eInterval->setValue(30);
    options.cbCheckOnStartup->setChecked(false);
    options.cbMailNotification->setChecked(false);
    options.cbStayOnTop->setChecked(true);
    Ok();

    EXPECT_EQ(options.result(), QDialog::Accepted);
    EXPECT_FALSE(options.isVisible());
    // The five settings are written in this fixed order.
    EXPECT_EQ(store.writes, (std::vector<std::string>{"StartupFolder", "Interval", "CheckOnStartup",
                                                      "MailNotification", "StayOnTop"}));
    EXPECT_EQ(Stored("StartupFolder"), 1);
    EXPECT_EQ(Stored("Interval"), 30);
    EXPECT_EQ(Stored("CheckOnStartup"), 0);
    EXPECT_EQ(Stored("MailNotification"), 0);
    EXPECT_EQ(Stored("StayOnTop"), 1);
    EXPECT_EQ(main.settings.Interval, 30);
    EXPECT_FALSE(main.settings.CheckOnStartup);
    EXPECT_FALSE(main.settings.MailNotification);
    EXPECT_TRUE(main.settings.StayOnTop);
    // Stay-on-top is applied before the timer is armed. The timer period is minutes times 60000,
    // so 30 gives 1800000 ms.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"on top", "timer 1800000"}));
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(OptionsTest, TheMailTimerIsSetAgainOnlyWhenTheIntervalChanged) {
    struct Case {
        const char* name;
        int32_t stored;
        std::function<void(QSpinBox*)> change;
        int32_t saved;
        std::vector<std::string> calls;
    };
    // The timer is armed again only when the saved interval differs from the one in effect at
    // Show. Setting 30 and then back to 15 therefore counts as unchanged and gives no timer call.
    const std::vector<Case> cases = {
        {"untouched", 15, [](QSpinBox*) {}, 15, {"not on top"}},
        {"new value", 15, [](QSpinBox* s) { s->setValue(30); }, 30, {"not on top", "timer 1800000"}},
        {"changed back", 15, [](QSpinBox* s) { s->setValue(30), s->setValue(15); }, 15, {"not on top"}},
        {"emptied",
         15,
         [](QSpinBox* s) {
             // Deleting all the text empties the field. OK then saves the minimum, 1, and arms
             // 60000 ms.
             s->selectAll();
             QTest::keyClick(s, Qt::Key_Delete);
             ASSERT_TRUE(s->cleanText().isEmpty());
         },
         1,
         {"not on top", "timer 60000"}},
        {"typed",
         15,
         [](QSpinBox* s) {
             // Typing replaces the selection, so 45 is saved and 45 × 60000 = 2700000 ms.
             s->selectAll();
             QTest::keyClicks(s, "45");
         },
         45,
         {"not on top", "timer 2700000"}},
        // 0 (no automatic checks) is outside what the field offers; it stays unless edited.
        {"stored 0 untouched", 0, [](QSpinBox*) {}, 0, {"not on top"}},
        {"stored 0 edited", 0, [](QSpinBox* s) { s->setValue(5); }, 5, {"not on top", "timer 300000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        main.settings.Interval = c.stored;
        Show();
        c.change(options.eInterval);
        Ok();
        EXPECT_EQ(main.settings.Interval, c.saved);
        EXPECT_EQ(Stored("Interval"), c.saved);
        EXPECT_EQ(view.calls, c.calls);
    }
}

TEST_F(OptionsTest, EditAndRemoveAreEnabledExactlyWhenTheListHasRows) {
    auto expectButtons = [&](bool enabled) {
        EXPECT_TRUE(options.btnAdd->isEnabled());
        EXPECT_EQ(options.btnEdit->isEnabled(), enabled);
        EXPECT_EQ(options.btnRemove->isEnabled(), enabled);
    };
    Show();
    expectButtons(false);

    // Cancelling the wizard adds no row, so Edit and Remove stay disabled.
    testing::WhileModal(accountWizard, [&] { accountWizard.btnCancel->click(); });
    options.btnAdd->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(List().Count(), 0);
    expectButtons(false);

    driver.Add(kHome);
    EXPECT_EQ(Rows(List()), (std::vector<Cells>{kHome}));
    expectButtons(true);

    List().SetFocusedRow(nullptr);
    options.btnRemove->click();  // nothing selected: nothing removed
    EXPECT_EQ(List().Count(), 1);
    expectButtons(true);

    driver.Remove(0);
    EXPECT_EQ(List().Count(), 0);
    expectButtons(false);

    // After the reject, the file written next is loaded by the following Show, and its two rows
    // enable Edit and Remove.
    options.reject();
    driver.WriteAccounts({kHome, kWork});
    Show();
    EXPECT_EQ(List().Count(), 2);
    expectButtons(true);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(OptionsTest, EditFillsTheDialogFromTheSelectedRowAndWritesItBack) {
    driver.WriteAccounts({kHome, kWork});
    Show();
    driver.Edit(1, [&] {
        EXPECT_EQ(editAccount.EditRowIndex, 1);
        EXPECT_EQ(editAccount.eDescription->text(), "Work");
        EXPECT_EQ(editAccount.eServer->text(), "pop.work.example");
        EXPECT_EQ(editAccount.eUsername->text(), "bob");
        EXPECT_EQ(editAccount.ePassword->text(), "");
        EXPECT_EQ(editAccount.ePort->text(), "995");
        EXPECT_FALSE(editAccount.cbActive->isChecked());
        // The port is kept as typed, so "abc" lands in cell 4, and ticking Active writes "True"
        // into cell 5.
        editAccount.ePassword->setText("pw");
        editAccount.ePort->setText("abc");
        editAccount.cbActive->setChecked(true);
    });
    EXPECT_EQ(editAccount.result(), QDialog::Accepted);
    EXPECT_EQ(List().Row(1)->cells,
              (Cells{"Work", "pop.work.example", "bob", "pw", "abc", "True", "", "", "", ""}));
    EXPECT_EQ(List().Row(0)->cells, kHome);

    // No row selected: the editor does not open.
    List().SetFocusedRow(nullptr);
    bool opened = false;
    // If the editor did open, this would see it visible and close it so the click could return.
    // opened stays false because no row is focused.
    QTimer::singleShot(0, &editAccount, [&] {
        opened = editAccount.isVisible();
        editAccount.reject();
    });
    options.btnEdit->click();
    QCoreApplication::processEvents();
    EXPECT_FALSE(opened);

    // A double click on a row edits it too.
    List().SetFocusedRow(List().Row(0));
    // Row 0 is loaded into the editor and the edit is rejected, so the list is unchanged.
    testing::WhileModal(editAccount, [&] {
        EXPECT_EQ(editAccount.EditRowIndex, 0);
        EXPECT_EQ(editAccount.eDescription->text(), "Home");
        editAccount.reject();
    });
    emit options.tlAccounts->doubleClicked(options.tlAccounts->model()->index(0, 0));
    QCoreApplication::processEvents();
    EXPECT_EQ(editAccount.result(), QDialog::Rejected);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(OptionsTest, OkSavesTheAccountsEncipheredAndReloadsTheMainTablePlain) {
    driver.WriteAccounts({kWork});
    LoadAccs(main.tlAccs, dir.Path());
    Show();
    driver.Add(kHome);
    driver.Edit(0, [&] {
        editAccount.ePassword->setText("new pw");
        editAccount.ePort->setText("abc");
    });
    // Work was already in the file and Home was appended after it, so the saved and reloaded order
    // is Work, then Home.
    Ok();
    EXPECT_EQ(options.result(), QDialog::Accepted);
    EXPECT_TRUE(prompts.boxes.empty());

    const Cells work = {"Work", "pop.work.example", "bob", "new pw", "abc", "False", "", "", "", ""};
    const std::vector<Cells> plain = {work, kHome};
    EXPECT_EQ(Rows(main.tlAccs), plain);
    EXPECT_EQ(Rows(List()), plain);

    // Read back without TransformPassword, each password differs from the plain one, and
    // TransformPassword turns it back. Once the plain password is put back, each stored row
    // matches its plain row exactly.
    std::vector<Cells> stored = StoredRows(driver.File());
    ASSERT_EQ(stored.size(), 2u);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(stored[i][3], plain[i][3]);
        EXPECT_EQ(TransformPassword(stored[i][3]), plain[i][3]);
        stored[i][3] = plain[i][3];
        EXPECT_EQ(stored[i], plain[i]);
    }
    // The accounts file must be readable and writable by its owner only.
    struct stat st {};
    ASSERT_EQ(stat(driver.File().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(OptionsTest, CancelLeavesTheSettingsTheFileAndTheMainTableAlone) {
    driver.WriteAccounts({kHome, kWork});
    LoadAccs(main.tlAccs, dir.Path());
    // The exact bytes are kept to show that Cancel leaves the file's contents as they were.
    const std::string bytes = testing::TempDir::Read(driver.File());
    const Settings before = main.settings;

    Show();
    driver.Add({"New", "pop.new", "u", "p"});
    driver.Edit(0, [&] { editAccount.eDescription->setText("Changed"); });
    driver.Remove(1);
    options.eInterval->setValue(99);
    options.cbStayOnTop->setChecked(true);
    options.btnCancel->click();

    EXPECT_EQ(options.result(), QDialog::Rejected);
    EXPECT_EQ(testing::TempDir::Read(driver.File()), bytes);
    EXPECT_EQ(Rows(main.tlAccs), (std::vector<Cells>{kHome, kWork}));
    EXPECT_EQ(main.settings.Interval, before.Interval);
    EXPECT_EQ(main.settings.StayOnTop, before.StayOnTop);
    EXPECT_TRUE(store.writes.empty());
    EXPECT_TRUE(view.calls.empty());

    // Showing the dialog again reloads the file, so the added, edited and removed rows are gone.
    Show();
    EXPECT_EQ(Rows(List()), (std::vector<Cells>{kHome, kWork}));
    options.reject();
}

TEST_F(OptionsTest, AccountsAddedAndCancelledDoNotComeBackWithoutAFile) {
    Show();
    driver.Add(kHome);
    options.btnCancel->click();
    Show();
    EXPECT_EQ(List().Count(), 0);
    EXPECT_FALSE(options.btnEdit->isEnabled());
    // Cancel writes no file at all, not even an empty one.
    EXPECT_FALSE(std::filesystem::exists(driver.File()));
    options.reject();
}

TEST_F(OptionsTest, AFailedAccountSaveIsReportedAndTheDialogStaysOpenWithNothingLost) {
    Show();
    driver.Add(kHome);
    options.eInterval->setValue(20);
    // A directory at the file's path makes the account save fail.
    std::filesystem::create_directory(driver.File());  // accounts.dat cannot be replaced
    Ok();

    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].kind, "report");
    EXPECT_TRUE(options.isVisible());
    EXPECT_NE(options.result(), QDialog::Accepted);
    EXPECT_EQ(Rows(List()), (std::vector<Cells>{kHome}));
    EXPECT_EQ(main.tlAccs.Count(), 0);
    // The settings were saved and act at once, as they do after any OK.
    EXPECT_EQ(Stored("Interval"), 20);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"not on top", "timer 1200000"}));

    // With the directory removed, the same OK succeeds, copies the list into the main table and
    // closes the dialog.
    std::filesystem::remove(driver.File());
    prompts.boxes.clear();
    Ok();
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(options.result(), QDialog::Accepted);
    EXPECT_EQ(view.calls, (std::vector<std::string>{"not on top"}));  // the interval is already 20
    EXPECT_EQ(Rows(main.tlAccs), (std::vector<Cells>{kHome}));
}

TEST_F(OptionsTest, ADamagedAccountFileIsReportedOnShowAndTheDialogStillOpens) {
    // The file holds content the account loader rejects; the load error is reported and the dialog
    // still opens.
    testing::TempDir::Write(driver.File(), std::string("\x05\x00\x00", 3));
    Show();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].kind, "report");
    EXPECT_TRUE(options.isVisible());
    EXPECT_TRUE(options.btnAdd->isEnabled());
    options.reject();
}

// Against the real main window: its mail timer keeps counting down over an OK that left the
// interval alone, and starts over with the new period when the interval changed.
struct OptionsOnMainWindowTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FixedAddresses addresses;
    testing::FakeClock clock{{2026, 1, 2, 3, 4, 5}};
    // Held by pointer, so TearDown can destroy the options dialog before the main window it refers
    // to.
    std::unique_ptr<TfrmMain> frm;
    std::unique_ptr<TfrmEditAccount> editAccount;
    std::unique_ptr<TfrmAccountWizard> accountWizard;
    std::unique_ptr<TfrmOptions> options;

    void SetUp() override {
        MainDeps deps{prompts, store, dir.Path()};
        deps.addresses = &addresses;
        deps.clock = &clock;
        frm = std::make_unique<TfrmMain>(deps);
        editAccount = std::make_unique<TfrmEditAccount>(prompts);
        accountWizard = std::make_unique<TfrmAccountWizard>(prompts);
        // The dialog gets the window's own controller and the window itself as its view, so OK
        // acts on the real timer and the real stay-on-top state.
        options = std::make_unique<TfrmOptions>(frm->Controller(), *frm, store, prompts);
        options->UseAccountDialogs(*editAccount, *accountWizard);
    }
    void TearDown() override {
        // The options dialog holds the window's controller and view, so it is destroyed first.
        options.reset();
        frm.reset();
    }
};

TEST_F(OptionsOnMainWindowTest, TheRunningTimerIsLeftAloneUnlessTheIntervalChanged) {
    // The default interval is 15 minutes.
    ASSERT_EQ(frm->MailTimerPeriodMs(), 15 * 60000);
    // A precise timer, so that the remaining time is exact enough to compare.
    frm->Timer->setTimerType(Qt::PreciseTimer);
    // Starting the timer here begins the countdown now. After the 60 ms wait, the remaining time
    // must be more than 40 ms below the full period for the later comparison to mean anything.
    frm->Timer->start(15 * 60000);
    QTest::qWait(60);
    const int before = frm->Timer->remainingTime();
    ASSERT_LT(before, 15 * 60000 - 40);

    OptionsDriver driver{dir, *options, *editAccount, *accountWizard};
    options->show();
    driver.Add(kHome);
    options->cbStayOnTop->setChecked(true);
    options->btnOK->click();
    EXPECT_EQ(options->result(), QDialog::Accepted);
    EXPECT_TRUE(frm->Timer->isActive());
    // An OK that leaves the interval alone keeps the countdown going: the remaining time can only
    // have dropped, not been reset to the full 15 minutes.
    EXPECT_LE(frm->Timer->remainingTime(), before);
    EXPECT_EQ(frm->MailTimerPeriodMs(), 15 * 60000);
    EXPECT_TRUE(frm->OnlineMonitor->StayOnTop());
    EXPECT_EQ(Rows(frm->Controller().tlAccs), (std::vector<Cells>{kHome}));
    EXPECT_EQ(frm->tlAccs->model()->rowCount(), 1);

    options->show();
    options->eInterval->setValue(30);
    options->cbStayOnTop->setChecked(false);
    options->btnOK->click();
    EXPECT_TRUE(frm->Timer->isActive());
    // The new 30-minute interval restarts the timer, so more than 15 minutes remain.
    EXPECT_GT(frm->Timer->remainingTime(), 15 * 60000);
    EXPECT_EQ(frm->MailTimerPeriodMs(), 30 * 60000);
    EXPECT_FALSE(frm->OnlineMonitor->StayOnTop());
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace vantle
