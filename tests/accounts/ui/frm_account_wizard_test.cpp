/*
 * Drives the new-account wizard by clicking its buttons and typing into its fields while the
 * window is shown and active, with a recording prompts object catching message boxes. The fixture
 * gives the wizard a table that already holds one row, so each test can see whether a row is
 * appended or left alone. The tests cover captions and field limits, the page, Back button, Next
 * text and focus at each step, blank-field reports on each page, Finish appending the new row,
 * Cancel followed by a fresh showing, and Enter in the description.
 */
#include "accounts/ui/frm_account_wizard.h"

#include <gtest/gtest.h>

#include "accounts/ui/dialog_helpers.h"
#include "support/recording_prompts.h"

namespace vantle {
namespace {

using Box = testing::RecordingPrompts::Box;
using Cells = std::vector<std::string>;

// Members are initialized in declaration order, so prompts exists before the wizard that is
// constructed with it.
struct AccountWizardTest : ::testing::Test {
    testing::RecordingPrompts prompts;
    RecordTable tlAccounts;
    TfrmAccountWizard wizard{prompts};

    void SetUp() override {
        wizard.SetAccountList(tlAccounts);
        tlAccounts.AddRow()->cells = {"existing", "pop.a", "u", "p", "995", "False"};
        // The window must be active, or the checks of which widget has focus would fail.
        ASSERT_TRUE(testing::Activate(wizard));
    }

    void Next() { wizard.btnNext->click(); }
    void Back() { wizard.btnBack->click(); }

    // Fills each page's fields before pressing Next, so every blank check passes and the wizard
    // lands on Step3.
    void ToStep3() {
        wizard.eDescription->setText("Home");
        Next();
        wizard.eServer->setText("pop.example.com");
        wizard.eUsername->setText("ann");
        wizard.ePassword->setText("secret");
        Next();
    }

    QStringList PageLabels(const QString& page) {
        // findChild looks the page up by object name and the result is dereferenced, so the name
        // must exist.
        return testing::LabelTexts(*wizard.Pages->findChild<QWidget*>(page));
    }
};

TEST_F(AccountWizardTest, PagesTextsButtonsAndFocusFollowTheStep) {
    EXPECT_EQ(wizard.windowTitle(), "  Vantle - New Mail Account Wizard");
    EXPECT_EQ(wizard.btnBack->text(), "< &Back");
    EXPECT_EQ(wizard.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(wizard.btnNext->isDefault());
    EXPECT_EQ(wizard.Pages->count(), 4);
    EXPECT_NE(wizard.Pages->findChild<QWidget*>("Special"), nullptr);
    EXPECT_EQ(wizard.eDescription->maxLength(), 100);
    EXPECT_EQ(wizard.eServer->maxLength(), 100);
    EXPECT_EQ(wizard.eUsername->maxLength(), 50);
    EXPECT_EQ(wizard.ePassword->maxLength(), 50);
    wizard.ePassword->setText("ab");
    // Password echo mode shows one asterisk per character.
    EXPECT_EQ(wizard.ePassword->displayText(), "**");
    wizard.ePassword->clear();

    EXPECT_EQ(PageLabels("Step1"),
              (QStringList{"Start by entering description for this account. You can type anything you want "
                           "here, but you can not leave this field blank.",
                           "Description:"}));
    EXPECT_EQ(PageLabels("Step2"),
              (QStringList{"Incoming e-mail (POP3) server (pop.example.com)", "User name:", "Password:"}));
    EXPECT_EQ(
        PageLabels("Step3"),
        (QStringList{"You have successfully created a new e-mail account. Click Finish button to save the "
                     "account settings and return to the options window or click Back button if you want "
                     "to change the account settings."}));

    struct State {
        QString page;
        bool back;
        QString next;
        QWidget* focus;
    };
    // Checks, at each stop, the current page, whether Back is enabled, the text of Next and the
    // focused widget.
    auto expect = [&](const State& s) {
        SCOPED_TRACE(s.page.toStdString());
        EXPECT_EQ(wizard.CurrentPage(), s.page);
        EXPECT_EQ(wizard.btnBack->isEnabled(), s.back);
        EXPECT_EQ(wizard.btnNext->text(), s.next);
        EXPECT_EQ(testing::Focused(), s.focus);
    };
    expect({"Step1", false, "&Next >", wizard.eDescription});
    ToStep3();
    // On the last step Next reads Finish and takes the focus.
    expect({"Step3", true, "&Finish", wizard.btnNext});
    Back();
    expect({"Step2", true, "&Next >", wizard.eServer});
    Back();
    expect({"Step1", false, "&Next >", wizard.eDescription});
    Next();
    expect({"Step2", true, "&Next >", wizard.eServer});
    // Moving between pages shows no box and adds no row.
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(tlAccounts.Count(), 1);
}

TEST_F(AccountWizardTest, EachBlankFieldIsReportedInOrderAndTakesTheFocus) {
    Next();
    EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"information", "Description field can't be blank!"}}));
    EXPECT_EQ(wizard.CurrentPage(), "Step1");
    EXPECT_EQ(testing::Focused(), wizard.eDescription);

    wizard.eDescription->setText("  ");  // spaces are not blank
    Next();
    EXPECT_EQ(wizard.CurrentPage(), "Step2");

    struct Step {
        QLineEdit* fill;
        const char* message;
        QLineEdit* focus;
    };
    const std::vector<Step> steps = {
        {nullptr, "Incoming server field can't be blank", wizard.eServer},
        {wizard.eServer, "Username file can't be blank!", wizard.eUsername},
        {wizard.eUsername, "Password field can't be blank", wizard.ePassword},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        if (step.fill != nullptr) {
            // A single space counts as filled, so the check moves on to the next field.
            step.fill->setText(" ");
        }
        // Focus is put on Next before each press, so the focus check proves the wizard moved it to
        // the blank field.
        wizard.btnNext->setFocus();
        prompts.boxes.clear();
        Next();
        EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"information", step.message}}));
        EXPECT_EQ(testing::Focused(), step.focus);
        EXPECT_EQ(wizard.CurrentPage(), "Step2");
        EXPECT_TRUE(wizard.btnBack->isEnabled());
        EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    }
    prompts.boxes.clear();
    wizard.ePassword->setText(" ");
    Next();
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(wizard.CurrentPage(), "Step3");
    EXPECT_EQ(tlAccounts.Count(), 1);
}

TEST_F(AccountWizardTest, FinishAppendsAnActiveAccountOnPort110WithSingleSpaceSpares) {
    ToStep3();
    // On Step3 Next acts as Finish: the dialog is accepted and hidden, and the row is appended
    // with port 110, "True" and four single-space spares.
    Next();
    EXPECT_EQ(wizard.result(), QDialog::Accepted);
    EXPECT_FALSE(wizard.isVisible());
    ASSERT_EQ(tlAccounts.Count(), 2);
    EXPECT_EQ(tlAccounts.Row(1)->cells,
              (Cells{"Home", "pop.example.com", "ann", "secret", "110", "True", " ", " ", " ", " "}));
    EXPECT_EQ(tlAccounts.Row(0)->cells, (Cells{"existing", "pop.a", "u", "p", "995", "False"}));
}

TEST_F(AccountWizardTest, CancelOnTheLastStepAddsNothingAndTheNextShowingStartsOver) {
    ToStep3();
    wizard.btnCancel->click();
    EXPECT_EQ(wizard.result(), QDialog::Rejected);
    EXPECT_EQ(tlAccounts.Count(), 1);

    // Showing the wizard again starts over: Step1, all fields empty, and the focus on the
    // description.
    ASSERT_TRUE(testing::Activate(wizard));
    EXPECT_EQ(wizard.CurrentPage(), "Step1");
    EXPECT_FALSE(wizard.btnBack->isEnabled());
    EXPECT_EQ(wizard.btnNext->text(), "&Next >");
    for (QLineEdit* field : {wizard.eDescription, wizard.eServer, wizard.eUsername, wizard.ePassword}) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_EQ(testing::Focused(), wizard.eDescription);
}

TEST_F(AccountWizardTest, EnterInTheDescriptionMovesToTheNextControlWithoutAdvancing) {
    QTest::keyClicks(wizard.eDescription, "Home");
    // Return in the description moves the focus on but does not press the default Next button, so
    // the page stays Step1 and no blank check runs.
    QTest::keyClick(wizard.eDescription, Qt::Key_Return);
    EXPECT_EQ(wizard.CurrentPage(), "Step1");
    EXPECT_NE(testing::Focused(), wizard.eDescription);
    EXPECT_EQ(wizard.eDescription->text(), "Home");
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace vantle
