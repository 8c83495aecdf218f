/*
 * Tests the mail path of the main window against a fake POP server. Make saves one account pointed
 * at the server's port, writes alert.wav, builds the window and polls the online monitor once so
 * the window starts online. Tests then trigger Checkmail2 and check the email list, the alert
 * dialog, the tray animation, the sound and the prompts. The check pumps events while it talks to
 * the server, so anything that must happen during a check is scheduled beforehand with WhenVisible
 * or a single-shot timer.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "accounts/account_table.h"
#include "app/online_monitor.h"
#include "app/ui/frm_main.h"
#include "app/ui/online_monitor_widget.h"
#include "app/ui/record_table_model.h"
#include "app/ui/wave_player.h"
#include "mail/fake_pop_server.h"
#include "mail/ui/frm_mail_notify.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/ui_helpers.h"
#include "support/wave_file.h"

namespace vantle {
namespace {

// Runs `step` once the widget is shown. Polls without blocking: the mail check pumps events while
// it waits on the server, and a blocking wait here would hold that check up.
void WhenVisible(QWidget* widget, std::function<void()> step) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    // The timer has no parent and is freed by deleteLater on the first tick that finds the widget
    // visible. It stops before step runs, so a step that pumps events cannot fire it again.
    QObject::connect(timer, &QTimer::timeout, [timer, widget, step = std::move(step)] {
        if (widget->isVisible()) {
            timer->stop();
            timer->deleteLater();
            step();
        }
    });
    timer->start();
}

std::string Message(const std::string& subject) {
    // The display name in From becomes the sender column, and the Date header appears reformatted
    // in the Received column.
    return "From: Ann <ann@example.com>\r\nSubject: " + subject +
           "\r\nDate: 2 Dec 2026 08:00:00 +0000\r\n\r\nx\r\n";
}

struct MailUiTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FakeClock clock{{2026, 12, 12, 9, 30, 0}};
    testing::FixedAddresses addresses{{"192.168.1.5"}};
    testing::SilentSound sound;
    testing::FakeMailbox mailbox{.messages = {Message("one"), Message("two"), Message("three")},
                                 .replies = {}};
    // Each connection is served from mailbox, so a message pushed onto it is seen by the next
    // check.
    testing::FakeServer server{[this](testing::FakeConnection& c) { ServePop(c, mailbox); }};

    std::unique_ptr<TfrmMain> Make() {
        // Turned off, so building the window starts no check before a test triggers one.
        store.values["CheckOnStartup"] = 0;
        RecordTable accounts;
        AppendNewAccount(accounts, "Home", "127.0.0.1", "ann", "secret");
        accounts.SetValue(accounts.Row(0), account::kPort, std::to_string(server.Port()));
        SaveAccounts(accounts, dir.Path());
        testing::WriteSilentWave(dir.File("alert.wav"));
        MainDeps deps{prompts, store, dir.Path()};
        deps.addresses = &addresses;
        deps.clock = &clock;
        deps.sound = &sound;
        auto frm = std::make_unique<TfrmMain>(deps);
        frm->OnlineMonitor->Core().Poll();
        return frm;
    }
};

TEST_F(MailUiTest, CheckMailListsTheMessagesAnimatesAndAlerts) {
    auto frm = Make();
    EXPECT_EQ(frm->frmMailNotify->windowTitle(), "  Vantle - New Mail Alert");
    EXPECT_EQ(frm->frmMailNotify->lblMessage->text(), "You've got mail!");
    EXPECT_EQ(frm->frmMailNotify->btnOK->text(), "&OK");
    bool alertShown = false;
    WhenVisible(frm->frmMailNotify, [&] {
        alertShown = frm->frmMailNotify->isVisible();
        frm->frmMailNotify->btnOK->click();
    });
    // Returns once the check is done; by then the step above has seen the alert and closed it.
    frm->Checkmail2->trigger();
    EXPECT_TRUE(alertShown);
    ASSERT_EQ(frm->tlEmail->model()->rowCount(), 3);
    EXPECT_EQ(frm->tlEmail->model()->index(0, 0).data().toString(), "Ann");
    EXPECT_EQ(frm->tlEmail->model()->index(2, 1).data().toString(), "three");
    EXPECT_EQ(frm->tlEmail->model()->index(0, 2).data().toString(), "2026-12-02 08:00:00");
    EXPECT_EQ(frm->tlEmail->model()->index(0, 3).data().toString(), "Home");
    EXPECT_EQ(frm->lblY->text(), QString::number(server.Port()));  // the port went through the label
    EXPECT_TRUE(frm->TrayAnimating());
    EXPECT_EQ(sound.started, (std::vector<std::string>{dir.File("alert.wav")}));
    EXPECT_TRUE(prompts.boxes.empty());

    frm->RestoreFromTray();
    EXPECT_FALSE(frm->TrayAnimating());
}

TEST_F(MailUiTest, ASecondAlertWhileTheFirstIsOpenIsRefusedAfterTheListIsUpdated) {
    auto frm = Make();
    WhenVisible(frm->frmMailNotify, [&] {
        // New mail arrives and the next check runs while the alert is still open.
        mailbox.messages.push_back(Message("four"));
        // This second check runs inside the open alert. It updates the list and the counts to 4,
        // over a previous 3, before trying to open the alert again.
        frm->Checkmail2->trigger();
        EXPECT_EQ(frm->tlEmail->model()->rowCount(), 4);
        EXPECT_EQ(frm->Controller().Mail.MailCount, 4);
        EXPECT_EQ(frm->Controller().Mail.PrevMailCount, 3);
        frm->frmMailNotify->btnOK->click();
    });
    frm->Checkmail2->trigger();
    // That attempt to open the still-visible alert modally is refused, and it is recorded as
    // exactly one report box.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0],
              (testing::RecordingPrompts::Box{"report", "Cannot make a visible window modal."}));
}

TEST_F(MailUiTest, ExitDuringACheckEndsItAtOnce) {
    testing::FakeServer silent([](testing::FakeConnection& c) { c.WaitForClose(); });  // never greets
    auto frm = Make();
    frm->Controller().tlAccs.SetValue(frm->Controller().tlAccs.Row(0), account::kPort,
                                      std::to_string(silent.Port()));
    // With a one-hour timeout, nothing but Exit can end the check against the silent server.
    frm->Controller().POPClient.SetTimeOut(std::chrono::milliseconds(3600 * 1000));
    QSignalSpy exits(frm.get(), &TfrmMain::ExitRequested);
    // Fires 100 ms into the check, while the check pumps events waiting for a greeting.
    QTimer::singleShot(100, frm.get(), [&] { frm->Exit2->trigger(); });
    frm->Checkmail2->trigger();  // returns only once the check has ended
    EXPECT_EQ(exits.count(), 1);
    // Exit ends the check at once, and no mail reaches the list.
    EXPECT_FALSE(frm->Controller().Mail.Running());
    EXPECT_EQ(frm->tlEmail->model()->rowCount(), 0);
}

TEST_F(MailUiTest, TheStartUpCheckWaitsForTheComputerToBeOnline) {
    // Built without Make, because Make forces CheckOnStartup off. MailNotification is off as well,
    // and nothing in this test closes an alert.
    store.values["CheckOnStartup"] = 1;
    store.values["MailNotification"] = 0;
    RecordTable accounts;
    AppendNewAccount(accounts, "Home", "127.0.0.1", "ann", "secret");
    accounts.SetValue(accounts.Row(0), account::kPort, std::to_string(server.Port()));
    SaveAccounts(accounts, dir.Path());
    MainDeps deps{prompts, store, dir.Path()};
    deps.addresses = &addresses;
    deps.clock = &clock;
    deps.sound = &sound;
    TfrmMain frm(deps);
    EXPECT_EQ(frm.tlEmail->model()->rowCount(), 0);  // offline at start: nothing yet
    frm.OnlineMonitor->Core().Poll();                // the first poll finds the computer online
    EXPECT_EQ(frm.tlEmail->model()->rowCount(), 3);
    EXPECT_TRUE(frm.TrayAnimating());
    // Still online, so the state does not change and no second check starts; the server sees a
    // single connection.
    frm.OnlineMonitor->Core().Poll();
    EXPECT_EQ(server.Connections(), 1);  // only once
}

}  // namespace
}  // namespace vantle
