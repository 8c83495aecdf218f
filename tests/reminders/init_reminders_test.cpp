/*
 * Checks that InitReminders rebuilds the engine's event list from the reminder table, one event
 * per row, and announces each row whose one-off time has passed with an expiry box. A FakeClock
 * fixes the moment and RecordingPrompts keeps every box in order, so a test compares the boxes and
 * the built events with expected values. AddRow fills a table row from a Row, and FieldsOf reduces
 * an event to comparable Fields. Some tests act from the onShow hook, ticking the engine or
 * starting a nested rebuild while a box is open, to pin down what exists at that moment.
 */
#include "reminders/init_reminders.h"

#include "reminders/reminder_row.h"
#include "support/fake_clock.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantle {
namespace {

using Box = testing::RecordingPrompts::Box;
using std::chrono::milliseconds;
using testing::FakeClock;
using testing::RecordingPrompts;

// The text padded with 22 spaces; both expiry boxes and firing boxes begin with it.
const std::string kHeading = "Reminder expired:" + std::string(22, ' ');

// Fields follow the table's column order so a Row can be brace-initialised by position; the two
// day fields default to empty so most rows can leave them out.
struct Row {
    std::string description, memo, sound, frequency, date, time;
    std::string dayOfWeek = {};
    std::string dayOfMonth = {};
};

// The array holds ten cells, the last two empty, and the loop writes the first
// reminder::kColumnCount of them into a new row.
void AddRow(RecordTable& table, const Row& r) {
    RecordRow* row = table.AddRow();
    const std::string cells[] = {r.description, r.memo,      r.sound,      r.frequency, r.date,
                                 r.time,        r.dayOfWeek, r.dayOfMonth, "",          ""};
    for (int c = 0; c < reminder::kColumnCount; ++c) {
        row->SetValue(c, cells[c]);
    }
}

// What an event holds, for comparison in one go.
struct Fields {
    std::string theDate, theTime;
    ThvDays days = 0;
    ThvDates dates = 0;
    std::string description, memo, soundAlert;
    // Defaulted equality lets one EXPECT_EQ compare every field.
    bool operator==(const Fields&) const = default;
};

// Also asserts that the event is enabled, so every comparison checks that too.
Fields FieldsOf(const ThvEvent& e) {
    EXPECT_TRUE(e.Enabled);
    return {e.TheDate(), e.TheTime(), e.Days, e.Dates, e.Description, e.Memo, e.SoundAlert};
}

// Lets gtest print a mismatching Fields; days goes through int so it prints as a number.
std::ostream& operator<<(std::ostream& os, const Fields& f) {
    return os << "{" << f.theDate << "|" << f.theTime << "|" << int(f.days) << "|" << f.dates << "|"
              << f.description << "|" << f.memo << "|" << f.soundAlert << "}";
}

constexpr ThvDays kWeekdays =
    DayBit(dMonday) | DayBit(dTuesday) | DayBit(dWednesday) | DayBit(dThursday) | DayBit(dFriday);

class InitRemindersTest : public ::testing::Test {
protected:
    // Runs InitReminders on the fixture's own table, engine, clock and prompts, so calling it
    // twice shows whether a rebuild starts afresh.
    void Rebuild() { InitReminders(tlEvents, engine, clock, prompts); }

    // Wednesday 13 March 2024, a quarter past the second.
    FakeClock clock{{2024, 3, 13, 12, 0, 0, 250}};
    RecordingPrompts prompts;
    // Declared after clock and prompts so both exist when the engine is built from them.
    ThvTimedEvents engine{clock, prompts};
    RecordTable tlEvents;
};

TEST_F(InitRemindersTest, BuildsOneEventPerRowAndAnnouncesPassedOnes) {
    // Each case is a row, the fields expected of the event at its index, and the boxes it should
    // add. A skipped or passed row expects default Fields. "this second" counts as passed because
    // the clock is 250 ms into 12:00:00. "later" and "future" show unpadded texts coming back
    // canonical. "future bad time" and "daily bad" keep an event with no time plus the setter's
    // error box. "weekly lower" and "once lower" show that names match only in their exact case.
    const struct {
        Row row;
        Fields event;
        std::vector<Box> boxes;
    } cases[] = {
        // A damaged "Once" row first: skipped silently, the rows after it are still scheduled.
        {{"bad date", "m", "True", "Once", "2024-02-30", "13:00:00"}, {}, {}},
        {{"yesterday", "line 1\r\nline 2", "False", "Once", "2024-03-12", "23:00:00"},
         {},
         {{"plain", kHeading + "\r\nyesterday\r\n\r\nline 1\r\nline 2"}}},
        {{"earlier", "e", "True", "Once", "2024-03-13", "11:59:59"},
         {},
         {{"plain", kHeading + "\r\nearlier\r\n\r\ne"}}},
        {{"this second", "s", "True", "Once", "2024-03-13", "12:00:00"},
         {},
         {{"plain", kHeading + "\r\nthis second\r\n\r\ns"}}},
        {{"later", "l", "True", "Once", "2024-3-13", "12:0:1"},
         {"2024-03-13", "12:00:01", 0, 0, "later", "l", "True"},
         {}},
        {{"future", "f", "False", "Once", "2024-03-14", "8:00:00"},
         {"2024-03-14", "08:00:00", 0, 0, "future", "f", "False"},
         {}},
        {{"future bad time", "f", "False", "Once", "2025-01-01", "8 am"},
         {"2025-01-01", "", 0, 0, "future bad time", "f", "False"},
         {{"error", "Invalid time format"}}},
        {{"today bad time", "t", "False", "Once", "2024-03-13", ""}, {}, {}},
        {{"daily", "d", "False", "Daily", "", "07:30:00"},
         {"", "07:30:00", kAllDays, 0, "daily", "d", "False"},
         {}},
        {{"daily bad", "d", "False", "Daily", "", "25:00:00"},
         {"", "", kAllDays, 0, "daily bad", "d", "False"},
         {{"error", "Invalid time format"}}},
        {{"sunday", "", "True", "Weekly", "", "09:00:00", "Sunday"},
         {"", "09:00:00", DayBit(dSunday), 0, "sunday", "", "True"},
         {}},
        {{"weekly lower", "", "", "Weekly", "", "09:00:00", "sunday"},
         {"", "09:00:00", 0, 0, "weekly lower", "", ""},
         {}},
        {{"weekdays", "", "", "On Weekdays", "", "09:00:00"},
         {"", "09:00:00", kWeekdays, 0, "weekdays", "", ""},
         {}},
        {{"weekends", "", "", "On Weekends", "", "10:00:00"},
         {"", "10:00:00", DayBit(dSunday) | DayBit(dSaturday), 0, "weekends", "", ""},
         {}},
        {{"last", "", "", "Monthly", "", "18:00:00", "", "Last"},
         {"", "18:00:00", 0, DateBit(dLastDayOfMonth), "last", "", ""},
         {}},
        {{"28th", "", "", "Monthly", "", "18:00:00", "Monday", "28th"},
         {"", "18:00:00", 0, DateBit(d28th), "28th", "", ""},
         {}},
        {{"1st", "", "", "Monthly", "", "18:00:00", "", "1st"},
         {"", "18:00:00", 0, DateBit(d1st), "1st", "", ""},
         {}},
        {{"29th", "", "", "Monthly", "", "18:00:00", "", "29th"}, {"", "18:00:00", 0, 0, "29th", "", ""}, {}},
        {{"yearly", "y", "True", "Yearly", "2024-03-14", "18:00:00"}, {}, {}},
        {{"empty frequency", "y", "True", "", "", "18:00:00"}, {}, {}},
        {{"once lower", "y", "True", "once", "2024-03-14", "18:00:00"}, {}, {}},
    };
    // Boxes are expected in table order.
    std::vector<Box> expectedBoxes;
    for (const auto& c : cases) {
        AddRow(tlEvents, c.row);
        expectedBoxes.insert(expectedBoxes.end(), c.boxes.begin(), c.boxes.end());
    }
    Rebuild();
    EXPECT_EQ(prompts.boxes, expectedBoxes);
    // The count equals the number of rows: a row that will never fire still holds a blank event at
    // its index.
    ASSERT_EQ(engine.Events().Count(), static_cast<int>(std::size(cases)));
    for (int i = 0; i < engine.Events().Count(); ++i) {
        EXPECT_EQ(FieldsOf(engine.Events().Items(i)), cases[i].event) << cases[i].row.description;
    }
    EXPECT_TRUE(engine.TimerEnabled());

    // Every rebuild starts afresh and announces the passed rows again.
    prompts.boxes.clear();
    // Same count and boxes again, so the old list is replaced, not added to.
    Rebuild();
    EXPECT_EQ(prompts.boxes, expectedBoxes);
    EXPECT_EQ(engine.Events().Count(), static_cast<int>(std::size(cases)));
}

TEST_F(InitRemindersTest, EmptyTableLeavesNoEvents) {
    // An event left from before must not survive a rebuild from an empty table.
    engine.Events().Add();
    Rebuild();
    EXPECT_EQ(engine.Events().Count(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(InitRemindersTest, OnceTodayAheadFiresAtItsSecondAndIsAnnouncedAfter) {
    AddRow(tlEvents, {"call", "Anna", "True", "Once", "2024-03-13", "12:01:00"});
    Rebuild();
    // At 12:00:00.250 the row's 12:01:00 is still ahead, so nothing is announced.
    EXPECT_TRUE(prompts.boxes.empty());
    engine.CheckEvents();
    clock.Set(2024, 3, 13, 12, 0, 59, 900);
    engine.CheckEvents();
    EXPECT_TRUE(prompts.boxes.empty());
    // Now 12:01:00.900: the engine fires with its own layout, the memo right after the
    // description.
    clock.Advance(milliseconds(1000));
    engine.CheckEvents();
    EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"plain", kHeading + "\r\ncall\r\nAnna"}}));
    // Once its second has passed, a rebuild announces the row as expired, with a blank line before
    // the memo.
    Rebuild();
    EXPECT_EQ(prompts.boxes.back(), (Box{"plain", kHeading + "\r\ncall\r\n\r\nAnna"}));
}

TEST_F(InitRemindersTest, EventsBuiltSoFarFireWhileAnExpiryBoxIsOpen) {
    AddRow(tlEvents, {"daily", "", "False", "Daily", "", "12:00:01"});
    AddRow(tlEvents, {"passed", "", "False", "Once", "2024-03-01", "12:00:00"});
    AddRow(tlEvents, {"also daily", "", "False", "Daily", "", "12:00:01"});
    // While the "passed" box is open the clock reaches 12:00:01.250 and the engine ticks, so only
    // events already built can fire.
    prompts.onShow = [&](const Box& box) {
        if (box.text.find("passed") != std::string::npos) {
            clock.Advance(milliseconds(1000));
            engine.CheckEvents();
        }
    };
    Rebuild();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[0].text, kHeading + "\r\npassed\r\n\r\n");
    EXPECT_EQ(prompts.boxes[1].text, kHeading + "\r\ndaily\r\n");  // the third row had no event yet
    EXPECT_EQ(engine.Events().Count(), 3);
}

TEST_F(InitRemindersTest, ARebuildOverlappedByANewerOneStopsWhenItsBoxCloses) {
    AddRow(tlEvents, {"passed", "", "False", "Once", "2024-03-01", "12:00:00"});
    AddRow(tlEvents, {"daily", "", "False", "Daily", "", "13:00:00"});
    AddRow(tlEvents, {"weekly", "", "False", "Weekly", "", "13:00:00", "Friday"});
    bool nested = false;
    // std::exchange lets only the first box start the nested rebuild; the nested rebuild's own box
    // returns at once.
    prompts.onShow = [&](const Box&) {
        if (std::exchange(nested, true)) {
            return;
        }
        // The user deletes the last reminder while the first box is open; that rebuilds.
        tlEvents.DeleteRow(tlEvents.Row(2));
        Rebuild();
    };
    Rebuild();
    EXPECT_EQ(prompts.boxes.size(), 2u);
    // The list is the nested rebuild's, a blank event for the passed row and the daily one; the
    // outer rebuild, resuming when its box closed, adds nothing more.
    ASSERT_EQ(engine.Events().Count(), 2);
    EXPECT_EQ(engine.Events().Items(0).Description, "");
    EXPECT_EQ(engine.Events().Items(1).Description, "daily");
}

TEST_F(InitRemindersTest, TwoPassedRowsAreAnnouncedInTableOrder) {
    AddRow(tlEvents, {"first", "1", "False", "Once", "2023-12-31", "23:59:59"});
    AddRow(tlEvents, {"second", "2", "False", "Once", "2024-03-13", "00:00:00"});
    std::vector<int> openAtShow;
    // Records the event count at each box: 1 then 2 shows that a passed row's event is added
    // before its box opens.
    prompts.onShow = [&](const Box&) { openAtShow.push_back(engine.Events().Count()); };
    Rebuild();
    EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"plain", kHeading + "\r\nfirst\r\n\r\n1"},
                                               {"plain", kHeading + "\r\nsecond\r\n\r\n2"}}));
    EXPECT_EQ(openAtShow, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace vantle
