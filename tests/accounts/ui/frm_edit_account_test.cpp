/*
 * Tests the edit-account dialog against a table of rows, following the way the Options dialog
 * opens it. The fixture first clears the form, then sets EditRowIndex, then loads that row's
 * fields, and only then shows the editor. OK checks the fields in order, reporting the first blank
 * one and moving the focus there. Only when all fields pass does it write the first six cells of
 * the row at EditRowIndex. Other cells, other rows, and fields the user left as shown keep their
 * exact bytes; Cancel writes nothing.
 */
#include "accounts/ui/frm_edit_account.h"

#include <gtest/gtest.h>

#include <QValidator>

#include "accounts/ui/dialog_helpers.h"
#include "support/recording_prompts.h"

namespace vantle {
namespace {

using Box = testing::RecordingPrompts::Box;
using Cells = std::vector<std::string>;

// prompts is declared before the editor, so it already exists when the editor is constructed with
// it.
struct EditAccountTest : ::testing::Test {
    testing::RecordingPrompts prompts;
    RecordTable tlAccounts;
    TfrmEditAccount editor{prompts};

    void SetUp() override {
        editor.SetAccountList(tlAccounts);
        Add({"first", "pop.first", "u1", "p1", "110", "True", " ", " ", " ", " "});
    }

    RecordRow* Add(const Cells& cells) {
        RecordRow* row = tlAccounts.AddRow();
        row->cells = cells;
        return row;
    }

    // What the Options dialog does before showing the editor.
    void Open(int index) {
        editor.RefreshForm();
        // EditRowIndex tells OK which row to write; it is set before LoadFields fills the fields
        // from that row.
        editor.EditRowIndex = index;
        editor.LoadFields(ReadAccountFields(*tlAccounts.Row(index)));
        ASSERT_TRUE(testing::Activate(editor));
    }
};

TEST_F(EditAccountTest, CaptionLabelsAndLimits) {
    EXPECT_EQ(editor.windowTitle(), "  Vantle - Edit Mail Account");
    const QStringList labels = testing::LabelTexts(editor);
    for (const char* label : {"Description", "Incoming e-mail (POP3) server (pop.example.com)",
                              "Username:", "Password:", "Server port:"}) {
        EXPECT_TRUE(labels.contains(label)) << label;
    }
    EXPECT_EQ(editor.cbActive->text(), "Include this account when checking for new mail");
    EXPECT_EQ(editor.btnOK->text(), "&OK");
    EXPECT_EQ(editor.btnCancel->text(), "&Cancel");
    EXPECT_TRUE(editor.btnOK->isDefault());

    EXPECT_EQ(editor.eDescription->maxLength(), 100);
    EXPECT_EQ(editor.eServer->maxLength(), 100);
    EXPECT_EQ(editor.eUsername->maxLength(), 50);
    EXPECT_EQ(editor.ePassword->maxLength(), 50);
    EXPECT_EQ(editor.ePort->maxLength(), 5);
    editor.ePassword->setText("abc");
    EXPECT_EQ(editor.ePassword->displayText(), "***");
    // 100 three-byte characters would not fit a table cell: such input is refused while typing.
    QString text(86, QChar(0x20AC));
    int pos = 0;
    EXPECT_EQ(editor.eDescription->validator()->validate(text, pos), QValidator::Invalid);
    text.chop(1);
    EXPECT_EQ(editor.eDescription->validator()->validate(text, pos), QValidator::Acceptable);

    ASSERT_TRUE(testing::Activate(editor));
    // On showing, the description field takes the focus.
    EXPECT_EQ(testing::Focused(), editor.eDescription);
}

TEST_F(EditAccountTest, RefreshFormEmptiesEveryFieldAndChecksTheBox) {
    Add({"a", "b", "c", "d", "995", "False"});
    // The loaded row shows port 995 and an unchecked box, so the reset that follows can be seen to
    // change both.
    Open(1);
    EXPECT_EQ(editor.ePort->text(), "995");
    EXPECT_FALSE(editor.cbActive->isChecked());
    editor.reject();
    editor.RefreshForm();
    for (QLineEdit* field :
         {editor.eDescription, editor.eServer, editor.eUsername, editor.ePassword, editor.ePort}) {
        EXPECT_TRUE(field->text().isEmpty());
    }
    EXPECT_TRUE(editor.cbActive->isChecked());
}

TEST_F(EditAccountTest, EachBlankFieldIsReportedInOrderAndTakesTheFocus) {
    // A row of ten empty cells makes every field start blank.
    RecordRow* row = Add(Cells(10, ""));
    const Cells before = row->cells;
    Open(1);
    struct Step {
        QLineEdit* fill;  // filled before the next press of OK
        QString text;
        const char* message;
        QLineEdit* focus;
    };
    const std::vector<Step> steps = {
        {nullptr, "", "Description field can't be blank!", editor.eDescription},
        {editor.eDescription, "   ", "Incoming server field can't be blank!", editor.eServer},
        {editor.eServer, "pop.example.com", "Username field can't be blank!", editor.eUsername},
        {editor.eUsername, "ann", "Password field can't be blank!", editor.ePassword},
        {editor.ePassword, "secret", "Server port field can't be blank!", editor.ePort},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.message);
        if (step.fill != nullptr) {
            step.fill->setText(step.text);
        }
        // Focus goes to the description before each press, so the focus check shows the editor
        // moved it.
        editor.eDescription->setFocus();
        prompts.boxes.clear();
        editor.btnOK->click();
        EXPECT_EQ(prompts.boxes, (std::vector<Box>{{"information", step.message}}));
        EXPECT_EQ(testing::Focused(), step.focus);
        EXPECT_TRUE(editor.isVisible());
        // Nothing is written to the row while any field is blank.
        EXPECT_EQ(row->cells, before);
    }

    // A description of spaces passes, and the port is stored as typed.
    prompts.boxes.clear();
    editor.ePort->setText("abc");
    editor.btnOK->click();
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_FALSE(editor.isVisible());
    // Only the first six cells are written; the spare cells stay as the row had them, here empty.
    EXPECT_EQ(row->cells, (Cells{"   ", "pop.example.com", "ann", "secret", "abc", "True", "", "", "", ""}));
}

TEST_F(EditAccountTest, OkWritesTheRowAtEditRowIndexAndLeavesTheSpareColumns) {
    // The spare values s6 to s9 must survive OK unchanged.
    RecordRow* row = Add({"old", "pop.old", "u", "pw", "110", "True", "s6", "s7", "s8", "s9"});
    Add({"last", "pop.last", "u3", "p3", "110", "True"});
    const Cells first = tlAccounts.Row(0)->cells;
    const Cells last = tlAccounts.Row(2)->cells;
    Open(1);
    EXPECT_EQ(editor.eDescription->text(), "old");
    EXPECT_EQ(editor.ePassword->text(), "pw");
    EXPECT_TRUE(editor.cbActive->isChecked());

    editor.eDescription->setText("Work");
    editor.eServer->setText("mail.example.org");
    editor.eUsername->setText("bob");
    editor.ePassword->setText("n\xC3\xA9w");  // UTF-8 in the field, UTF-8 in the cell
    editor.ePort->setText("995");
    editor.cbActive->setChecked(false);
    editor.btnOK->click();

    EXPECT_EQ(editor.result(), QDialog::Accepted);
    EXPECT_EQ(row->cells, (Cells{"Work", "mail.example.org", "bob", "n\xC3\xA9w", "995", "False", "s6", "s7",
                                 "s8", "s9"}));
    // Only the row at EditRowIndex changes; its neighbours keep their cells.
    EXPECT_EQ(tlAccounts.Row(0)->cells, first);
    EXPECT_EQ(tlAccounts.Row(2)->cells, last);
}

TEST_F(EditAccountTest, CancelLeavesTheRowAsItWas) {
    RecordRow* row = Add({"old", "pop.old", "u", "pw", "110", "False", " ", " ", " ", " "});
    const Cells before = row->cells;
    Open(1);
    editor.eDescription->setText("changed");
    editor.ePort->clear();
    editor.cbActive->setChecked(true);
    // Cancel writes nothing, even after fields were changed, and shows no box.
    editor.btnCancel->click();
    EXPECT_EQ(editor.result(), QDialog::Rejected);
    EXPECT_EQ(row->cells, before);
    EXPECT_TRUE(prompts.boxes.empty());
}

// Accounts written elsewhere may hold 8-bit text or a password longer than the field allows;
// changing one field must not rewrite the others.
TEST_F(EditAccountTest, FieldsLeftAsShownKeepTheirExactBytes) {
    const std::string latin1 = "caf\xE9 au lait";
    const std::string longPassword(60, 'x');
    // The active cell holds "Yes", and the password is longer than the 50 characters the field
    // accepts.
    RecordRow* row = Add({latin1, "pop.old", "\xFCser", longPassword, "110", "Yes"});
    Open(1);
    EXPECT_EQ(editor.eDescription->text(), QString::fromUtf8("caf\xC3\xA9 au lait"));
    // The field shows only 50 characters of the 60-character password, yet OK must keep all 60 in
    // the cell.
    EXPECT_EQ(editor.ePassword->text().size(), 50);
    EXPECT_TRUE(editor.cbActive->isChecked());  // neither "True" nor "False"

    editor.eServer->setText("pop.new");
    editor.eUsername->setText(QString::fromUtf8("\xC3\xBCser2"));
    editor.btnOK->click();
    // The edited server and username are written as UTF-8, and "Yes" becomes "True" because the
    // box is checked. The untouched description and password keep their bytes.
    EXPECT_EQ(row->cells, (Cells{latin1, "pop.new", "\xC3\xBCser2", longPassword, "110", "True"}));
}

TEST_F(EditAccountTest, AnEditRowIndexWithoutARowIsReportedAndTheDialogStaysOpen) {
    Open(0);
    // Index 5 has no row in a one-row table, so OK shows a "report" box, keeps the dialog open and
    // adds no row.
    editor.EditRowIndex = 5;
    editor.btnOK->click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0].kind, "report");
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(tlAccounts.Count(), 1);
}

}  // namespace
}  // namespace vantle
