/*
 * Implements TfrmMain, the frameless main window that is both the controller's view and the owner
 * of every dialog. The constructor builds the header, pages, footer and tray, and connects each
 * button, menu entry and timer through Command, so errors are reported instead of thrown; it then
 * runs the controller's start-up. Three timers drive the program: the mail timer armed by the
 * controller, a quarter-second timer on which the timed-events engine checks reminders, and a
 * one-second tray animation. Dialogs are created lazily by CreateForms, and closing the window
 * stops the timers and requests exit once.
 */
#include "app/ui/frm_main.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#include "accounts/ui/frm_account_wizard.h"
#include "accounts/ui/frm_edit_account.h"
#include "accounts/ui/frm_options.h"
#include "app/data_folder.h"
#include "app/error_report.h"
#include "app/notes.h"
#include "app/ui/artwork.h"
#include "app/ui/frm_note.h"
#include "app/ui/online_monitor_widget.h"
#include "app/ui/record_table_model.h"
#include "app/ui/text_codec.h"
#include "app/ui/wave_player.h"
#include "mail/ui/frm_mail_notify.h"
#include "reminders/reminder_row.h"
#include "reminders/ui/frm_edit_reminder.h"
#include "reminders/ui/frm_reminder_wizard.h"

namespace vantle {
namespace {

// This is the y position of the footer's divider line; the pages end above it and the footer's
// label and buttons sit just below.
constexpr int kFooterTop = 304;

const char* kStyle = R"(
QToolButton#section {
    color: white; background: transparent; border: 1px solid transparent; border-radius: 5px;
    padding: 3px 10px; font-weight: bold;
}
QToolButton#section:hover { background: rgba(255,255,255,30); }
QToolButton#section:checked { background: rgba(255,255,255,56); border-color: rgba(255,255,255,90); }
QToolButton#caption { background: transparent; border: none; border-radius: 4px; }
QToolButton#caption:hover { background: rgba(255,255,255,40); }
QToolButton#footer { border: 1px solid #b9cacc; border-radius: 4px; background: #ffffff; padding: 2px 8px 2px 6px; }
QToolButton#footer:hover, QStackedWidget QPushButton:hover { background: #e8f4f3; }
QToolButton:focus, QStackedWidget QPushButton:focus { border: 1px solid #1f8a8a; }
QToolButton#section:focus { border: 1px solid rgba(255,255,255,160); }
QStackedWidget QPushButton {
    border: 1px solid #b9cacc; border-radius: 4px; background: #ffffff; padding: 4px 10px; color: #123a4f;
}
QStackedWidget QPushButton:disabled { color: #9aa9ab; background: #f4f7f7; }
QTreeView:focus { border: 1px solid #1f8a8a; }
QTreeView { background: white; border: 1px solid #b9cacc; border-radius: 3px; }
)";

}  // namespace

TfrmMain::TfrmMain(MainDeps deps, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_deps(std::move(deps)) {
    setObjectName("frmMain");
    setWindowTitle("Vantle");
    setWindowIcon(artwork::AppIcon());
    setFixedSize(kClientWidth, kClientHeight);
    setStyleSheet(kStyle);

    // The monitor is created first, since the controller is given its core.
    OnlineMonitor = new TOnlineMonitor(this, m_deps.prompts, m_deps.addresses);
    // An injected clock or pump is used when one is given; otherwise the window's own system clock
    // and Qt pump.
    const Clock& clock = m_deps.clock != nullptr ? *m_deps.clock : m_systemClock;
    EventPump& pump = m_deps.pump != nullptr ? *m_deps.pump : m_qtPump;
    m_controller = std::make_unique<MainController>(*this, *this, m_deps.prompts, m_deps.settings,
                                                    OnlineMonitor->Core(), clock, pump, m_deps.dataFolder);
    // The widgets are built after the controller because the lists show its tables, and before
    // FormCreate, which sets the status line, buttons and start page through them.
    BuildHeader();
    BuildPages();
    BuildFooter();
    BuildTray();
    OnlineMonitor->SetDragControl(Header);
    // Keyboard order: sections, the page's list and its buttons, then the footer; minimize last,
    // so a blind Tab and Space never hides the window first.
    QWidget* order[] = {btnEmail,   btnEvents,   btnNotes,      tlEmail,       tlEvents,   btnAddEvent,
                        btnEditEvent, btnDeleteEvent, tlNotes, btnAddNote,    btnEditNote, btnDeleteNote,
                        btnOptions, btnExit,     btnMinimize};
    // Chains each widget to the next, so Tab moves through the array in order.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        setTabOrder(order[i], order[i + 1]);
    }
    connect(OnlineMonitor, &TOnlineMonitor::Changed, this, [this] { OnlineMonitorChanged(); });

    Timer = new QTimer(this);
    Timer->setTimerType(Qt::CoarseTimer);
    // This is the mail timer; the controller sets its period in FormCreate through ArmMailTimer.
    connect(Timer, &QTimer::timeout, this, [this] { Command([this] { TimerTimer(); }); });
    // The engine catches up on every second since its last check, so the tick only sets how
    // soon after its second a reminder shows; a quarter second keeps that unnoticeable.
    EventsTimer = new QTimer(this);
    EventsTimer->setTimerType(Qt::PreciseTimer);
    EventsTimer->setInterval(250);
    connect(EventsTimer, &QTimer::timeout, this,
            [this] { Command([this] { m_controller->TimedEvents.CheckEvents(); }); });
    // The hook is set before the engine's timer is switched on, so that first switch already
    // starts EventsTimer.
    m_controller->TimedEvents.OnTimerEnabledChanged = [this](bool on) {
        if (on) {
            EventsTimer->start();
        } else {
            EventsTimer->stop();
        }
    };
    m_controller->TimedEvents.SetTimerEnabled(true);
    m_reminderSound =
        std::make_unique<TWavePlayer>(m_deps.sound != nullptr ? *m_deps.sound : ProcessSoundOutput());
    // Only reminders whose SoundAlert equals reminder::kTrue play the sound.
    m_controller->TimedEvents.OnFiring = [this](const ThvEvent& event) {
        if (event.SoundAlert == reminder::kTrue) {
            PlayReminderSound();
        }
    };

    m_trayAnimation.setInterval(1000);
    // Each second shows the next tray image. SetTrayImage wraps 3 + 1 back to 0, so the loop
    // passes through the resting image too.
    connect(&m_trayAnimation, &QTimer::timeout, this, [this] { SetTrayImage(m_trayImage + 1); });

    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Centres the window on the primary screen's available area.
        move(screen->availableGeometry().center() - rect().center());
    }
    // Runs after the set-up it relies on: the timers exist for ArmMailTimer, and the reminder
    // hooks are in place when InitReminders rebuilds the timed events.
    m_controller->FormCreate();

    SoundOutput& sound = m_deps.sound != nullptr ? *m_deps.sound : ProcessSoundOutput();
    frmMailNotify = new TfrmMailNotify(
        [this] { return AlertSoundFile(m_controller->DataFolder(), m_deps.programFolder); }, sound);
    // At start the monitor has not polled yet, so the start-up check runs once the computer is
    // first seen online.
    m_startupCheckPending = m_controller->settings.CheckOnStartup && !OnlineMonitor->Online();
}

// Qt deletes child widgets in the QWidget destructor, which runs only after members such as
// m_controller are destroyed. Deleting these here ends them while the controller still exists.
TfrmMain::~TfrmMain() {
    if (RzTrayIcon != nullptr) {
        RzTrayIcon->hide();
    }
    // The dialogs look at the controller's tables too.
    delete frmMailNotify;
    delete frmOptions;
    delete frmEditAccount;
    delete frmAccountWizard;
    delete frmEditReminder;
    delete frmNote;
    delete frmReminderWizard;
    // The lists look at the controller's tables: they go before the controller does.
    delete Notebook1;
}

void TfrmMain::BuildHeader() {
    Header = new QWidget(this);
    Header->setObjectName("Header");
    Header->setGeometry(0, 0, kClientWidth, kHeaderHeight);
    Header->setAccessibleName("Vantle header");

    // The exclusive group keeps one section button checked at a time.
    auto* group = new QButtonGroup(this);
    group->setExclusive(true);
    auto section = [&](const char* name, const char* text, int x) {
        auto* button = new QToolButton(Header);
        button->setObjectName("section");
        button->setText(text);
        button->setAccessibleName(QString(name));
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        // Each section button is 78 px wide, and their x positions step by 82.
        button->setGeometry(x, 11, 78, 28);
        group->addButton(button);
        return button;
    };
    // The & marks the mnemonic letter: Alt+E, Alt+V and Alt+N.
    btnEmail = section("Email", "&Email", 196);
    btnEvents = section("Events", "E&vents", 278);
    btnNotes = section("Notes", "&Notes", 360);
    btnEmail->setChecked(true);
    connect(btnEmail, &QToolButton::clicked, this, [this] { Command([this] { btnEmailClick(); }); });
    connect(btnEvents, &QToolButton::clicked, this, [this] { Command([this] { btnEventsClick(); }); });
    connect(btnNotes, &QToolButton::clicked, this, [this] { Command([this] { btnNotesClick(); }); });

    btnHelp = new QToolButton(Header);
    btnHelp->setObjectName("caption");
    // btnHelp is created but never shown.
    btnHelp->setVisible(false);

    btnMinimize = new QToolButton(Header);
    btnMinimize->setObjectName("caption");
    btnMinimize->setIcon(artwork::MinimizeIcon());
    btnMinimize->setIconSize(QSize(18, 18));
    btnMinimize->setToolTip("Minimize to tray");
    btnMinimize->setAccessibleName("Minimize to tray");
    btnMinimize->setGeometry(kClientWidth - 34, 10, 26, 26);
    connect(btnMinimize, &QToolButton::clicked, this, [this] { Command([this] { btnMinimizeClick(); }); });
}

void TfrmMain::BuildPages() {
    Notebook1 = new QStackedWidget(this);
    // The stack sits 8 px in from the sides and below the header, and ends 6 px above the footer
    // line.
    Notebook1->setGeometry(8, kHeaderHeight + 8, kClientWidth - 16, kFooterTop - kHeaderHeight - 14);

    // Each list page is a QWidget with a vertical layout holding a RecordListView over the given
    // table. The page is added to the stack and returned together with its list.
    auto listPage = [this](RecordTable& table, const char* name) {
        auto* page = new QWidget(Notebook1);
        page->setObjectName(name);
        auto* layout = new QVBoxLayout(page);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(6);
        auto* list = new RecordListView(table, page);
        list->setAccessibleName(QString(name) + " list");
        layout->addWidget(list, 1);
        Notebook1->addWidget(page);
        return std::make_pair(page, list);
    };
    // Fills each button slot from the caption at the same position, so there must be at least as
    // many captions as buttons. The accessible name is the caption without its &.
    auto buttonRow = [](QWidget* page, std::initializer_list<QPushButton**> buttons,
                        std::initializer_list<const char*> captions) {
        auto* row = new QHBoxLayout;
        auto caption = captions.begin();
        for (QPushButton** button : buttons) {
            *button = new QPushButton(*caption++, page);
            (*button)->setAccessibleName((*button)->text().remove('&'));
            row->addWidget(*button);
        }
        row->addStretch(1);
        // The cast relies on the page's layout being the QVBoxLayout that listPage gave it.
        static_cast<QVBoxLayout*>(page->layout())->addLayout(row);
    };

    std::tie(pageEmail, tlEmail) = listPage(m_controller->tlEmail, "Email");
    tlEmail->header()->setMinimumSectionSize(40);
    // Three columns leave the stretched Account column its 100 px, so no scroll bar is needed.
    tlEmail->header()->resizeSection(0, 98);
    tlEmail->header()->resizeSection(1, 132);
    tlEmail->header()->resizeSection(2, 125);  // "YYYY-MM-DD HH:MM:SS" whole

    std::tie(pageEvents, tlEvents) = listPage(m_controller->tlEvents, "Events");
    buttonRow(pageEvents, {&btnAddEvent, &btnEditEvent, &btnDeleteEvent},
              {"Add Reminder", "Edit Reminder", "Delete Reminder"});
    tlEvents->header()->resizeSection(0, 300);
    connect(btnAddEvent, &QPushButton::clicked, this, [this] { Command([this] { btnAddEventClick(); }); });
    connect(btnEditEvent, &QPushButton::clicked, this, [this] { Command([this] { btnEditEventClick(); }); });
    connect(btnDeleteEvent, &QPushButton::clicked, this,
            [this] { Command([this] { btnDeleteEventClick(); }); });

    std::tie(pageNotes, tlNotes) = listPage(m_controller->tlNotes, "Notes");
    // The notes list shows one column, stretched to the full width.
    tlNotes->header()->setSectionResizeMode(QHeaderView::Stretch);
    buttonRow(pageNotes, {&btnAddNote, &btnEditNote, &btnDeleteNote},
              {"&Add Note", "Edit Note", "Delete Note"});
    connect(btnAddNote, &QPushButton::clicked, this, [this] { Command([this] { AddNoteClick(); }); });
    connect(btnEditNote, &QPushButton::clicked, this, [this] { Command([this] { btnEditNoteClick(); }); });
    connect(btnDeleteNote, &QPushButton::clicked, this,
            [this] { Command([this] { btnDeleteNoteClick(); }); });

    // Never shown: the account table lives here as the program's in-memory account list.
    std::tie(pageSpecial, tlAccs) = listPage(m_controller->tlAccs, "Special");
    // PortThroughLabel passes its text through this label on the hidden page.
    lblY = new QLabel(pageSpecial);
    pageSpecial->layout()->addWidget(lblY);

    Notebook1->setCurrentWidget(pageEmail);
}

void TfrmMain::BuildFooter() {
    Label1 = new QLabel("Status: Offline", this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(12, kFooterTop + 6, 270, 24);
    // This call also sets the grey offline colour from the start.
    SetStatusLine("Status: Offline", kOfflineColour);

    auto footerButton = [this](const char* text, const QIcon& icon, int x) {
        auto* button = new QToolButton(this);
        button->setObjectName("footer");
        button->setText(text);
        button->setIcon(icon);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAccessibleName(QString(text).remove('&'));
        button->setGeometry(x, kFooterTop + 5, 86, 27);
        return button;
    };
    btnOptions = footerButton("&Options", artwork::OptionsIcon(), kClientWidth - 190);
    btnExit = footerButton("E&xit", artwork::ExitIcon(), kClientWidth - 96);
    connect(btnExit, &QToolButton::clicked, this, [this] { Command([this] { btnExitClick(); }); });
    connect(btnOptions, &QToolButton::clicked, this, [this] { Command([this] { btnOptionsClick(); }); });

    Advert = new BannerPanel(this);
    // The banner is centred horizontally, 64 px above the bottom edge.
    Advert->move((kClientWidth - 468) / 2, kClientHeight - 64);
}

void TfrmMain::BuildTray() {
    TrayPopup = new QMenu(this);
    OpenVantle2 = TrayPopup->addAction("Open Vantle");
    TrayPopup->setDefaultAction(OpenVantle2);
    TrayPopup->addSeparator();
    Checkmail2 = TrayPopup->addAction("Check mail");
    AddReminder2 = TrayPopup->addAction("Add Reminder");
    TrayPopup->addSeparator();
    Exit2 = TrayPopup->addAction("Exit");
    connect(OpenVantle2, &QAction::triggered, this, [this] { Command([this] { OpenVantle2Click(); }); });
    connect(Checkmail2, &QAction::triggered, this, [this] { Command([this] { Checkmail2Click(); }); });
    connect(AddReminder2, &QAction::triggered, this, [this] { Command([this] { AddReminder2Click(); }); });
    connect(Exit2, &QAction::triggered, this, [this] { Command([this] { Exit2Click(); }); });

    RzTrayIcon = new QSystemTrayIcon(this);
    RzTrayIcon->setToolTip("Vantle");
    RzTrayIcon->setContextMenu(TrayPopup);
    // A single or double click restores the window; other activations, such as the context click,
    // are left to the menu.
    connect(RzTrayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick) {
            Command([this] { RestoreFromTray(); });
        }
    });
    SetTrayImage(0);
    // Without a system tray the icon stays hidden, and MinimizeToTray falls back to an ordinary
    // minimize.
    if (m_deps.trayAvailable) {
        RzTrayIcon->show();
    }
}

// Every signal handler passes through here, so an exception is reported and never reaches Qt's
// event loop.
void TfrmMain::Command(const std::function<void()>& handler) {
    Guarded(m_deps.prompts, handler);
}

void TfrmMain::btnEmailClick() {
    // Only a checked button switches the page.
    if (btnEmail->isChecked()) {
        Notebook1->setCurrentWidget(pageEmail);
    }
}

void TfrmMain::btnEventsClick() {
    if (btnEvents->isChecked()) {
        Notebook1->setCurrentWidget(pageEvents);
    }
}

void TfrmMain::btnNotesClick() {
    if (btnNotes->isChecked()) {
        Notebook1->setCurrentWidget(pageNotes);
    }
}

void TfrmMain::btnAddEventClick() {
    CreateForms();
    frmReminderWizard->Execute();
    // Runs whatever the wizard's outcome, reloading the reminders from reminder.dat.
    m_controller->RemindersAdded();
}

void TfrmMain::AddReminder2Click() {
    CreateForms();
    // The window is brought back from the tray before the wizard opens.
    RestoreFromTray();
    btnAddEventClick();
}

void TfrmMain::btnEditEventClick() {
    CreateForms();
    // Clearing the result first means an earlier run's result is not read as this one's.
    frmEditReminder->setResult(0);
    frmEditReminder->RefreshForm();
    if (!LoadForEdit(*frmEditReminder, m_controller->tlEvents, m_deps.prompts)) {
        return;  // nothing selected, or a row whose time or date cannot be read (already reported)
    }
    frmEditReminder->ValidateEntries();
    frmEditReminder->Execute();
    // The timed events are rebuilt after the dialog closes, so an edited reminder takes effect.
    m_controller->InitReminders();
}

void TfrmMain::btnDeleteEventClick() {
    m_controller->DeleteEvent();
}

void TfrmMain::AddNoteClick() {
    CreateForms();
    frmNote->RefreshForm();
    if (frmNote->Execute() == QDialog::Accepted) {
        m_controller->AddNote(frmNote->Description(), frmNote->Text());
    }
}

void TfrmMain::btnOptionsClick() {
    CreateForms();
    frmOptions->setResult(0);
    frmOptions->Execute();
}

void TfrmMain::btnEditNoteClick() {
    CreateForms();
    RecordRow* row = m_controller->tlNotes.FocusedRow();
    if (row == nullptr) {
        return;
    }
    frmNote->LoadNote(row->Value(note::kDescription), NoteText(*row));
    if (frmNote->Execute() == QDialog::Accepted) {
        // The row was taken before the dialog ran; UpdateNote checks that it is still in the
        // table.
        m_controller->UpdateNote(row, frmNote->Description(), frmNote->Text());
    }
}

void TfrmMain::btnDeleteNoteClick() {
    m_controller->DeleteNote();
}

void TfrmMain::PlayReminderSound() {
    // The sound file is looked up at each play, so a newly added alert.wav is used at once.
    m_reminderSound->SetFileName(AlertSoundFile(m_controller->DataFolder(), m_deps.programFolder));
    m_reminderSound->Play();  // no sound file or no audio device: the box alone still tells
}

void TfrmMain::btnMinimizeClick() {
    MinimizeToTray();
}

void TfrmMain::btnExitClick() {
    close();
}

void TfrmMain::Exit2Click() {
    close();
}

void TfrmMain::OpenVantle2Click() {
    RestoreFromTray();
}

void TfrmMain::OnlineMonitorChanged() {
    m_controller->CheckConnection();
    // The start-up check deferred by the constructor runs at the first change to online, and only
    // once.
    if (m_startupCheckPending && OnlineMonitor->Online()) {
        m_startupCheckPending = false;
        CheckMail();
    }
}

void TfrmMain::Checkmail2Click() {
    CheckMail();
}

void TfrmMain::TimerTimer() {
    CheckMail();
}

void TfrmMain::CheckMail() {
    m_controller->CheckMail();
}

void TfrmMain::ShowMailNotify() {
    frmMailNotify->ShowModal();
}

std::string TfrmMain::PortThroughLabel(const std::string& text) {
    // Returns the text as it reads back from the label, after the conversion to QString and back
    // to bytes.
    lblY->setText(BytesToQString(text));
    return QStringToBytes(lblY->text());
}

void TfrmMain::ScheduleFollowUpCheck() {
    // A zero-delay single shot runs the check after the current event has finished, still through
    // Command.
    QTimer::singleShot(0, this, [this] { Command([this] { CheckMail(); }); });
}

void TfrmMain::MinimizeToTray() {
    if (!m_deps.trayAvailable) {
        showMinimized();  // with no tray to come back from, minimize as any window does
        return;
    }
    hide();
}

void TfrmMain::RestoreFromTray() {
    // Clearing the minimized bit first makes show bring back a normal window rather than an icon.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    if (auto* list = Notebook1->currentWidget()->findChild<RecordListView*>()) {
        list->setFocus();  // the keyboard starts on the page's list
    }
    // The dialogs are created here if they do not exist yet, so tray commands find them ready.
    CreateForms();
    // Restoring ends the new-mail animation and puts the resting image back.
    m_trayAnimation.stop();
    SetTrayImage(0);
}

void TfrmMain::CreateForms() {
    // Creates every dialog on first use only; later calls return at once.
    if (m_formsCreated) {
        return;
    }
    auto reminderFile = [this] { return m_controller->ReminderFile(); };
    const Clock& clock = m_deps.clock != nullptr ? *m_deps.clock : m_systemClock;
    frmEditAccount = new TfrmEditAccount(m_deps.prompts, this);
    frmEditReminder = new TfrmEditReminder(m_controller->tlEvents, m_deps.prompts, reminderFile, this);
    frmOptions = new TfrmOptions(*m_controller, *this, m_deps.settings, m_deps.prompts, this);
    frmNote = new TfrmNote(m_deps.prompts, this);
    frmReminderWizard = new TfrmReminderWizard(m_deps.prompts, clock, reminderFile, this);
    frmAccountWizard = new TfrmAccountWizard(m_deps.prompts, this);
    // The options dialog is given the account dialogs once all of them exist.
    frmOptions->UseAccountDialogs(*frmEditAccount, *frmAccountWizard);
    m_formsCreated = true;
}

void TfrmMain::StartTrayAnimation() {
    // QTimer::start would restart a running timer, so this check keeps repeated calls from
    // resetting the animation's phase.
    if (!m_trayAnimation.isActive()) {
        m_trayAnimation.start();
    }
}

void TfrmMain::SetTrayImage(int index) {
    // An index of 4 wraps back to 0, which closes the animation loop.
    m_trayImage = index % artwork::kTrayImageCount;
    if (RzTrayIcon != nullptr) {
        RzTrayIcon->setIcon(artwork::TrayImage(m_trayImage));
    }
}

void TfrmMain::ShowStartPage(Page page) {
    switch (page) {
        case Page::Email:
            btnEmail->setChecked(true);
            Notebook1->setCurrentWidget(pageEmail);
            break;
        case Page::Events:
            btnEvents->setChecked(true);
            Notebook1->setCurrentWidget(pageEvents);
            break;
        case Page::Notes:
            btnNotes->setChecked(true);
            Notebook1->setCurrentWidget(pageNotes);
            break;
        case Page::Special:
            // The hidden page has no section button, so whichever button was checked stays
            // checked.
            Notebook1->setCurrentWidget(pageSpecial);
            break;
    }
}

void TfrmMain::SetStatusLine(const std::string& text, Rgb colour) {
    Label1->setText(BytesToQString(text));
    QPalette palette = Label1->palette();
    // The colour is set on the label's palette in its WindowText role.
    palette.setColor(QPalette::WindowText, QColor(colour.r, colour.g, colour.b));
    Label1->setPalette(palette);
}

void TfrmMain::SetEventButtonsEnabled(bool enabled) {
    btnEditEvent->setEnabled(enabled);
    btnDeleteEvent->setEnabled(enabled);
}

void TfrmMain::SetNoteButtonsEnabled(bool enabled) {
    btnEditNote->setEnabled(enabled);
    btnDeleteNote->setEnabled(enabled);
}

void TfrmMain::ApplyStayOnTop(bool onTop) {
    OnlineMonitor->SetStayOnTop(onTop);
}

void TfrmMain::ArmMailTimer(int32_t periodMs) {
    // The period is kept even when it is 0 or less and the timer stops.
    m_mailTimerPeriod = periodMs;
    if (periodMs > 0) {
        Timer->start(periodMs);
    } else {
        Timer->stop();  // a period of 0 never fires
    }
}

void TfrmMain::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // PaintMainWindow paints the whole window, and the child widgets draw over it.
    artwork::PaintMainWindow(painter, rect(), kHeaderHeight, kFooterTop);
}

void TfrmMain::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The hide is deferred until the state change has been handled.
    if (event->type() == QEvent::WindowStateChange && isMinimized() && m_deps.trayAvailable) {
        // Minimized by other means (a window manager's button or shortcut): go to the tray.
        QTimer::singleShot(0, this, [this] { MinimizeToTray(); });
    }
}

void TfrmMain::closeEvent(QCloseEvent* event) {
    // Closing the main window ends the program at once, from either state.
    event->accept();
    // m_exiting makes a second close event accept without repeating the shutdown or emitting
    // ExitRequested again.
    if (!m_exiting) {
        m_exiting = true;
        // A mail check waiting on a server would hold the exit up to its time-out: end it now.
        if (m_controller->Mail.Running()) {
            m_controller->POPClient.Cancel();
        }
        // All three timers stop, so no mail check, reminder or animation step runs during exit.
        Timer->stop();
        EventsTimer->stop();
        m_trayAnimation.stop();
        if (RzTrayIcon != nullptr) {
            RzTrayIcon->hide();
        }
        emit ExitRequested();
    }
}

}  // namespace vantle
