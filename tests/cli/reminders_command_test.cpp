/*
 * Tests the reminders command. It reads reminder.dat from the --data-dir folder and prints one
 * line per row: description, frequency, and either the next moment after --now, expired or never.
 * The fixture fills a RecordTable in memory. Each test saves that table, or a damaged copy of it,
 * into a temporary folder before running vantlectl in-process through List.
 */
#include "cli/reminders_command.h"
#include "run_vantlectl.h"

#include "cli/commands.h"
#include "reminders/reminder_row.h"
#include "support/temp_dir.h"
#include "table/record_table.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace vantle {
namespace {

using testing::TempDir;

using Result = testing::VantlectlResult;
using testing::Vantlectl;

// Cells are set by position, so each vector must follow the column order listed in the fixture.
void AddRow(RecordTable& table, const std::vector<std::string>& cells) {
    RecordRow* row = table.AddRow();
    for (std::size_t c = 0; c < cells.size(); ++c) {
        row->SetValue(static_cast<int>(c), cells[c]);
    }
}

class RemindersCommandTest : public ::testing::Test {
protected:
    RemindersCommandTest() {
        // Description, Memo, Sound Alert, Frequency, Date, Time, Day of Week, Day of Month.
        AddRow(table, {"Bins", "", "False", "Weekly", "", "07:00:00", "Thursday", ""});
        AddRow(table, {"Rent", "", "True", "Monthly", "", "09:00:00", "", "Last"});
        AddRow(table, {"Dentist", "Floor 2", "True", "Once", "2024-03-12", "10:00:00", "", ""});
        AddRow(table, {"Tab\there", "", "False", "Once", "2024-04-01", "10:00:00", "", ""});
        // The rows cover each outcome: a weekly day, the last day of the month, a past one-off
        // (expired), a description with a tab, a time not in HH:MM:SS form, and an unknown
        // frequency. The last two both give never.
        AddRow(table, {"Broken", "", "False", "Daily", "", "7 am", "", ""});
        AddRow(table, {"Odd", "", "False", "Fortnightly", "", "07:00:00", "", ""});
    }

    // The default now, 2024-03-13 12:00:00, is a Wednesday, so Bins falls on the next day.
    Result List(const std::string& now = "2024-03-13 12:00:00") {
        return Vantlectl({"reminders", "--data-dir", dir.Path(), "--now", now});
    }

    TempDir dir;
    RecordTable table;
};

TEST_F(RemindersCommandTest, ListsEveryRowWithItsNextMoment) {
    table.SaveToFile(dir.File("reminder.dat"));
    const Result r = List();
    EXPECT_EQ(r.status, 0);
    // The tab in a description is printed as a space, keeping three tab-separated fields per line.
    EXPECT_EQ(r.out,
              "Bins\tWeekly\t2024-03-14 07:00:00\n"
              "Rent\tMonthly\t2024-03-31 09:00:00\n"
              "Dentist\tOnce\texpired\n"
              "Tab here\tOnce\t2024-04-01 10:00:00\n"
              "Broken\tDaily\tnever\n"
              "Odd\tFortnightly\tnever\n");
    EXPECT_EQ(r.err, "");
    // Rent's own second is not after now: next month's last day.
    const Result later = Vantlectl({"reminders", "--data-dir=" + dir.Path(), "--now=2024-3-31 9:0:0"});
    EXPECT_EQ(later.out.rfind("Bins\tWeekly\t2024-04-04 07:00:00\nRent\tMonthly\t2024-04-30 09:00:00\n", 0),
              0u)
        << later.out;
}

TEST_F(RemindersCommandTest, DamagedFileListsTheRowsBeforeTheDamageThenFails) {
    table.SaveToFile(dir.File("reminder.dat"));
    const std::string bytes = TempDir::Read(dir.File("reminder.dat"));
    RecordTable two;
    AddRow(two, {"Bins", "", "False", "Weekly", "", "07:00:00", "Thursday", ""});
    AddRow(two, {"Rent", "", "True", "Monthly", "", "09:00:00", "", "Last"});
    two.SaveToFile(dir.File("two.dat"));
    // Cut inside the third row's memo: its description was read, the rest is lost.
    const std::size_t thirdRow = TempDir::Read(dir.File("two.dat")).size();
    // The size of the two-row file is taken as the offset where the third row begins in the
    // six-row file, which assumes both files start with the same bytes.
    TempDir::Write(dir.File("reminder.dat"), bytes.substr(0, thirdRow + 4 + 24 + 1 + 7 + 1 + 3));
    const Result r = List();
    EXPECT_EQ(r.status, 1);
    // The cut row is still listed, with its description, an empty frequency and never, before the
    // command exits with 1.
    EXPECT_EQ(r.out,
              "Bins\tWeekly\t2024-03-14 07:00:00\nRent\tMonthly\t2024-03-31 09:00:00\nDentist\t\tnever\n");
    EXPECT_EQ(r.err, "vantlectl: Stream read error\n");
}

TEST_F(RemindersCommandTest, NoFileListsNothingAndAMissingFolderFails) {
    // The folder exists but holds no reminder.dat, which counts as no reminders with status 0. A
    // folder that does not exist is an error with status 1.
    Result r = List();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
    r = Vantlectl({"reminders", "--data-dir", dir.File("absent")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantlectl: no such folder " + dir.File("absent") + "\n");
}

TEST_F(RemindersCommandTest, BadArgumentsAreUsageErrors) {
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"reminders", "--now", "2024-03-13"},
                                               {"reminders", "--now", "2024-02-30 10:00:00"},
                                               {"reminders", "--now"},
                                               {"reminders", "extra"},
                                               {"dump", "--now", "2024-03-13 10:00:00", "f.dat"}}) {
        // A date without a time, an impossible date, a missing value, an extra argument, and --now
        // on a command other than reminders all exit with 2.
        const Result r = Vantlectl(args);
        EXPECT_EQ(r.status, 2) << args[1];
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("vantlectl: ", 0), 0u) << r.err;
    }
}

}  // namespace
}  // namespace vantle
