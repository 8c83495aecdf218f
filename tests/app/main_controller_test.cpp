/*
 * Runs MainController's start-up, status and reminder operations against a RecordingView. The view
 * logs each call by name and keeps the last status text, colour and button states. The fixture
 * builds the controller over a temp folder, in-memory settings, a fixed clock and recording
 * prompts. WriteReminders puts a reminder.dat there before FormCreate loads it, and the order of
 * view.calls shows which start-up steps ran.
 */
#include "app/main_controller.h"

#include <gtest/gtest.h>

#include "app/online_monitor.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_mail_view.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

namespace vantle {
namespace {

struct RecordingView : MainView {
    std::vector<std::string> calls;
    void SetTrayImage(int index) override { calls.push_back("tray " + std::to_string(index)); }
    void ShowStartPage(Page page) override {
        calls.push_back("page " + std::to_string(static_cast<int>(page)));
    }
    void SetStatusLine(const std::string& text, Rgb colour) override {
        status = text, statusColour = colour;
        calls.push_back("status");
    }
    void SetEventButtonsEnabled(bool on) override { eventButtons = on, calls.push_back("event buttons"); }
    void SetNoteButtonsEnabled(bool on) override { noteButtons = on, calls.push_back("note buttons"); }
    void ApplyStayOnTop(bool on) override { calls.push_back(on ? "on top" : "not on top"); }
    void ArmMailTimer(int32_t ms) override { calls.push_back("timer " + std::to_string(ms)); }

    std::string status;
    Rgb statusColour;
    bool eventButtons = true, noteButtons = true;
};

struct MainControllerTest : ::testing::Test {
    testing::TempDir dir;
    RecordingView view;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FixedAddresses addresses;
    testing::IdleTimer timer;
    OnlineMonitor monitor{addresses, timer, prompts};
    testing::FakeClock clock{{2026, 12, 12, 9, 30, 0}};
    testing::RecordingMailView mailView;
    testing::CallbackPump pump;
    MainController controller{view, mailView, prompts, store, monitor, clock, pump, dir.Path()};

    // Only column 0 is filled, with "reminder 0" onwards, which is enough for the count and order
    // checks.
    void WriteReminders(int rows) {
        RecordTable table;
        for (int i = 0; i < rows; ++i) {
            table.SetValue(table.AddRow(), 0, "reminder " + std::to_string(i));
        }
        table.SaveToFile(dir.File("reminder.dat"));
    }
};

TEST_F(MainControllerTest, FirstStartRunsTheSequenceInOrderWithDefaults) {
    controller.FormCreate();
    // The start-up order is tray, start page, status, the two button groups, stay-on-top, then the
    // mail timer. The default 15-minute interval arms 900000 ms.
    EXPECT_EQ(view.calls, (std::vector<std::string>{"tray 0", "page 0", "status", "event buttons",
                                                    "note buttons", "not on top", "timer 900000"}));
    EXPECT_EQ(view.status, "Status: Offline");
    EXPECT_EQ(view.statusColour, (Rgb{128, 128, 128}));
    EXPECT_FALSE(view.eventButtons);
    EXPECT_FALSE(view.noteButtons);
    EXPECT_EQ(controller.tlEvents.Count(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
    // Only Description and Frequency of the reminder list are shown.
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(controller.tlEvents.Columns()[c].visible, c == 0 || c == 3) << c;
    }
}

TEST_F(MainControllerTest, StartPageFollowsStartupFolder) {
    const struct {
        int32_t folder;
        std::vector<std::string> pageCalls;
    } cases[] = {{0, {"page 0"}}, {1, {"page 1"}}, {2, {"page 2"}}, {7, {}}, {-1, {}}};
    for (const auto& c : cases) {
        RecordingView v;
        testing::MemorySettingsStore s;
        s.values["StartupFolder"] = c.folder;
        // A fresh view and store for each case keep one case's calls and settings out of the next.
        MainController mc{v, mailView, prompts, s, monitor, clock, pump, dir.Path()};
        mc.FormCreate();
        std::vector<std::string> pages;
        for (const auto& call : v.calls) {
            if (call.rfind("page", 0) == 0) {
                pages.push_back(call);
            }
        }
        EXPECT_EQ(pages, c.pageCalls) << c.folder;
    }
}

TEST_F(MainControllerTest, SettingsReachTheWindow) {
    // Any nonzero StayOnTop, here 5, counts as on. Interval 30 arms 30 × 60000 = 1800000 ms.
    store.values = {{"Interval", 30}, {"StayOnTop", 5}, {"CheckOnStartup", 0}};
    controller.FormCreate();
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "on top"), view.calls.end());
    EXPECT_NE(std::find(view.calls.begin(), view.calls.end(), "timer 1800000"), view.calls.end());
    EXPECT_EQ(controller.settings.Interval, 30);
    EXPECT_FALSE(controller.settings.CheckOnStartup);
}

TEST_F(MainControllerTest, RemindersAreLoadedAndEnableTheirButtons) {
    WriteReminders(2);
    controller.FormCreate();
    EXPECT_EQ(controller.tlEvents.Count(), 2);
    EXPECT_EQ(controller.tlEvents.Value(controller.tlEvents.Row(1), 0), "reminder 1");
    EXPECT_TRUE(view.eventButtons);
    EXPECT_FALSE(view.noteButtons);
}

TEST_F(MainControllerTest, DamagedReminderFileIsReportedAndStopsTheRestOfStartUp) {
    // The file holds content the table loader rejects.
    testing::TempDir::Write(dir.File("reminder.dat"), std::string("\x02\x00\x00\x00\x18", 5));
    controller.FormCreate();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], (testing::RecordingPrompts::Box{"report", "Stream read error."}));
    // Steps after the failing load did not run: no buttons, no stay-on-top, no timer.
    EXPECT_EQ(view.calls.back(), "status");
}

TEST_F(MainControllerTest, StatusLineFollowsTheMonitor) {
    // A non-loopback address makes the status Online and shows that address; a loopback address
    // alone gives Offline.
    addresses.list = {"192.168.1.5"};
    monitor.Poll();
    controller.CheckConnection();
    EXPECT_EQ(view.status, "Status: Online, IP: 192.168.1.5");
    EXPECT_EQ(view.statusColour, (Rgb{128, 0, 0}));
    addresses.list = {"127.0.0.1"};
    monitor.Poll();
    controller.CheckConnection();
    EXPECT_EQ(view.status, "Status: Offline");
    EXPECT_EQ(view.statusColour, (Rgb{128, 128, 128}));
}

TEST_F(MainControllerTest, CheckButtonsLooksOnlyAtRowCounts) {
    // The buttons follow row counts alone: one note row turns the note buttons on, while the empty
    // reminder list keeps its buttons off.
    controller.tlNotes.AddRow();
    controller.CheckButtons();
    EXPECT_FALSE(view.eventButtons);
    EXPECT_TRUE(view.noteButtons);
    controller.tlEvents.AddRow();  // nothing focused still enables
    controller.CheckButtons();
    EXPECT_TRUE(view.eventButtons);
}

TEST_F(MainControllerTest, DeleteEventRewritesTheFileWithoutTheFocusedRow) {
    WriteReminders(3);
    controller.FormCreate();
    controller.tlEvents.SetFocusedRow(controller.tlEvents.Row(1));
    // Row 1 is dropped and the file is rewritten, with the other rows kept in order.
    controller.DeleteEvent();
    RecordTable reloaded;
    reloaded.LoadFromFile(dir.File("reminder.dat"));
    ASSERT_EQ(reloaded.Count(), 2);
    EXPECT_EQ(reloaded.Value(reloaded.Row(0), 0), "reminder 0");
    EXPECT_EQ(reloaded.Value(reloaded.Row(1), 0), "reminder 2");

    // Nothing focused: the file is rewritten with the rows unchanged.
    const std::string before = testing::TempDir::Read(dir.File("reminder.dat"));
    // The file is deleted first, so its return with the same bytes proves that DeleteEvent wrote
    // it.
    std::remove(dir.File("reminder.dat").c_str());
    controller.DeleteEvent();
    EXPECT_EQ(testing::TempDir::Read(dir.File("reminder.dat")), before);
    EXPECT_EQ(controller.tlEvents.Count(), 2);
}

TEST_F(MainControllerTest, DeletingTheLastReminderDisablesItsButtons) {
    WriteReminders(1);
    controller.FormCreate();
    controller.tlEvents.SetFocusedRow(controller.tlEvents.Row(0));
    // Removing the only row leaves a count of zero, which turns the reminder buttons off.
    controller.DeleteEvent();
    EXPECT_FALSE(view.eventButtons);
}

TEST_F(MainControllerTest, StartUpEndsWithTheRebuildAndDeleteRebuildsAgain) {
    // Column 3 holds the frequency, 4 the date and 5 the time; column 1 is the note shown in the
    // expiry box.
    RecordTable table;
    RecordRow* once = table.AddRow();
    once->SetValue(0, "Dentist");
    once->SetValue(1, "Bring card");
    once->SetValue(3, "Once");
    once->SetValue(4, "2026-12-01");
    once->SetValue(5, "09:00:00");
    RecordRow* daily = table.AddRow();
    daily->SetValue(0, "Stretch");
    daily->SetValue(3, "Daily");
    daily->SetValue(5, "10:00:00");
    table.SaveToFile(dir.File("reminder.dat"));

    controller.FormCreate();
    // The box text is the heading followed by 22 blanks, then CR LF, the description, a blank line
    // and the note.
    const testing::RecordingPrompts::Box expiry{
        "plain", "Reminder expired:" + std::string(22, ' ') + "\r\nDentist\r\n\r\nBring card"};
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], expiry);
    // Both rows still become timed events even though one has expired.
    ASSERT_EQ(controller.TimedEvents.Events().Count(), 2);
    EXPECT_EQ(controller.TimedEvents.Events().Items(1).TheTime(), "10:00:00");

    controller.tlEvents.SetFocusedRow(controller.tlEvents.Row(1));
    // Deleting the daily row rebuilds the events and leaves only the Once row, whose expiry is
    // announced again.
    controller.DeleteEvent();
    EXPECT_EQ(controller.TimedEvents.Events().Count(), 1);
    ASSERT_EQ(prompts.boxes.size(), 2u);  // a passed "Once" is announced at every rebuild
    EXPECT_EQ(prompts.boxes[1], expiry);
}

}  // namespace
}  // namespace vantle
