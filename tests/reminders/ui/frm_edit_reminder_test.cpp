/*
 * Drives the Qt dialog TfrmEditReminder, which edits the table's focused row. The tests cover its
 * captions and lists, which day control each frequency shows, LoadForEdit filling the form, and OK
 * writing the row's cells in a fixed column order before saving the whole table to the file the
 * path callback names. They also cover a refused load, a failed save and Cancel leaving things as
 * they were. Open follows the Edit Reminder command's order, and the ColumnOrder listener records
 * which cell each table change touched.
 */
#include "reminders/ui/frm_edit_reminder.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "reminders/ui/reminder_file.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

namespace vantle {
namespace {

using testing::Cells;
using Box = testing::RecordingPrompts::Box;

struct EditorTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    RecordTable tlEvents;
    std::string file = dir.File("reminder.dat");
    // The path callback reads file when it is called, so reassigning file redirects the save;
    // every member the editor uses is declared before it and so exists when it is built.
    TfrmEditReminder editor{tlEvents, prompts, [this] { return file; }};

    // Replaces the cells wholesale; a short list leaves a row with fewer cells.
    RecordRow* Add(const Cells& cells) {
        RecordRow* row = tlEvents.AddRow();
        row->cells = cells;
        return row;
    }

    // The Edit Reminder command's order, up to showing the dialog.
    bool Open(RecordRow* row) {
        tlEvents.SetFocusedRow(row);
        editor.RefreshForm();
        // A refused load stops before validation and show, leaving the dialog hidden.
        if (!LoadForEdit(editor, tlEvents, prompts)) {
            return false;
        }
        editor.ValidateEntries();
        editor.show();
        return true;
    }

    void Choose(int frequency) {
        editor.cmbFrequency->setCurrentIndex(frequency);
        // Sets the index and then runs the frequency handler, which lays out the day controls.
        editor.cmbFrequencyChange();
    }
};

// Records which cell of one row changed at each change of the table.
struct ColumnOrder : TableListener {
    const RecordRow* row;
    Cells last;
    std::vector<int> columns;
    explicit ColumnOrder(const RecordRow* r) : row(r), last(r->cells) {}
    void TableChanged() override {
        // Every cell that differs from the snapshot is recorded, cells past the old length
        // included; the snapshot then moves on, so each change records only what it changed.
        for (std::size_t c = 0; c < row->cells.size(); ++c) {
            if (c >= last.size() || row->cells[c] != last[c]) {
                columns.push_back(static_cast<int>(c));
            }
        }
        last = row->cells;
    }
};

TEST_F(EditorTest, CaptionsAndListsReadAsTheUserKnowsThem) {
    EXPECT_EQ(editor.windowTitle(), "  Vantle - Edit Reminder");
    EXPECT_EQ(editor.cbSoundAlert->text(), "Sound an audible alert for this event");
    EXPECT_EQ(editor.btnOK->text(), "&OK");
    EXPECT_EQ(editor.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(editor.btnOK->isDefault());

    const QStringList frequencies = {"Once", "Daily", "Weekly", "On Weekdays", "On Weekends", "Monthly"};
    ASSERT_EQ(editor.cmbFrequency->count(), frequencies.size());
    for (int i = 0; i < frequencies.size(); ++i) {
        EXPECT_EQ(editor.cmbFrequency->itemText(i), frequencies[i]);
    }
    // Monday first, Sunday at index 6.
    EXPECT_EQ(editor.WeeklyCombo->count(), 7);
    EXPECT_EQ(editor.WeeklyCombo->itemText(6), "Sunday");
    // 28 numbered days, with "Last" at index 28 and nothing for the 29th to 31st.
    ASSERT_EQ(editor.MonthlyCombo->count(), 29);
    const std::vector<std::pair<int, QString>> monthly = {
        {0, "Every 1st day of month"},   {1, "Every 2nd day of month"},   {2, "Every 3rd day of month"},
        {20, "Every 21st day of month"}, {27, "Every 28th day of month"}, {28, "Every Last day of month"}};
    for (const auto& [index, text] : monthly) {
        EXPECT_EQ(editor.MonthlyCombo->itemText(index), text);
    }

    editor.show();
    QApplication::setActiveWindow(&editor);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
    // Focus starts in the description once the window is active.
    EXPECT_EQ(QApplication::focusWidget(), editor.eDescription);
}

TEST_F(EditorTest, TheDayFieldFollowsTheFrequency) {
    struct Layout {
        bool date, dateEnabled, weekly, monthly;
    };
    // Once shows an enabled date; Daily, On Weekdays and On Weekends show it disabled; Weekly
    // shows only the weekday list and Monthly only the day-of-month list.
    const Layout layouts[] = {
        {true, true, false, false},  {true, false, false, false}, {false, false, true, false},
        {true, false, false, false}, {true, false, false, false}, {false, false, false, true},
    };
    for (int f = 0; f < 6; ++f) {
        SCOPED_TRACE(f);
        Choose(f);
        EXPECT_EQ(!editor.DatePicker->isHidden(), layouts[f].date);
        if (layouts[f].date) {
            EXPECT_EQ(editor.DatePicker->isEnabled(), layouts[f].dateEnabled);
        }
        EXPECT_EQ(!editor.WeeklyCombo->isHidden(), layouts[f].weekly);
        EXPECT_EQ(!editor.MonthlyCombo->isHidden(), layouts[f].monthly);
    }
    // No choice made: nothing changes.
    editor.cmbFrequency->setCurrentIndex(-1);
    editor.ValidateEntries();
    EXPECT_FALSE(editor.MonthlyCombo->isHidden());
    EXPECT_TRUE(editor.DatePicker->isHidden());
}

TEST_F(EditorTest, LoadForEditFillsTheFieldsFromTheSelectedRow) {
    struct Case {
        Cells row;
        int frequency, weekday, monthDay;
        bool sound;
    };
    // Only the exact text "True" checks the sound box; an unknown weekday, day of month or
    // frequency falls back to index 0, and a non-Once row's bad date loads without a box.
    const std::vector<Case> cases = {
        {{"Once", "a\r\nb", "True", "Once", "2025-07-04", "13:14:15", "", "", "", ""}, 0, 0, 0, true},
        {{"Daily", "", "true", "Daily", "garbage", "13:14:15", "", "", "", ""}, 1, 0, 0, false},
        {{"Weekly", "", "False", "Weekly", "", "13:14:15", "Saturday", "", "", ""}, 2, 5, 0, false},
        {{"Odd day", "", "True", "Weekly", "", "13:14:15", "Caturday", "", "", ""}, 2, 0, 0, true},
        {{"Monthly", "", "True", "Monthly", "", "13:14:15", "", "Last", "", ""}, 5, 0, 28, true},
        {{"Monthly", "", "True", "Monthly", "", "13:14:15", "", "29th", "", ""}, 5, 0, 0, true},
        {{"Unknown", "", "True", "Yearly", "", "13:14:15", "", "", "", ""}, 0, 0, 0, true},
    };
    // A leading row makes EditIndex a row index other than 0.
    Add({"first"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[0] + " " + c.row[3]);
        RecordRow* row = Add(c.row);
        ASSERT_TRUE(Open(row));
        EXPECT_EQ(editor.EditIndex, tlEvents.Count() - 1);
        EXPECT_EQ(editor.eDescription->text().toStdString(), c.row[0]);
        EXPECT_EQ(editor.cmbFrequency->currentIndex(), c.frequency);
        EXPECT_EQ(editor.WeeklyCombo->currentIndex(), c.weekday);
        EXPECT_EQ(editor.MonthlyCombo->currentIndex(), c.monthDay);
        EXPECT_EQ(editor.cbSoundAlert->isChecked(), c.sound);
        EXPECT_EQ(editor.TimePicker->time(), QTime(13, 14, 15));
        editor.reject();
    }
    EXPECT_TRUE(prompts.boxes.empty());

    // Row 1 is the Once case: its date fills the picker and the memo's CRLF becomes a plain
    // newline.
    ASSERT_TRUE(Open(tlEvents.Row(1)));
    EXPECT_EQ(editor.DatePicker->date(), QDate(2025, 7, 4));
    EXPECT_EQ(editor.mMemo->toPlainText(), "a\nb");
}

TEST_F(EditorTest, RefreshFormResetsTheFieldsButNotThePickers) {
    Add({"x", "memo", "False", "Monthly", "", "22:23:24", "", "5th"});
    ASSERT_TRUE(Open(tlEvents.Row(0)));
    editor.DatePicker->setDate(QDate(2030, 1, 2));
    editor.WeeklyCombo->setCurrentIndex(3);
    editor.cmbFrequency->setEnabled(false);
    editor.reject();

    // The fields return to their defaults, sound checked and frequency enabled, while both pickers
    // keep the values from the last edit.
    editor.RefreshForm();
    EXPECT_TRUE(editor.eDescription->text().isEmpty());
    EXPECT_TRUE(editor.mMemo->toPlainText().isEmpty());
    EXPECT_EQ(editor.cmbFrequency->currentIndex(), 0);
    EXPECT_EQ(editor.WeeklyCombo->currentIndex(), 0);
    EXPECT_EQ(editor.MonthlyCombo->currentIndex(), 0);
    EXPECT_TRUE(editor.cbSoundAlert->isChecked());
    EXPECT_TRUE(editor.cmbFrequency->isEnabled());
    EXPECT_EQ(editor.TimePicker->time(), QTime(22, 23, 24));
    EXPECT_EQ(editor.DatePicker->date(), QDate(2030, 1, 2));
}

TEST_F(EditorTest, OkWritesTheColumnsInOrderAndSavesTheWholeTable) {
    Add({"other", "", "True", "Daily", "", "07:00:00", "", "", "", ""});
    RecordRow* row =
        Add({"Old", "old memo", "True", "Weekly", "2020-01-01", "01:02:03", "Monday", "15th", "s1", "s2"});
    ASSERT_TRUE(Open(row));
    editor.eDescription->setText("New");
    editor.mMemo->setPlainText("line 1\nline 2");
    editor.cbSoundAlert->setChecked(false);
    Choose(5);
    editor.MonthlyCombo->setCurrentIndex(28);
    editor.TimePicker->setTime(QTime(7, 8, 9));

    ColumnOrder order(row);
    tlEvents.SetListener(&order);
    editor.btnOK->click();
    tlEvents.SetListener(nullptr);

    // Description, Memo, Sound Alert, Frequency, Time, Date, Day of Week, Day of Month.
    EXPECT_EQ(order.columns, (std::vector<int>{0, 1, 2, 3, 5, 4, 6, 7}));
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
    // A Monthly row clears the date and the day of week, stores "Last" for index 28, writes the
    // memo back with CRLF and keeps both spare cells.
    const Cells expected = {"New", "line 1\r\nline 2", "False", "Monthly", "", "07:08:09", "", "Last", "s1",
                            "s2"};
    EXPECT_EQ(row->cells, expected);
    // The save writes every row, not just the edited one.
    const std::vector<Cells> saved = testing::ReadRows(file);
    ASSERT_EQ(saved.size(), 2u);
    EXPECT_EQ(saved[0][0], "other");
    EXPECT_EQ(saved[1], expected);
}

TEST_F(EditorTest, ChangingTheFrequencyClearsWhatItNoLongerUsesButKeepsTheDayOfMonth) {
    struct Case {
        Cells before;
        int frequency;
        Cells after;
    };
    // Switching to Weekly stores the weekday list's choice but keeps "15th"; leaving Weekly clears
    // the day of week; a Daily row turned Once takes the picker's kept 2031-05-06; a sound text
    // other than "True" is saved as "False".
    const std::vector<Case> cases = {
        {{"m", "", "True", "Monthly", "", "10:00:00", "", "15th", "", ""},
         2,
         {"m", "", "True", "Weekly", "", "10:00:00", "Wednesday", "15th", "", ""}},
        {{"w", "", "True", "Weekly", "", "10:00:00", "Friday", "", "", ""},
         1,
         {"w", "", "True", "Daily", "", "10:00:00", "", "", "", ""}},
        {{"d", "", "True", "Daily", "", "10:00:00", "", "3rd", "", ""},
         0,
         {"d", "", "True", "Once", "2031-05-06", "10:00:00", "", "3rd", "", ""}},
        {{"s", "", "yes", "On Weekends", "", "10:00:00", "", "", "", ""},
         4,
         {"s", "", "False", "On Weekends", "", "10:00:00", "", "", "", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before[0]);
        tlEvents.Clear();
        editor.DatePicker->setDate(QDate(2031, 5, 6));  // the date the picker showed last
        ASSERT_TRUE(Open(Add(c.before)));
        Choose(c.frequency);
        editor.WeeklyCombo->setCurrentIndex(2);
        editor.btnOK->click();
        EXPECT_EQ(tlEvents.Row(0)->cells, c.after);
    }
}

TEST_F(EditorTest, ABadTimeOrDateOpensNothing) {
    struct Case {
        Cells row;
        std::string message;
    };
    // The time is checked for every frequency, empty included, and the date only for Once; each
    // failure gives one report box quoting the text.
    const std::vector<Case> cases = {
        {{"t", "", "True", "Daily", "", "25:00:00"}, "'25:00:00' is not a valid time."},
        {{"t", "", "True", "Weekly", "", "", "Monday"}, "'' is not a valid time."},
        {{"d", "", "True", "Once", "2023-02-29", "10:00:00"}, "'2023-02-29' is not a valid date."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        prompts.boxes.clear();
        tlEvents.Clear();
        EXPECT_FALSE(Open(Add(c.row)));
        EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"report", c.message}}));
        EXPECT_FALSE(editor.isVisible());
    }
    // No row was saved.
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(EditorTest, WithRowsButNoneSelectedEditDoesNothing) {
    Add({"a", "", "True", "Daily", "", "10:00:00"});
    // Without a focused row LoadForEdit refuses and leaves EditIndex and the prompts as they were.
    editor.EditIndex = 7;
    EXPECT_FALSE(LoadForEdit(editor, tlEvents, prompts));
    EXPECT_EQ(editor.EditIndex, 7);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(EditorTest, AFailedSaveKeepsTheDialogOpenWithTheRowRewritten) {
    // A file in a directory that does not exist cannot be created.
    file = dir.File("missing/reminder.dat");
    RecordRow* row = Add({"a", "", "True", "Daily", "", "10:00:00", "", "", "", ""});
    ASSERT_TRUE(Open(row));
    editor.eDescription->setText("b");
    editor.btnOK->click();

    // The row is rewritten before the save fails, and the dialog stays open for another try or
    // Cancel.
    EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"report", "Cannot create file " + file + "."}}));
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(row->Value(0), "b");
    editor.btnCancel->click();
    EXPECT_FALSE(editor.isVisible());
    EXPECT_EQ(editor.result(), QDialog::Rejected);
}

TEST_F(EditorTest, CancelWritesNothing) {
    testing::WriteRows(file, {{"a", "", "True", "Daily", "", "10:00:00", "", "", "", ""}});
    const std::string bytes = testing::TempDir::Read(file);
    tlEvents.LoadFromFile(file);
    ASSERT_TRUE(Open(tlEvents.Row(0)));
    editor.eDescription->setText("changed");
    Choose(2);
    editor.btnCancel->click();

    EXPECT_EQ(tlEvents.Row(0)->Value(0), "a");
    EXPECT_EQ(tlEvents.Row(0)->Value(3), "Daily");
    // Neither the table nor the file bytes change.
    EXPECT_EQ(testing::TempDir::Read(file), bytes);
}

TEST_F(EditorTest, ADescriptionOver255BytesComesBackCutTo255) {
    RecordRow* row = Add({"short", "", "True", "Daily", "", "10:00:00", "", "", "", ""});
    ASSERT_TRUE(Open(row));
    EXPECT_EQ(editor.eDescription->maxLength(), 32767);  // the editor sets no limit of its own
    editor.eDescription->setText(QString(300, 'd'));
    editor.btnOK->click();

    // Reloading from the file gives the description cut to 255 characters, and the editor then
    // shows the cut text.
    tlEvents.LoadFromFile(file);
    EXPECT_EQ(tlEvents.Row(0)->Value(0), std::string(255, 'd'));
    ASSERT_TRUE(Open(tlEvents.Row(0)));
    EXPECT_EQ(editor.eDescription->text(), QString(255, 'd'));
}

}  // namespace
}  // namespace vantle
