/*
 * A modal note dialog holding a bold one-line description and an unwrapped, freely scrolled text.
 * Callers either empty it with RefreshForm or fill it with LoadNote, then run Execute and read
 * Description and Text back once it is accepted. OK closes the dialog only when the description is
 * non-blank and no longer than 255 bytes. Stored text ends its lines with CR LF: LoadNote turns
 * these into LF for the editor, and Text turns them back.
 */
#include "app/ui/frm_note.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "app/prompts.h"
#include "app/ui/text_codec.h"

namespace vantle {

TfrmNote::TfrmNote(Prompts& prompts, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_prompts(prompts) {
    setObjectName("frmNote");
    setWindowTitle("  Vantle - Note");
    setModal(true);

    lblDescription = new QLabel("Description:", this);
    eNoteDescr = new QLineEdit(this);
    // This limit counts characters; the 255-byte limit on the stored form is checked separately in
    // btnOKClick.
    eNoteDescr->setMaxLength(100);
    QFont bold = eNoteDescr->font();
    bold.setBold(true);
    eNoteDescr->setFont(bold);
    eNoteDescr->setAccessibleName("Description");
    lblDescription->setBuddy(eNoteDescr);

    lblNote = new QLabel("Note:", this);
    mNote = new QPlainTextEdit(this);
    mNote->setLineWrapMode(QPlainTextEdit::NoWrap);
    mNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves focus along the tab order set below instead of typing a tab into the note.
    mNote->setTabChangesFocus(true);
    mNote->setAccessibleName("Note");
    lblNote->setBuddy(mNote);

    btnOK = new QPushButton("&OK", this);
    btnOK->setDefault(true);
    btnCancel = new QPushButton("&Cancel", this);
    connect(btnOK, &QPushButton::clicked, this, &TfrmNote::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDescription);
    layout->addWidget(eNoteDescr);
    layout->addWidget(lblNote);
    layout->addWidget(mNote, 1);
    layout->addLayout(buttons);
    setTabOrder(eNoteDescr, mNote);
    setTabOrder(mNote, btnOK);
    setTabOrder(btnOK, btnCancel);
    resize(420, 340);
    // Fixes the dialog at its initial 420 by 340 size.
    setFixedSize(size());
}

void TfrmNote::RefreshForm() {
    eNoteDescr->clear();
    mNote->clear();
}

void TfrmNote::LoadNote(const std::string& description, const std::string& text) {
    eNoteDescr->setText(BytesToQString(description));
    QString plain = BytesToQString(text);
    // Without this, a stored "a\r\nb" would keep its CR, and Text would return "a\r\r\nb".
    plain.replace("\r\n", "\n");
    mNote->setPlainText(plain);
}

std::string TfrmNote::Description() const {
    return QStringToBytes(eNoteDescr->text());
}

std::string TfrmNote::Text() const {
    QString text = mNote->toPlainText();
    text.replace('\n', "\r\n");
    return QStringToBytes(text);
}

void TfrmNote::btnOKClick() {
    if (eNoteDescr->text().isEmpty()) {
        m_prompts.Information("Description can't be blank!");
        eNoteDescr->setFocus();
        return;
    }
    // Measured on the converted bytes, since the limit applies to the stored form.
    if (Description().size() > 255) {
        m_prompts.Information("Description is too long: a note's description holds at most 255 bytes.");
        eNoteDescr->setFocus();
        return;
    }
    accept();
}

void TfrmNote::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Runs after the base showEvent so that each opening starts in the description.
    eNoteDescr->setFocus();
}

}  // namespace vantle
