/*
 * Builds the new-mail alert dialog in code: a tray icon, a message in bold at twice the normal
 * point size, and a centred OK button that accepts the dialog. On each show that the program asks
 * for, rather than the window system, the dialog fetches the sound file name afresh and plays it
 * through the TWavePlayer it owns.
 */
#include "mail/ui/frm_mail_notify.h"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "app/ui/artwork.h"
#include "app/ui/wave_player.h"

namespace vantle {

TfrmMailNotify::TfrmMailNotify(std::function<std::string()> soundFile, SoundOutput& sound, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_soundFile(std::move(soundFile)),
      m_player(std::make_unique<TWavePlayer>(sound)) {
    setObjectName("frmMailNotify");
    setWindowTitle("  Vantle - New Mail Alert");
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setPixmap(artwork::TrayImage(3).pixmap(48, 48));
    lblMessage = new QLabel("You've got mail!", this);
    QFont big = lblMessage->font();
    big.setPointSize(big.pointSize() * 2);
    big.setBold(true);
    lblMessage->setFont(big);
    btnOK = new QPushButton("&OK", this);
    btnOK->setDefault(true);
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addSpacing(12);
    top->addWidget(lblMessage, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    // The dialog is fixed at the layout's natural size, but never smaller than 320 by 140.
    setFixedSize(sizeHint().expandedTo(QSize(320, 140)));
}

TfrmMailNotify::~TfrmMailNotify() = default;

int TfrmMailNotify::ShowModal() {
    if (isVisible()) {
        throw std::runtime_error("Cannot make a visible window modal");
    }
    // exec blocks in a local event loop and returns QDialog::Accepted once OK is pressed.
    return exec();
}

void TfrmMailNotify::FormShow() {
    m_player->SetFileName(m_soundFile());
    m_player->Play();  // no file or no audio device: the window alone tells
}

void TfrmMailNotify::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored, so the sound plays only for show or exec calls.
    if (!event->spontaneous()) {
        FormShow();
    }
}

}  // namespace vantle
