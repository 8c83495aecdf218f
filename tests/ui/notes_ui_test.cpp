/*
 * Drives the main form's note dialog and notes list the way a user would, and checks what ends up
 * on screen, in message boxes and in the notes file. Each test builds a TfrmMain over a temporary
 * directory, an in-memory settings store, a fixed clock and recording prompts. Dialogs are
 * answered by callbacks queued before the button that opens them is clicked. A restart is
 * simulated by destroying the form and building another one over the same directory, which must
 * show what the first form saved.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QTimer>

#include "app/notes.h"
#include "app/online_monitor.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_note.h"
#include "app/ui/record_table_model.h"
#include "app/ui/wave_player.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/ui_helpers.h"

namespace vantle {
namespace {

// The fields outlive any single form, so a second form built in the same test sees the same
// directory, settings and prompt log as the first.
struct NotesTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FakeClock clock{{2026, 12, 12, 9, 30, 0}};
    testing::FixedAddresses addresses;

    // Each call builds an independent form that reads its state from the fixture's directory and
    // store, so calling it again after reset() reloads whatever was saved.
    std::unique_ptr<TfrmMain> Make() {
        MainDeps deps{prompts, store, dir.Path()};
        deps.addresses = &addresses;
        deps.clock = &clock;
        auto frm = std::make_unique<TfrmMain>(deps);
        frm->RestoreFromTray();
        return frm;
    }

    // Adds a note through the dialog as a user would.
    static void AddNote(TfrmMain& frm, const QString& description, const QString& text) {
        // The callback is queued before the click because the click opens the dialog modally; the
        // callback fills the fields and confirms.
        testing::WhenModal([&frm, description, text] {
            QTest::keyClicks(frm.frmNote->eNoteDescr, description);
            frm.frmNote->mNote->setPlainText(text);
            frm.frmNote->btnOK->click();
        });
        frm.btnAddNote->click();
    }

    // Collects column 0 of every model row in display order, which is the note descriptions.
    QStringList Listed(TfrmMain& frm) {
        QStringList rows;
        for (int r = 0; r < frm.tlNotes->model()->rowCount(); ++r) {
            rows << frm.tlNotes->model()->index(r, 0).data().toString();
        }
        return rows;
    }
};

TEST_F(NotesTest, TheDialogReadsAsTheUserKnowsIt) {
    auto frm = Make();
    TfrmNote& note = *frm->frmNote;
    EXPECT_EQ(note.windowTitle(), "  Vantle - Note");
    EXPECT_EQ(note.lblDescription->text(), "Description:");
    EXPECT_EQ(note.lblNote->text(), "Note:");
    EXPECT_EQ(note.eNoteDescr->maxLength(), 100);
    EXPECT_TRUE(note.eNoteDescr->font().bold());
    EXPECT_EQ(note.mNote->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(note.btnOK->text(), "&OK");
    EXPECT_TRUE(note.btnOK->isDefault());
    EXPECT_EQ(note.btnCancel->text(), "&Cancel");
    EXPECT_FALSE(note.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    // Typing the characters checks that the 100-character limit is enforced during input, not
    // merely configured.
    QTest::keyClicks(note.eNoteDescr, QString(120, 'x'));
    EXPECT_EQ(note.eNoteDescr->text().size(), 100);  // cannot be typed past 100
}

TEST_F(NotesTest, AddEditDeleteAreSavedAtOnceAndSurviveARestart) {
    auto frm = Make();
    // With no notes loaded there is nothing to edit, so Edit starts disabled; it and Delete become
    // enabled once rows exist.
    EXPECT_FALSE(frm->btnEditNote->isEnabled());
    AddNote(*frm, "Shopping", "milk\nbread");
    AddNote(*frm, "Ideas", "");
    EXPECT_EQ(Listed(*frm), (QStringList{"Shopping", "Ideas"}));
    EXPECT_TRUE(frm->btnEditNote->isEnabled());
    EXPECT_TRUE(frm->btnDeleteNote->isEnabled());

    // Edit: the dialog opens filled from the selected note.
    frm->tlNotes->setCurrentIndex(frm->tlNotes->model()->index(0, 0));
    testing::WhenModal([&] {
        EXPECT_EQ(frm->frmNote->eNoteDescr->text(), "Shopping");
        EXPECT_EQ(frm->frmNote->mNote->toPlainText(), "milk\nbread");
        frm->frmNote->eNoteDescr->setText("Groceries");
        frm->frmNote->btnOK->click();
    });
    frm->btnEditNote->click();
    EXPECT_EQ(Listed(*frm), (QStringList{"Groceries", "Ideas"}));

    frm->tlNotes->setCurrentIndex(frm->tlNotes->model()->index(1, 0));
    frm->btnDeleteNote->click();
    // Delete shows no confirmation box, so the prompt log stays empty.
    EXPECT_TRUE(prompts.boxes.empty());

    // The first form is destroyed before the second is built, so the reload can only see what was
    // already written to disk.
    frm.reset();
    auto again = Make();
    EXPECT_EQ(Listed(*again), (QStringList{"Groceries"}));
    const RecordRow& row = *again->Controller().tlNotes.Row(0);
    EXPECT_EQ(NoteText(row), "milk\r\nbread");  // lines joined by CR LF on disk
}

TEST_F(NotesTest, AnEmptyDescriptionIsRefusedAndCancelChangesNothing) {
    auto frm = Make();
    AddNote(*frm, "Kept", "x");
    // Snapshot of the file bytes, used later to show that the refused add and the cancelled edit
    // wrote nothing.
    const std::string saved = testing::TempDir::Read(NotesFile(dir.Path()));

    testing::WhenModal([&] {
        frm->frmNote->mNote->setPlainText("text without a title");
        frm->frmNote->btnOK->click();
        // After the refused OK the dialog is still open, and focus has moved to the description
        // field.
        EXPECT_TRUE(frm->frmNote->isVisible());
        EXPECT_TRUE(frm->frmNote->eNoteDescr->hasFocus());
        frm->frmNote->btnCancel->click();
    });
    frm->btnAddNote->click();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0],
              (testing::RecordingPrompts::Box{"information", "Description can't be blank!"}));

    frm->tlNotes->setCurrentIndex(frm->tlNotes->model()->index(0, 0));
    testing::WhenModal([&] {
        frm->frmNote->eNoteDescr->setText("Changed");
        frm->frmNote->btnCancel->click();
    });
    frm->btnEditNote->click();
    EXPECT_EQ(Listed(*frm), (QStringList{"Kept"}));
    EXPECT_EQ(testing::TempDir::Read(NotesFile(dir.Path())), saved);

    // Opening the dialog again shows empty fields, whatever was typed before.
    testing::WhenModal([&] {
        EXPECT_TRUE(frm->frmNote->eNoteDescr->text().isEmpty());
        EXPECT_TRUE(frm->frmNote->mNote->toPlainText().isEmpty());
        frm->frmNote->btnCancel->click();
    });
    frm->btnAddNote->click();
}

TEST_F(NotesTest, ADamagedNotesFileIsReportedAndLosesNothingElse) {
    RecordTable reminders;
    RecordRow* r = reminders.AddRow();
    // Sets columns 0, 3 and 5 of one reminder row, which start-up is later expected to schedule as
    // the only timed event.
    r->SetValue(0, "Stretch"), r->SetValue(3, "Daily"), r->SetValue(5, "10:00:00");
    reminders.SaveToFile(dir.File("reminder.dat"));
    RecordTable notes;
    SetNote(*notes.AddRow(), "first", "one");
    SetNote(*notes.AddRow(), "second", "two");
    notes.SaveToFile(NotesFile(dir.Path()));
    std::string bytes = testing::TempDir::Read(NotesFile(dir.Path()));
    bytes.resize(bytes.size() - 2);  // cut inside the second note
    testing::TempDir::Write(NotesFile(dir.Path()), bytes);
    // An Interval of 20 must give a mail timer period of 20 × 60000 = 1,200,000 ms once start-up
    // has run.
    store.values["Interval"] = 20;

    auto frm = Make();
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0], (testing::RecordingPrompts::Box{"report", "Stream read error."}));
    // The rest of start-up went on: reminders scheduled, the mail timer armed.
    EXPECT_EQ(frm->Controller().TimedEvents.Events().Count(), 1);
    EXPECT_EQ(frm->MailTimerPeriodMs(), 20 * 60000);
    // The first note, which lies before the cut, is still listed.
    EXPECT_EQ(Listed(*frm).first(), "first");

    AddNote(*frm, "third", "three");
    // After the next save, the damaged bytes are kept unchanged beside the notes file under a
    // ".damaged" suffix.
    EXPECT_EQ(testing::TempDir::Read(NotesFile(dir.Path()) + ".damaged"), bytes);
}

}  // namespace
}  // namespace vantle
