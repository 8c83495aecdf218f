/*
 * Checks NextReminderFiring, which gives a row's next firing after a moment, rendered by
 * FormatNextFiring as a date and time, "expired" or "never". The table kCases covers each
 * frequency and several damaged rows. The second test feeds each row that has a firing through
 * InitReminders into a real engine and checks that it fires in the predicted second and not half a
 * second earlier.
 */
#include "reminders/reminder_schedule.h"

#include "reminders/init_reminders.h"
#include "reminders/reminder_row.h"
#include "support/fake_clock.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>

namespace vantle {
namespace {

using testing::FakeClock;
using testing::RecordingPrompts;

// The description is always "r"; memo and sound are left unset.
RecordRow MakeRow(const std::string& frequency, const std::string& date, const std::string& time,
                  const std::string& dayOfWeek = "", const std::string& dayOfMonth = "") {
    RecordRow row;
    row.SetValue(reminder::kDescription, "r");
    row.SetValue(reminder::kFrequency, frequency);
    row.SetValue(reminder::kDate, date);
    row.SetValue(reminder::kTime, time);
    row.SetValue(reminder::kDayOfWeek, dayOfWeek);
    row.SetValue(reminder::kDayOfMonth, dayOfMonth);
    row.SetValue(reminder::kSpare2, "");
    return row;
}

// Splits at the first space and dereferences both parses unchecked, so every case text must be a
// valid date and time; 250 ms matches the quarter past.
LocalDateTime At(const std::string& text) {
    const auto date = ParseDate(text.substr(0, text.find(' ')));
    const auto time = ParseTime(text.substr(text.find(' ') + 1));
    return {date->year, date->month, date->day, time->hour, time->minute, time->second, 250};
}

struct Case {
    const char* name;
    RecordRow row;
    const char* now;  // a quarter past this second
    const char* next;
};

// The current second counts as used: "weekly today, this second" at 12:00:00.250 moves to the next
// Wednesday, 2024-03-20, and "once this second" is expired, while 12:00:01 is still ahead. From
// 2024-01-31 23:59:59 "Last" lands on the leap 29th, and in 2023 Last and 28th both give
// 2023-02-28. A Once row in 2040 still reports its own date; unknown names and bad texts give
// "never".
const Case kCases[] = {
    {"weekly Sunday", MakeRow("Weekly", "", "09:00:00", "Sunday"), "2024-03-13 12:00:00",
     "2024-03-17 09:00:00"},
    {"weekly today, this second", MakeRow("Weekly", "", "12:00:00", "Wednesday"), "2024-03-13 12:00:00",
     "2024-03-20 12:00:00"},
    {"weekly today, next second", MakeRow("Weekly", "", "12:00:01", "Wednesday"), "2024-03-13 12:00:00",
     "2024-03-13 12:00:01"},
    {"daily passed today", MakeRow("Daily", "", "11:00:00"), "2024-12-31 12:00:00", "2025-01-01 11:00:00"},
    {"weekdays from Friday", MakeRow("On Weekdays", "", "09:00:00"), "2024-03-15 13:00:00",
     "2024-03-18 09:00:00"},
    {"weekends from Wednesday", MakeRow("On Weekends", "", "09:00:00"), "2024-03-13 13:00:00",
     "2024-03-16 09:00:00"},
    {"monthly Last", MakeRow("Monthly", "", "23:59:59", "", "Last"), "2024-03-13 12:00:00",
     "2024-03-31 23:59:59"},
    {"monthly Last to February", MakeRow("Monthly", "", "23:59:59", "", "Last"), "2024-01-31 23:59:59",
     "2024-02-29 23:59:59"},
    {"monthly Last, common year", MakeRow("Monthly", "", "08:00:00", "", "Last"), "2023-02-01 00:00:00",
     "2023-02-28 08:00:00"},
    {"monthly 28th", MakeRow("Monthly", "", "08:00:00", "", "28th"), "2023-02-01 00:00:00",
     "2023-02-28 08:00:00"},
    {"once future", MakeRow("Once", "2024-3-14", "8:0:0"), "2024-03-13 12:00:00", "2024-03-14 08:00:00"},
    {"once beyond the search", MakeRow("Once", "2040-02-29", "08:00:00"), "2024-03-13 12:00:00",
     "2040-02-29 08:00:00"},
    {"once later today", MakeRow("Once", "2024-03-13", "12:00:01"), "2024-03-13 12:00:00",
     "2024-03-13 12:00:01"},
    {"once this second", MakeRow("Once", "2024-03-13", "12:00:00"), "2024-03-13 12:00:00", "expired"},
    {"once yesterday", MakeRow("Once", "2024-03-12", "23:00:00"), "2024-03-13 12:00:00", "expired"},
    {"once bad date", MakeRow("Once", "2024-02-30", "08:00:00"), "2024-03-13 12:00:00", "never"},
    {"once today bad time", MakeRow("Once", "2024-03-13", "noon"), "2024-03-13 12:00:00", "never"},
    {"once future bad time", MakeRow("Once", "2024-03-14", ""), "2024-03-13 12:00:00", "never"},
    {"daily bad time", MakeRow("Daily", "", "24:00:00"), "2024-03-13 12:00:00", "never"},
    {"weekly unknown day", MakeRow("Weekly", "", "09:00:00", "Funday"), "2024-03-13 12:00:00", "never"},
    {"monthly 29th", MakeRow("Monthly", "", "09:00:00", "", "29th"), "2024-03-13 12:00:00", "never"},
    {"unknown frequency", MakeRow("Yearly", "2024-03-14", "09:00:00"), "2024-03-13 12:00:00", "never"},
};

TEST(ReminderScheduleTest, NextFiringOfEachKindOfRow) {
    for (const Case& c : kCases) {
        EXPECT_EQ(FormatNextFiring(NextReminderFiring(c.row, At(c.now))), c.next) << c.name;
    }
}

// What the listing predicts is what the engine, fed by the rebuild, does.
TEST(ReminderScheduleTest, TheEngineFiresAtThePredictedSecondAndNotTheOneBefore) {
    for (const Case& c : kCases) {
        const NextFiring next = NextReminderFiring(c.row, At(c.now));
        // Expired and never rows have no moment to test.
        if (next.kind != NextFiring::Kind::At) {
            continue;
        }
        FakeClock clock(At(c.now));
        RecordingPrompts prompts;
        ThvTimedEvents engine(clock, prompts);
        RecordTable table;
        *table.AddRow() = c.row;
        InitReminders(table, engine, clock, prompts);
        ASSERT_TRUE(prompts.boxes.empty()) << c.name;

        // Half a second before the predicted moment, where no box may appear.
        clock.now = next.at;
        clock.Advance(std::chrono::milliseconds(-500));
        engine.CheckEvents();
        EXPECT_TRUE(prompts.boxes.empty()) << c.name;
        // Half a second after it, exactly one box must appear.
        clock.Advance(std::chrono::milliseconds(1000));
        engine.CheckEvents();
        EXPECT_EQ(prompts.boxes.size(), 1u) << c.name;
    }
}

}  // namespace
}  // namespace vantle
