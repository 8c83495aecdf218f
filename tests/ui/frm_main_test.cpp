/*
 * Tests the main window, TfrmMain. Each test builds one through Make with fake prompts, settings,
 * clock, addresses and sound, often after seeding reminder.dat in the temporary folder. It then
 * drives the window through its buttons, tray menu actions, online-monitor polls or clock changes.
 * Results are read from the widgets, from reminder.dat reloaded into a RecordTable, and from the
 * prompts and sounds the fakes recorded. Settings go into store.values before Make, because the
 * tests expect the window to pick them up while it is being built.
 */
#include "app/ui/frm_main.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "app/ui/online_monitor_widget.h"
#include "app/ui/record_table_model.h"
#include "app/ui/wave_player.h"
#include "reminders/ui/frm_edit_reminder.h"
#include "reminders/ui/frm_reminder_wizard.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/ui_helpers.h"
#include "support/wave_file.h"

namespace vantle {
namespace {

struct FrmMainTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FixedAddresses addresses;
    testing::FakeClock clock{{2026, 12, 12, 9, 30, 0}};
    testing::SilentSound sound;

    // The data folder doubles as the program folder, and the sound test expects the alert.wav
    // written there to be the file played. Passing tray as false builds a window on a system
    // without a tray.
    std::unique_ptr<TfrmMain> Make(bool tray = true) {
        MainDeps deps{prompts, store, dir.Path()};
        deps.addresses = &addresses;
        deps.clock = &clock;
        deps.sound = &sound;
        deps.programFolder = dir.Path();
        deps.trayAvailable = tray;
        return std::make_unique<TfrmMain>(deps);
    }

    // Columns 0, 3 and 5 hold the description, frequency and time, in the order the list captions
    // give. Each row is therefore a daily reminder at 10:00:00, named "reminder 0", "reminder 1"
    // and so on.
    void WriteReminders(int rows) {
        RecordTable table;
        for (int i = 0; i < rows; ++i) {
            RecordRow* row = table.AddRow();
            table.SetValue(row, 0, "reminder " + std::to_string(i));
            table.SetValue(row, 3, "Daily");
            table.SetValue(row, 5, "10:00:00");
        }
        // Written before Make, since the window reads the file while it is built; a later write is
        // only picked up by a reload.
        table.SaveToFile(dir.File("reminder.dat"));
    }
};

QStringList Captions(QTreeView* list) {
    QStringList captions;
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        captions << list->model()->headerData(c, Qt::Horizontal).toString();
    }
    return captions;
}

QStringList MenuTexts(QMenu* menu) {
    QStringList texts;
    for (QAction* action : menu->actions()) {
        texts << (action->isSeparator() ? "-" : action->text());
    }
    return texts;
}

TEST_F(FrmMainTest, FirstStartShowsEmptyListsAndTheOfflineStatus) {
    auto frm = Make();
    EXPECT_EQ(frm->size(), QSize(476, 406));
    EXPECT_TRUE(frm->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(frm->windowTitle(), "Vantle");
    EXPECT_EQ(frm->Label1->text(), "Status: Offline");
    EXPECT_EQ(frm->Label1->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_FALSE(frm->btnEditEvent->isEnabled());
    EXPECT_FALSE(frm->btnDeleteEvent->isEnabled());
    EXPECT_FALSE(frm->btnEditNote->isEnabled());
    EXPECT_FALSE(frm->btnDeleteNote->isEnabled());
    EXPECT_TRUE(frm->btnAddEvent->isEnabled());
    EXPECT_TRUE(frm->btnAddNote->isEnabled());
    EXPECT_EQ(frm->Notebook1->currentWidget(), frm->pageEmail);
    EXPECT_TRUE(frm->btnEmail->isChecked());
    EXPECT_FALSE(frm->isVisible());
    EXPECT_TRUE(prompts.boxes.empty());
    // With no Interval setting the period is 15 minutes, that is 15 × 60000 = 900000 ms.
    EXPECT_EQ(frm->MailTimerPeriodMs(), 15 * 60000);
    EXPECT_TRUE(frm->Timer->isActive());
}

TEST_F(FrmMainTest, ListsCaptionsButtonsAndMenuAreAsTheUserKnowsThem) {
    auto frm = Make();
    EXPECT_EQ(Captions(frm->tlEmail), (QStringList{"From", "Subject", "Received", "Account"}));
    EXPECT_EQ(Captions(frm->tlNotes), (QStringList{"Notes"}));
    EXPECT_EQ(Captions(frm->tlEvents).mid(0, 8),
              (QStringList{"Description", "Memo", "Sound Alert", "Frequency", "Date", "Time", "Day of Week",
                           "Day of Month"}));
    for (int c = 0; c < 10; ++c) {
        // Of the first ten event columns, only Description (0) and Frequency (3) are shown.
        EXPECT_EQ(frm->tlEvents->isColumnHidden(c), c != 0 && c != 3) << c;
    }
    EXPECT_EQ(frm->btnAddEvent->text(), "Add Reminder");
    EXPECT_EQ(frm->btnEditEvent->text(), "Edit Reminder");
    EXPECT_EQ(frm->btnDeleteEvent->text(), "Delete Reminder");
    EXPECT_EQ(frm->btnAddNote->text(), "&Add Note");
    EXPECT_EQ(frm->btnEditNote->text(), "Edit Note");
    EXPECT_EQ(frm->btnDeleteNote->text(), "Delete Note");
    EXPECT_TRUE(frm->btnNotes->isVisibleTo(frm.get()));
    EXPECT_FALSE(frm->btnHelp->isVisibleTo(frm.get()));
    EXPECT_EQ(MenuTexts(frm->TrayPopup),
              (QStringList{"Open Vantle", "-", "Check mail", "Add Reminder", "-", "Exit"}));
    EXPECT_EQ(frm->TrayPopup->defaultAction(), frm->OpenVantle2);
    EXPECT_EQ(frm->RzTrayIcon->toolTip(), "Vantle");
}

TEST_F(FrmMainTest, StartPageFollowsTheSettingAndSectionButtonsSwitchPages) {
    const struct {
        int folder;
        const char* page;
    } cases[] = {{0, "Email"}, {1, "Events"}, {2, "Notes"}, {7, "Email"}};
    for (const auto& c : cases) {
        store.values["StartupFolder"] = c.folder;
        auto frm = Make();
        EXPECT_EQ(frm->Notebook1->currentWidget()->objectName(), c.page) << c.folder;
    }
    store.values["StartupFolder"] = 0;
    auto frm = Make();
    frm->show();
    QTest::mouseClick(frm->btnEvents, Qt::LeftButton);
    EXPECT_EQ(frm->Notebook1->currentWidget(), frm->pageEvents);
    // The section buttons act as one exclusive group: checking Events unchecks Email.
    EXPECT_FALSE(frm->btnEmail->isChecked());
    QTest::mouseClick(frm->btnEmail, Qt::LeftButton);
    EXPECT_EQ(frm->Notebook1->currentWidget(), frm->pageEmail);
}

TEST_F(FrmMainTest, StatusLineChangesOnlyWhenOnlineFlips) {
    auto frm = Make();
    // A list with a non-loopback entry reads as online, and the label shows that entry rather than
    // the loopback one.
    addresses.list = {"127.0.0.1", "192.168.1.5"};
    frm->OnlineMonitor->Core().Poll();
    EXPECT_EQ(frm->Label1->text(), "Status: Online, IP: 192.168.1.5");
    EXPECT_EQ(frm->Label1->palette().color(QPalette::WindowText), QColor(128, 0, 0));
    addresses.list = {"192.168.1.7"};
    frm->OnlineMonitor->Core().Poll();
    EXPECT_EQ(frm->Label1->text(), "Status: Online, IP: 192.168.1.5");  // no flip, no new text
    // A list with only the loopback entry reads as offline, which is a flip, so the label is
    // rewritten.
    addresses.list = {"127.0.0.1"};
    frm->OnlineMonitor->Core().Poll();
    EXPECT_EQ(frm->Label1->text(), "Status: Offline");
}

TEST_F(FrmMainTest, RemindersFromTheFileAreListedAndDeletedWithoutAsking) {
    WriteReminders(2);
    auto frm = Make();
    ASSERT_EQ(frm->tlEvents->model()->rowCount(), 2);
    EXPECT_EQ(frm->tlEvents->model()->index(1, 3).data().toString(), "Daily");
    EXPECT_TRUE(frm->btnDeleteEvent->isEnabled());

    frm->tlEvents->setCurrentIndex(frm->tlEvents->model()->index(0, 0));
    frm->btnDeleteEvent->click();
    // Deleting asks nothing and rewrites reminder.dat at once: after row 0 is removed, the file
    // holds only "reminder 1".
    EXPECT_TRUE(prompts.boxes.empty());
    ASSERT_EQ(frm->tlEvents->model()->rowCount(), 1);
    RecordTable saved;
    saved.LoadFromFile(dir.File("reminder.dat"));
    ASSERT_EQ(saved.Count(), 1);
    EXPECT_EQ(saved.Value(saved.Row(0), 0), "reminder 1");

    frm->tlEvents->setCurrentIndex(frm->tlEvents->model()->index(0, 0));
    frm->btnDeleteEvent->click();
    // With the last row gone, Edit and Delete go back to disabled, as at first start.
    EXPECT_FALSE(frm->btnDeleteEvent->isEnabled());
    EXPECT_FALSE(frm->btnEditEvent->isEnabled());
}

TEST_F(FrmMainTest, AReminderFiresFromTheRunningWindowAtItsSecond) {
    WriteReminders(1);
    // Half a second before the reminder's 10:00:00. The test does not move the clock during the
    // 300 ms wait, so nothing may fire yet.
    clock.Set(2026, 12, 12, 9, 59, 59, 500);
    auto frm = Make();
    QTest::qWait(300);
    EXPECT_TRUE(prompts.boxes.empty());
    clock.Set(2026, 12, 12, 10, 0, 0, 100);
    // Moving the clock just past 10:00:00 must raise exactly one box within two seconds.
    QTRY_COMPARE_WITH_TIMEOUT(prompts.boxes.size(), std::size_t{1}, 2000);
    EXPECT_EQ(prompts.boxes[0].kind, "plain");
    // The expected text is "Reminder expired:" and 22 spaces, followed by the description between
    // CRLF pairs.
    EXPECT_EQ(prompts.boxes[0].text, "Reminder expired:" + std::string(22, ' ') + "\r\nreminder 0\r\n");
    QTest::qWait(600);  // later ticks in the same second fire nothing more
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(FrmMainTest, TrayAddReminderBeforeTheWindowWasShownListsTheNewReminder) {
    WriteReminders(1);
    auto frm = Make();
    // No window has been shown yet, so the dialogs don't exist.
    EXPECT_FALSE(frm->FormsCreated());
    // WhenModal runs its step once the wizard's modal loop is running, and trigger() below returns
    // only after that loop has ended.
    testing::WhenModal([&] {
        EXPECT_TRUE(frm->isVisible());
        frm->frmReminderWizard->RzEdit1->setText("Call the bank");
        for (int i = 0; i < 5; ++i) {
            frm->frmReminderWizard->btnNext->click();  // every default: "Once", today, midnight
        }
    });
    frm->AddReminder2->trigger();
    EXPECT_TRUE(frm->FormsCreated());
    ASSERT_EQ(frm->tlEvents->model()->rowCount(), 2);
    EXPECT_EQ(frm->tlEvents->model()->index(1, 0).data().toString(), "Call the bank");
    // Today at midnight has passed: the rebuild announces it at once.
    ASSERT_EQ(prompts.boxes.size(), 1u);
    // This text ends in one more CRLF than the text from a timed fire.
    EXPECT_EQ(prompts.boxes[0].text,
              "Reminder expired:" + std::string(22, ' ') + "\r\nCall the bank\r\n\r\n");
}

TEST_F(FrmMainTest, ACancelledWizardStillReloadsAndRebuilds) {
    auto frm = Make();
    frm->RestoreFromTray();
    WriteReminders(2);  // written behind the window's back: picked up by the reload
    testing::WhenModal([&] { frm->frmReminderWizard->btnCancel->click(); });
    frm->btnAddEvent->click();
    // Cancelling still reloads: the list and the controller's timed events both hold the two rows
    // written after construction, and Edit becomes enabled.
    EXPECT_EQ(frm->tlEvents->model()->rowCount(), 2);
    EXPECT_EQ(frm->Controller().TimedEvents.Events().Count(), 2);
    EXPECT_TRUE(frm->btnEditEvent->isEnabled());
}

TEST_F(FrmMainTest, EditReminderRewritesTheRowAndRebuilds) {
    WriteReminders(2);
    auto frm = Make();
    frm->RestoreFromTray();
    // Rows but none selected: nothing opens.
    frm->btnEditEvent->click();
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    frm->tlEvents->setCurrentIndex(frm->tlEvents->model()->index(1, 0));
    testing::WhenModal([&] {
        frm->frmEditReminder->cmbFrequency->setCurrentIndex(2);  // Weekly
        frm->frmEditReminder->WeeklyCombo->setCurrentIndex(6);   // Sunday
        frm->frmEditReminder->btnOK->click();
    });
    frm->btnEditEvent->click();
    RecordTable saved;
    saved.LoadFromFile(dir.File("reminder.dat"));
    // Column 3 is Frequency and column 6 is Day of Week, matching the list captions.
    EXPECT_EQ(saved.Value(saved.Row(1), 3), "Weekly");
    EXPECT_EQ(saved.Value(saved.Row(1), 6), "Sunday");
    EXPECT_EQ(frm->tlEvents->model()->index(1, 3).data().toString(), "Weekly");
    const ThvEvent& event = frm->Controller().TimedEvents.Events().Items(1);
    EXPECT_EQ(event.Days, DayBit(dSunday));
}

TEST_F(FrmMainTest, AReminderWithSoundAlertPlaysTheAlert) {
    testing::WriteSilentWave(dir.File("alert.wav"));
    RecordTable table;
    // Column 0 is the description and column 2 the sound flag. The "True" row asks for sound and
    // the "False" row does not; both fire daily at 10:00:00.
    for (const char* flag : {"True", "False"}) {
        RecordRow* row = table.AddRow();
        row->SetValue(0, flag);
        row->SetValue(2, flag);
        row->SetValue(3, "Daily");
        row->SetValue(5, "10:00:00");
    }
    table.SaveToFile(dir.File("reminder.dat"));
    clock.Set(2026, 12, 12, 9, 59, 59, 800);
    auto frm = Make();
    QTest::qWait(300);
    clock.Set(2026, 12, 12, 10, 0, 0, 100);
    QTRY_COMPARE_WITH_TIMEOUT(prompts.boxes.size(), std::size_t{2}, 2000);
    ASSERT_EQ(sound.started.size(), 1u);  // only the reminder that asked for it
    EXPECT_EQ(sound.started[0], dir.File("alert.wav"));
}

TEST_F(FrmMainTest, AFailedDeleteIsReportedAndTheProgramGoesOn) {
    WriteReminders(1);
    auto frm = Make();
    // The data folder turns into something a file cannot be written in.
    const std::string folder = dir.Path();
    // With the folder removed, saving reminder.dat fails when the delete rewrites the file.
    std::filesystem::remove_all(folder);
    frm->tlEvents->setCurrentIndex(frm->tlEvents->model()->index(0, 0));
    frm->btnDeleteEvent->click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].kind, "report");
    // The failure becomes a single "report" box naming the full path. The folder is created again
    // afterwards so that it exists when the test ends.
    EXPECT_EQ(prompts.boxes[0].text, "Cannot create file " + folder + "/reminder.dat.");
    std::filesystem::create_directory(folder);
}

TEST_F(FrmMainTest, RestoreShowsTheWindowStopsTheAnimationAndCreatesFormsOnce) {
    auto frm = Make();
    frm->StartTrayAnimation();
    // Starting the animation and jumping to image 2 gives the restore below a running animation to
    // stop and a nonzero image to reset.
    frm->SetTrayImage(2);
    EXPECT_TRUE(frm->TrayAnimating());
    frm->OpenVantle2->trigger();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_FALSE(frm->TrayAnimating());
    EXPECT_EQ(frm->TrayImageIndex(), 0);
    EXPECT_TRUE(frm->FormsCreated());

    // With a tray, Minimize hides the window instead of minimizing it.
    frm->btnMinimize->click();
    EXPECT_FALSE(frm->isVisible());
    frm->RestoreFromTray();
    EXPECT_TRUE(frm->isVisible());
}

TEST_F(FrmMainTest, TrayAnimationStepsThroughTheFourImages) {
    auto frm = Make();
    frm->StartTrayAnimation();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        QTest::qWait(1050);
        seen.push_back(frm->TrayImageIndex());
        // Stops once the index is back at 0 after at least two samples. The check only requires
        // that 0 was seen, which shows the sequence started over.
        if (seen.size() >= 2 && seen.back() == 0) {
            break;  // wrapped around after the last image
        }
    }
    EXPECT_TRUE(frm->TrayAnimating());
    EXPECT_NE(std::find(seen.begin(), seen.end(), 0), seen.end()) << "never started over";
}

TEST_F(FrmMainTest, WithoutATrayMinimizeMinimizesNormally) {
    // Without a tray, Minimize leaves the window visible but minimized, and the tray icon stays
    // hidden.
    auto frm = Make(false);
    frm->show();
    frm->btnMinimize->click();
    EXPECT_TRUE(frm->isVisible());
    EXPECT_TRUE(frm->isMinimized());
    EXPECT_FALSE(frm->RzTrayIcon->isVisible());
}

TEST_F(FrmMainTest, ExitFromEitherStateEndsTheProgram) {
    for (bool shown : {false, true}) {
        auto frm = Make();
        if (shown) {
            frm->RestoreFromTray();
        }
        // The spy is attached after any restore, so it counts only the exit. The hidden window
        // exits through the tray's Exit2 and the shown one through btnExit.
        QSignalSpy exits(frm.get(), &TfrmMain::ExitRequested);
        if (shown) {
            frm->btnExit->click();
        } else {
            frm->Exit2->trigger();
        }
        EXPECT_EQ(exits.count(), 1) << shown;
        EXPECT_FALSE(frm->isVisible());
        // Exiting also stops Timer, which runs from the start under default settings.
        EXPECT_FALSE(frm->Timer->isActive());
    }
}

TEST_F(FrmMainTest, IntervalZeroNeverArmsTheMailTimer) {
    store.values["Interval"] = 0;
    auto frm = Make();
    // An Interval of 0 gives a period of 0, and the timer is then never started.
    EXPECT_EQ(frm->MailTimerPeriodMs(), 0);
    EXPECT_FALSE(frm->Timer->isActive());
}

TEST_F(FrmMainTest, StayOnTopKeepsTheWindowWhereItWas) {
    store.values["StayOnTop"] = 1;
    auto frm = Make();
    EXPECT_TRUE(frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    frm->show();
    frm->move(40, 30);
    const QRect before = frm->geometry();
    // Changing the flags of a shown Qt window hides it, so the window must come back visible, at
    // the same geometry, once stay-on-top is turned off.
    frm->OnlineMonitor->SetStayOnTop(false);
    EXPECT_FALSE(frm->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(frm->isVisible());
    EXPECT_EQ(frm->geometry(), before);
}

TEST_F(FrmMainTest, TheHeaderStripDragsTheWindow) {
    auto frm = Make();
    frm->show();
    frm->move(100, 100);
    const QPoint start = frm->pos();
    // Pressing at (100, 20) and moving to (130, 45) is a drag of (30, 25), and the window's
    // position must follow it exactly.
    QTest::mousePress(frm->Header, Qt::LeftButton, {}, QPoint(100, 20));
    // Built by hand so that the move event carries the held left button in its buttons state.
    QMouseEvent move(QEvent::MouseMove, QPointF(130, 45), frm->Header->mapToGlobal(QPointF(130, 45)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(frm->Header, &move);
    QTest::mouseRelease(frm->Header, Qt::LeftButton, {}, QPoint(130, 45));
    EXPECT_EQ(frm->pos(), start + QPoint(30, 25));
}

TEST(TOnlineMonitorOwner, MustBeAWindow) {
    testing::RecordingPrompts prompts;
    QWidget window;
    QWidget child(&window);
    try {
        // child has a parent, so it is not a window. The constructor must throw, and FAIL is
        // reached only if it returns.
        TOnlineMonitor monitor(&child, prompts);
        FAIL() << "a control that is not a window was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Component must be owner by TForm");
    }
}

}  // namespace
}  // namespace vantle
