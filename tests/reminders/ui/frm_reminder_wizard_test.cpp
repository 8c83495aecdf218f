/*
 * Drives the reminder wizard through its buttons and widgets, then checks the pages it shows, the
 * prompts it raises and the rows it saves. Each test gets a fresh fixture. The fixture holds a
 * temporary folder, a prompt recorder that collects message boxes instead of showing them, and a
 * fake clock set to a fixed moment. It also holds a wizard that asks a lambda for the save path.
 * Saved rows are read back through the table helpers and compared cell by cell: description,
 * message, sound flag, frequency, date, time, weekday, day of month, then two columns that stay
 * empty in every case here.
 */
#include "reminders/ui/frm_reminder_wizard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <filesystem>

#include "reminders/ui/reminder_file.h"
#include "support/fake_clock.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

namespace vantle {
namespace {

using testing::Cells;
using Box = testing::RecordingPrompts::Box;

struct WizardTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    // Fixing the clock makes the Once row's date column and the date picker's starting date
    // predictable.
    testing::FakeClock clock{{2024, 3, 15, 10, 20, 30}};
    std::string file = dir.File("reminder.dat");
    // Declared last because members are built in declaration order and the wizard uses the three
    // above. The lambda reads file at each call, so reassigning file later changes where the next
    // Finish writes.
    TfrmReminderWizard wizard{prompts, clock, [this] { return file; }};

    // Each show() puts the wizard back on "Default" with default values, which every test relies
    // on.
    void SetUp() override { wizard.show(); }

    void Next() { wizard.btnNext->click(); }
    void Back() { wizard.btnBack->click(); }

    // From a fresh "Default" page to "Step3" with a description.
    void ToStep3(const QString& description = "Dentist") {
        // Next on "Default" only moves on with a non-empty description; the second Next goes from
        // "Step2" to "Step3".
        wizard.RzEdit1->setText(description);
        Next();
        Next();
    }

    // i must be 0 to 5; the order matches the frequencies Once, Daily, Weekly, On Weekdays, On
    // Weekends, Monthly.
    QRadioButton* Radio(int i) {
        QRadioButton* radios[] = {wizard.RzRadioButton1, wizard.RzRadioButton2, wizard.RzRadioButton3,
                                  wizard.RzRadioButton4, wizard.RzRadioButton5, wizard.RzRadioButton6};
        return radios[i];
    }

    bool HasLabel(const QString& page, const QString& text) {
        // Finds the page by object name under Pages and scans every label inside it, visible or
        // not. The page must exist.
        for (QLabel* label : wizard.Pages->findChild<QWidget*>(page)->findChildren<QLabel*>()) {
            if (label->text() == text) {
                return true;
            }
        }
        return false;
    }
};

TEST_F(WizardTest, AcceptingEveryDefaultSavesAOnceReminderForTodayAtMidnight) {
    ToStep3();
    // "Once" is the preselected frequency, so Next leads to its page.
    Next();  // "Step4a"
    EXPECT_EQ(wizard.CurrentPage(), "Step4a");
    Next();  // "Step5"
    Next();  // Finish

    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    // A successful save raises no box.
    EXPECT_TRUE(prompts.boxes.empty());
    const std::vector<Cells> rows = testing::ReadRows(file);
    ASSERT_EQ(rows.size(), 1u);
    // The date comes from the clock and the time is midnight because every time picker starts at
    // 00:00:00.
    EXPECT_EQ(rows[0], (Cells{"Dentist", "", "True", "Once", "2024-03-15", "00:00:00", "", "", "", ""}));
}

TEST_F(WizardTest, PagesShowTheirTextsAndBackAndNextFollowThePage) {
    EXPECT_EQ(wizard.windowTitle(), "  Vantle - New Reminder Wizard");
    EXPECT_EQ(wizard.btnBack->text(), "< &Back");
    EXPECT_EQ(wizard.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(wizard.btnNext->isDefault());
    EXPECT_EQ(wizard.RzCheckBox1->text(), "Sound an audible alert when this event runs");
    EXPECT_EQ(wizard.RzEdit1->maxLength(), 50);

    const QString when = "When do you want this event to occur?";
    // What each page must show on arrival: whether Back is enabled, the Next caption, which widget
    // holds focus and which labels it contains.
    struct Step {
        QString page;
        bool back;
        QString next;
        QWidget* focus;
        QStringList labels;
    };
    const std::vector<Step> steps = {
        {"Default",
         false,
         "&Next >",
         wizard.RzEdit1,
         {"Start scheduling by entering a description for this reminder. You can type anything you want "
          "here, but you can not leave this field blank.",
          "Description:"}},
        {"Step2",
         true,
         "&Next >",
         wizard.RzMemo1,
         {"Enter small message you want to be displayed for this reminder:"}},
        {"Step3", true, "&Next >", wizard.RzRadioButton1, {"How often do you want this event to occur?"}},
        {"Step4a", true, "&Next >", wizard.RzDateTimePicker2, {when, "Date:", "Time:"}},
        {"Step5",
         true,
         "&Finish",
         wizard.btnNext,
         {"You have successfully created a new scheduled event. Click Finish button to save the event and "
          "return to the main Vantle window or click Back button if you want to change the scheduled event "
          "settings "}},
    };
    // Focus is only reported for an active window, so the wizard is activated and awaited before
    // the focus checks.
    QApplication::setActiveWindow(&wizard);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    wizard.RzEdit1->setText("Dentist");
    for (const Step& step : steps) {
        SCOPED_TRACE(step.page.toStdString());
        EXPECT_EQ(wizard.CurrentPage(), step.page);
        EXPECT_EQ(QApplication::focusWidget(), step.focus);
        EXPECT_EQ(wizard.btnBack->isEnabled(), step.back);
        EXPECT_EQ(wizard.btnNext->text(), step.next);
        for (const QString& label : step.labels) {
            EXPECT_TRUE(HasLabel(step.page, label)) << label.toStdString();
        }
        // On "Step5" Next is Finish, which would save and close the wizard.
        if (step.page != "Step5") {
            Next();
        }
    }
    // These pages are never visited with "Once" chosen, but HasLabel searches hidden pages too.
    EXPECT_TRUE(HasLabel("Step4b", "Time"));
    EXPECT_TRUE(HasLabel("Step4c", "Date:") && HasLabel("Step4c", "Time:"));
    for (const char* label : {"Date:", "Every", "day of the month.", "Time:"}) {
        EXPECT_TRUE(HasLabel("Step4d", label)) << label;
    }

    // And back again, one page at a time.
    const QStringList backwards = {"Step4a", "Step3", "Step2", "Default"};
    for (const QString& page : backwards) {
        Back();
        EXPECT_EQ(wizard.CurrentPage(), page);
        EXPECT_EQ(wizard.btnBack->isEnabled(), page != "Default");
        EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    }
}

// Each frequency leads to its own step-4 page; Back on "Step5" returns there, and the saved row
// holds only the columns that frequency uses.
TEST_F(WizardTest, EachFrequencyHasItsPageAndSavesItsOwnColumns) {
    // label12 empty means Label12's caption is not checked for that page.
    struct Case {
        int radio;
        QString page;
        QString label12;
        Cells row;
    };
    // Daily, weekdays and weekends share "Step4b" and differ only by Label12's caption.
    const std::vector<Case> cases = {
        {0, "Step4a", "", {"r", "", "True", "Once", "2024-03-15", "06:07:08", "", "", "", ""}},
        {1, "Step4b", "Everyday on:", {"r", "", "True", "Daily", "", "06:07:08", "", "", "", ""}},
        {2, "Step4c", "", {"r", "", "True", "Weekly", "", "06:07:08", "Thursday", "", "", ""}},
        {3, "Step4b", "Every weekday on:", {"r", "", "True", "On Weekdays", "", "06:07:08", "", "", "", ""}},
        {4, "Step4b", "Every weekend on:", {"r", "", "True", "On Weekends", "", "06:07:08", "", "", "", ""}},
        {5, "Step4d", "", {"r", "", "True", "Monthly", "", "06:07:08", "", "21st", "", ""}},
    };
    // One wizard serves all cases: each Finish hides it and appends a row, so show() restarts it
    // and the file grows by one row per case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row[3]);
        wizard.show();
        ToStep3("r");
        Radio(c.radio)->setChecked(true);
        Next();
        ASSERT_EQ(wizard.CurrentPage(), c.page);
        // Step4Page records which step-4 page the chosen frequency leads to.
        EXPECT_EQ(wizard.Step4Page, c.page);
        if (!c.label12.isEmpty()) {
            EXPECT_EQ(wizard.Label12->text(), c.label12);
        }
        // Every picker and both combos are set whatever the page, so the saved row proves only the
        // chosen frequency's columns are written.
        const QTime time(6, 7, 8);
        for (QTimeEdit* picker : {wizard.RzDateTimePicker1, wizard.RzDateTimePicker3,
                                  wizard.RzDateTimePicker4, wizard.RzDateTimePicker5}) {
            picker->setTime(time);
        }
        wizard.RzComboBox1->setCurrentText("Thursday");
        wizard.RzComboBox2->setCurrentText("21st");
        // Next then Back checks that Back on "Step5" returns to this frequency's page.
        Next();
        Back();
        EXPECT_EQ(wizard.CurrentPage(), c.page);
        Next();
        ASSERT_EQ(wizard.CurrentPage(), "Step5");
        Next();
        EXPECT_FALSE(wizard.isVisible());
        const std::vector<Cells> rows = testing::ReadRows(file);
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(c.radio + 1));
        EXPECT_EQ(rows.back(), c.row);
    }
}

TEST_F(WizardTest, WeeklyThenBackToMonthlyKeepsOnlyTheDayOfMonth) {
    ToStep3();
    wizard.RzRadioButton3->setChecked(true);
    Next();
    // "Monday" is the weekday combo's default.
    EXPECT_EQ(wizard.RzComboBox1->currentText(), "Monday");
    wizard.RzComboBox1->setCurrentText("Friday");
    Next();
    Back();
    Back();
    EXPECT_EQ(wizard.CurrentPage(), "Step3");
    wizard.RzRadioButton6->setChecked(true);
    Next();
    EXPECT_EQ(wizard.CurrentPage(), "Step4d");
    // The day-of-month combo keeps its default "1st" even after the weekly detour.
    EXPECT_EQ(wizard.RzComboBox2->currentText(), "1st");
    wizard.RzComboBox2->setCurrentText("Last");
    wizard.RzDateTimePicker5->setTime(QTime(8, 30, 0));
    Next();
    Back();  // back on "Step5" goes to the page of the frequency chosen last
    EXPECT_EQ(wizard.CurrentPage(), "Step4d");
    Next();
    Next();

    // "Friday" from the abandoned weekly path is not saved; only "Last" and the monthly time are.
    const Cells row = {"Dentist", "", "True", "Monthly", "", "08:30:00", "", "Last", "", ""};
    EXPECT_EQ(testing::ReadRows(file), std::vector<Cells>{row});
}

TEST_F(WizardTest, ABlankDescriptionIsRefusedAndBlanksAreAccepted) {
    // Activated so the focus check below can wait for an active window.
    QApplication::setActiveWindow(&wizard);
    // An empty description raises one information box and keeps the wizard on "Default".
    Next();
    EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"information", "Description can't be blank!"}}));
    EXPECT_EQ(wizard.CurrentPage(), "Default");
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    ASSERT_TRUE(QTest::qWaitForWindowActive(&wizard));
    EXPECT_EQ(QApplication::focusWidget(), wizard.RzEdit1);

    // Only an empty description is refused; three spaces pass.
    wizard.RzEdit1->setText("   ");
    Next();
    EXPECT_EQ(wizard.CurrentPage(), "Step2");
    EXPECT_EQ(prompts.boxes.size(), 1u);
    // The description is kept untrimmed.
    EXPECT_EQ(wizard.eDescription->text(), "   ");
}

TEST_F(WizardTest, TheMessageKeepsItsLinesAndTheSoundChoice) {
    wizard.RzEdit1->setText("Call");
    Next();
    wizard.RzMemo1->setPlainText("first line\nsecond line");
    wizard.RzCheckBox1->setChecked(false);
    Next();
    Next();
    Next();
    Next();

    const std::vector<Cells> rows = testing::ReadRows(file);
    ASSERT_EQ(rows.size(), 1u);
    // A line break in the memo is saved as CR LF.
    EXPECT_EQ(rows[0][1], "first line\r\nsecond line");
    // An unchecked sound box saves "False".
    EXPECT_EQ(rows[0][2], "False");
}

TEST_F(WizardTest, TheMessageStopsAtWhatOneCellHolds) {
    wizard.RzEdit1->setText("Call");
    Next();
    // The memo is capped at 255 stored characters, and a line break counts as two. For example,
    // 252 'm' plus CR LF make 254, so only one more character fits.
    QTest::keyClicks(wizard.RzMemo1, QString(252, 'm'));
    QTest::keyClick(wizard.RzMemo1, Qt::Key_Return);  // CR LF: 254 bytes stored
    QTest::keyClicks(wizard.RzMemo1, "xyz");          // only one more fits
    // The widget shows the break as a single "\n" even though it counts as two.
    EXPECT_EQ(wizard.RzMemo1->toPlainText(), QString(252, 'm') + "\nx");

    // Text set directly is cut to 255 too, not only typed text.
    wizard.RzMemo1->setPlainText(QString(300, 'p'));
    EXPECT_EQ(wizard.RzMemo1->toPlainText(), QString(255, 'p'));
}

TEST_F(WizardTest, FinishAppendsToTheRowsAlreadyInTheFile) {
    const std::vector<Cells> before = {{"one", "", "True", "Daily", "", "09:00:00", "", "", "", ""},
                                       {"two", "m", "False", "Weekly", "", "10:00:00", "Sunday", "", "", ""}};
    // Two existing rows the new reminder must be appended after.
    testing::WriteRows(file, before);
    ToStep3("three");
    Next();
    Next();
    Next();

    std::vector<Cells> rows = testing::ReadRows(file);
    ASSERT_EQ(rows.size(), 3u);
    // The existing rows come back unchanged, with the new one last.
    EXPECT_EQ(std::vector<Cells>(rows.begin(), rows.begin() + 2), before);
    EXPECT_EQ(rows[2][0], "three");

    // With the file gone, the next reminder starts a new file: the rows seen before stay gone.
    std::remove(file.c_str());
    // The file was deleted just before this, so the next save starts a new one.
    wizard.show();
    ToStep3("four");
    Next();
    Next();
    Next();
    rows = testing::ReadRows(file);
    // A single row shows that no rows read earlier are written back.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0], "four");
}

TEST_F(WizardTest, CancelOnAnyPageWritesNothing) {
    testing::WriteRows(file, {{"kept"}});
    // Byte snapshot, so any rewrite of the file would show even with equal rows.
    const std::string bytes = testing::TempDir::Read(file);
    // pages 0 to 4 cancel on "Default", "Step2", "Step3", "Step4a" and "Step5" in turn.
    for (int pages = 0; pages < 5; ++pages) {
        wizard.show();
        wizard.RzEdit1->setText("never saved");
        for (int i = 0; i < pages; ++i) {
            Next();
        }
        wizard.btnCancel->click();
        EXPECT_EQ(wizard.result(), QDialog::Rejected);
        EXPECT_FALSE(wizard.isVisible());
        EXPECT_EQ(testing::TempDir::Read(file), bytes);
    }
}

TEST_F(WizardTest, AFailedSaveKeepsTheWizardOpenAndARetryAddsOneRow) {
    // The folder is never created, so the first Finish cannot create the file.
    const std::string folder = dir.File("later");
    file = folder + "/reminder.dat";
    ToStep3();
    Next();
    Next();
    Next();  // Finish, but the folder does not exist

    ASSERT_EQ(prompts.boxes.size(), 1u);
    // The failure is shown as a report box naming the path.
    EXPECT_EQ(prompts.boxes[0], (Box{"report", "Cannot create file " + file + "."}));
    // The wizard stays open on "Step5" so Finish can be pressed again.
    EXPECT_TRUE(wizard.isVisible());
    EXPECT_EQ(wizard.CurrentPage(), "Step5");

    std::filesystem::create_directory(folder);
    // A retry after the folder exists saves once, adding exactly one row.
    Next();
    EXPECT_FALSE(wizard.isVisible());
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_EQ(testing::ReadRows(file).size(), 1u);
}

TEST_F(WizardTest, EachShowingStartsOverWithTheDefaults) {
    ToStep3("first");
    wizard.RzRadioButton3->setChecked(true);
    Next();
    Next();
    Next();
    ASSERT_FALSE(wizard.isVisible());

    // The clock and widgets are changed while the wizard is hidden; show() must restore the
    // defaults and take its date from the new clock.
    clock.Set(2024, 12, 31, 23, 59, 59);
    wizard.RzMemo1->setPlainText("left over");
    wizard.RzCheckBox1->setChecked(false);
    wizard.RzDateTimePicker3->setTime(QTime(5, 5, 5));
    wizard.show();

    EXPECT_EQ(wizard.CurrentPage(), "Default");
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    EXPECT_TRUE(wizard.RzEdit1->text().isEmpty());
    EXPECT_TRUE(wizard.RzMemo1->toPlainText().isEmpty());
    EXPECT_TRUE(wizard.RzCheckBox1->isChecked());
    EXPECT_TRUE(wizard.RzRadioButton1->isChecked());
    EXPECT_EQ(wizard.RzComboBox1->currentText(), "Monday");
    EXPECT_EQ(wizard.RzComboBox2->currentText(), "1st");
    for (QTimeEdit* picker : {wizard.RzDateTimePicker1, wizard.RzDateTimePicker3, wizard.RzDateTimePicker4,
                              wizard.RzDateTimePicker5}) {
        EXPECT_EQ(picker->time(), QTime(0, 0, 0));
    }
    EXPECT_EQ(wizard.RzDateTimePicker2->date(), QDate(2024, 12, 31));
    // show() does not reset Step4Page, which still names the weekly page from the first run.
    EXPECT_EQ(wizard.Step4Page, "Step4c");  // kept for the life of the program
}

}  // namespace
}  // namespace vantle
