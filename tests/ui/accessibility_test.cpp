// Keyboard and screen-reader checks over every window of the program: each control a user can
// reach has an accessible name, dialogs close on Escape, and Enter presses the default button.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeView>

#include "accounts/ui/frm_account_wizard.h"
#include "accounts/ui/frm_edit_account.h"
#include "accounts/ui/frm_options.h"
#include "app/online_monitor.h"
#include "app/ui/frm_main.h"
#include "app/ui/frm_note.h"
#include "app/ui/record_table_model.h"
#include "app/ui/wave_player.h"
#include "mail/ui/frm_mail_notify.h"
#include "reminders/ui/frm_edit_reminder.h"
#include "reminders/ui/frm_reminder_wizard.h"
#include "support/fake_clock.h"
#include "support/fake_network.h"
#include "support/memory_settings_store.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "support/ui_helpers.h"

namespace vantle {
namespace {

// Controls of the window that a user can reach with the keyboard and that have no name a
// screen reader could speak.
std::string Unnamed(QWidget* window) {
    // Collects one entry per offending control, so the joined result is empty on a pass and names
    // each failing control otherwise.
    QStringList unnamed;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        // Only these control kinds are checked; labels and any other widget class never appear in
        // the result.
        const bool control = qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w) ||
                             qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w) ||
                             qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w) ||
                             qobject_cast<QTreeView*>(w);
        // isVisibleTo is relative to window, so controls on a notebook page that isn't current are
        // skipped, and the window need not be on screen.
        if (!control || w->focusPolicy() == Qt::NoFocus || !w->isVisibleTo(window) ||
            qobject_cast<QLineEdit*>(w->parentWidget()) ||
            qobject_cast<QAbstractSpinBox*>(w->parentWidget()) ||
            qobject_cast<QComboBox*>(w->parentWidget())) {
            continue;  // inner parts of a compound control speak through their owner
        }
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
        // A missing accessible interface counts as unnamed, and trimmed() makes a name made only
        // of spaces count as blank.
        if (a == nullptr || a->text(QAccessible::Name).trimmed().isEmpty()) {
            const QWidget* owner = w->parentWidget();
            // A QPushButton named btnOK whose parent is frmNote gives "QPushButton btnOK in
            // frmNote"; with no parent, nothing follows "in".
            unnamed << (w->metaObject()->className() + QString(" ") + w->objectName() + " in " +
                        (owner ? owner->objectName() : QString()));
        }
    }
    return unnamed.join(", ").toStdString();
}

struct AccessibilityTest : ::testing::Test {
    testing::TempDir dir;
    testing::RecordingPrompts prompts;
    testing::MemorySettingsStore store;
    testing::FakeClock clock{{2026, 12, 12, 9, 30, 0}};
    testing::FixedAddresses addresses;
    testing::SilentSound sound;
    // Declared last, so it is destroyed first, before the fakes whose addresses went into
    // MainDeps.
    std::unique_ptr<TfrmMain> frm;

    void SetUp() override {
        MainDeps deps{prompts, store, dir.Path()};
        deps.addresses = &addresses;
        deps.clock = &clock;
        deps.sound = &sound;
        frm = std::make_unique<TfrmMain>(deps);
        frm->RestoreFromTray();  // creates the dialogs
    }

    // Each loop below covers exactly these seven dialogs. The pointers are read from frm, so they
    // rely on SetUp having run RestoreFromTray.
    std::vector<QDialog*> Dialogs() {
        return {frm->frmEditAccount,    frm->frmEditReminder,  frm->frmOptions,   frm->frmNote,
                frm->frmReminderWizard, frm->frmAccountWizard, frm->frmMailNotify};
    }
};

TEST_F(AccessibilityTest, EveryControlHasAName) {
    // Changing the page changes which controls are visible to the window, so each of the three
    // pages is checked on its own.
    for (int page = 0; page < 3; ++page) {
        frm->Notebook1->setCurrentIndex(page);
        EXPECT_EQ(Unnamed(frm.get()), "") << "main window page " << page;
    }
    for (QDialog* dialog : Dialogs()) {
        dialog->show();
        EXPECT_EQ(Unnamed(dialog), "") << dialog->objectName().toStdString();
        dialog->hide();
    }
}

TEST_F(AccessibilityTest, EscapeClosesEveryDialogAsCancelled) {
    for (QDialog* dialog : Dialogs()) {
        dialog->show();
        // The test never hides the dialog itself: Escape alone must close it, and a Rejected
        // result shows it closed as a cancel.
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Rejected) << dialog->objectName().toStdString();
    }
}

TEST_F(AccessibilityTest, EveryDialogHasADefaultButton) {
    for (QDialog* dialog : Dialogs()) {
        dialog->show();
        bool hasDefault = false;
        for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
            // A hidden default button does not count; |= keeps the flag set once any visible
            // default is seen.
            hasDefault |= b->isDefault() && b->isVisibleTo(dialog);
        }
        EXPECT_TRUE(hasDefault) << dialog->objectName().toStdString();
        dialog->hide();
    }
}

TEST_F(AccessibilityTest, TheMainWindowsMnemonicsSwitchPages) {
    frm->show();
    QApplication::setActiveWindow(frm.get());
    // A mnemonic clicks its button a moment later, as a mouse click would look.
    auto press = [&](Qt::Key key, QWidget* page) {
        QTest::keyClick(frm.get(), key, Qt::AltModifier);
        for (int i = 0; i < 100 && frm->Notebook1->currentWidget() != page; ++i) {
            QTest::qWait(10);
        }
        return frm->Notebook1->currentWidget() == page;
    };
    // With an empty settings store the window starts on Email, so Email is pressed last; pressed
    // first, it would pass with no page change at all.
    EXPECT_TRUE(press(Qt::Key_V, frm->pageEvents));
    EXPECT_TRUE(press(Qt::Key_N, frm->pageNotes));
    EXPECT_TRUE(press(Qt::Key_E, frm->pageEmail));
}

TEST_F(AccessibilityTest, TabWalksThePageBeforeTheFooterAndMinimizeComesLast) {
    frm->Notebook1->setCurrentWidget(frm->pageNotes);
    frm->tlNotes->setFocus();
    std::vector<QWidget*> seen;
    // The focus chain is a cycle, so with fewer than eight qualifying widgets the entries repeat
    // instead of the walk running out.
    for (QWidget* w = frm->tlNotes; seen.size() < 8; w = w->nextInFocusChain()) {
        if (w->isVisibleTo(frm.get()) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus)) {
            seen.push_back(w);
        }
    }
    // Edit Note and Delete Note are disabled while there are no notes, so Add Note leads straight
    // to the footer, with Minimize before the Email section button.
    const std::vector<QWidget*> expected = {frm->tlNotes, frm->btnAddNote,  frm->btnOptions,
                                            frm->btnExit, frm->btnMinimize, frm->btnEmail};
    EXPECT_EQ(std::vector<QWidget*>(seen.begin(), seen.begin() + 6), expected);
}

TEST_F(AccessibilityTest, EnterInTheNoteDialogPressesOk) {
    frm->frmNote->RefreshForm();
    frm->frmNote->show();
    QTest::keyClicks(frm->frmNote->eNoteDescr, "Groceries");
    // Return in the line edit reaches the dialog's default button; an Accepted result shows that
    // OK, not Cancel, closed it.
    QTest::keyClick(frm->frmNote->eNoteDescr, Qt::Key_Return);
    EXPECT_FALSE(frm->frmNote->isVisible());
    EXPECT_EQ(frm->frmNote->result(), QDialog::Accepted);
}

}  // namespace
}  // namespace vantle
