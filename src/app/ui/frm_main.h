#pragma once

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QToolButton>
#include <QWidget>
#include <memory>
#include <string>

#include "app/main_controller.h"
#include "app/ui/qt_event_pump.h"
#include "mail/check_mail.h"

namespace vantle {

class AddressSource;
class BannerPanel;
class Prompts;
class RecordListView;
class SettingsStore;
class SoundOutput;
class TOnlineMonitor;
class TWavePlayer;
class TfrmAccountWizard;
class TfrmEditAccount;
class TfrmEditReminder;
class TfrmMailNotify;
class TfrmOptions;
class TfrmNote;
class TfrmReminderWizard;

// What the main window is built from; tests hand in fakes.
struct MainDeps {
    MainDeps(Prompts& prompts, SettingsStore& settings, std::string dataFolder)
        : prompts(prompts), settings(settings), dataFolder(std::move(dataFolder)) {}

    Prompts& prompts;
    SettingsStore& settings;
    std::string dataFolder;
    AddressSource* addresses = nullptr;  // null: the system's own addresses
    const Clock* clock = nullptr;        // null: the system clock
    SoundOutput* sound = nullptr;        // null: the process's sound output
    EventPump* pump = nullptr;           // null: the Qt event loop
    std::string programFolder;           // where a shipped alert.wav is looked for
    bool trayAvailable = true;           // false: no tray host, the window is the program's face
};

// The borderless main window: a view over MainController, the tray icon and its menu.
class TfrmMain : public QWidget, public MainView, public MailCheckView {
    Q_OBJECT
public:
    static constexpr int kClientWidth = 476;
    static constexpr int kClientHeight = 406;
    static constexpr int kHeaderHeight = 50;

    explicit TfrmMain(MainDeps deps, QWidget* parent = nullptr);
    ~TfrmMain() override;

    MainController& Controller() { return *m_controller; }
    bool TrayAvailable() const { return m_deps.trayAvailable; }

    // Commands.
    void btnEmailClick();
    void btnEventsClick();
    void btnNotesClick();
    void btnAddEventClick();
    void btnEditEventClick();
    void btnDeleteEventClick();
    void AddReminder2Click();
    void AddNoteClick();
    void btnOptionsClick();
    void btnEditNoteClick();
    void btnDeleteNoteClick();
    void btnMinimizeClick();
    void btnExitClick();
    void OpenVantle2Click();
    void Exit2Click();
    void OnlineMonitorChanged();
    void Checkmail2Click();
    void TimerTimer();
    void CheckMail();

    void MinimizeToTray();
    void RestoreFromTray();
    void CreateForms();
    bool FormsCreated() const { return m_formsCreated; }

    // Tray icon animation: steps through the tray images every 1000 ms until a restore
    // (StartTrayAnimation, below).
    bool TrayAnimating() const { return m_trayAnimation.isActive(); }
    int TrayImageIndex() const { return m_trayImage; }
    int32_t MailTimerPeriodMs() const { return m_mailTimerPeriod; }

    // MainView.
    void SetTrayImage(int index) override;
    void ShowStartPage(Page page) override;
    void SetStatusLine(const std::string& text, Rgb colour) override;
    void SetEventButtonsEnabled(bool enabled) override;
    void SetNoteButtonsEnabled(bool enabled) override;
    void ApplyStayOnTop(bool onTop) override;
    void ArmMailTimer(int32_t periodMs) override;

    // MailCheckView.
    void StartTrayAnimation() override;
    void ShowMailNotify() override;
    std::string PortThroughLabel(const std::string& text) override;
    void ScheduleFollowUpCheck() override;

    // Controls, named as the program's commands speak of them.
    QWidget* Header = nullptr;
    QLabel* Label1 = nullptr;
    QStackedWidget* Notebook1 = nullptr;
    QWidget* pageEmail = nullptr;
    QWidget* pageEvents = nullptr;
    QWidget* pageNotes = nullptr;
    QWidget* pageSpecial = nullptr;
    QToolButton* btnEmail = nullptr;
    QToolButton* btnEvents = nullptr;
    QToolButton* btnNotes = nullptr;
    RecordListView* tlEmail = nullptr;
    RecordListView* tlEvents = nullptr;
    RecordListView* tlNotes = nullptr;
    RecordListView* tlAccs = nullptr;
    QLabel* lblY = nullptr;
    QPushButton* btnAddEvent = nullptr;
    QPushButton* btnEditEvent = nullptr;
    QPushButton* btnDeleteEvent = nullptr;
    QPushButton* btnAddNote = nullptr;
    QPushButton* btnEditNote = nullptr;
    QPushButton* btnDeleteNote = nullptr;
    QToolButton* btnOptions = nullptr;
    QToolButton* btnExit = nullptr;
    QToolButton* btnMinimize = nullptr;
    QToolButton* btnHelp = nullptr;
    BannerPanel* Advert = nullptr;
    TOnlineMonitor* OnlineMonitor = nullptr;
    QSystemTrayIcon* RzTrayIcon = nullptr;
    QMenu* TrayPopup = nullptr;
    QAction* OpenVantle2 = nullptr;
    QAction* Checkmail2 = nullptr;
    QAction* AddReminder2 = nullptr;
    QAction* Exit2 = nullptr;
    QTimer* Timer = nullptr;
    // Drives the timed events; runs while the engine's timer is enabled.
    QTimer* EventsTimer = nullptr;

    // Dialogs, created once by CreateForms.
    TfrmEditAccount* frmEditAccount = nullptr;
    TfrmEditReminder* frmEditReminder = nullptr;
    TfrmOptions* frmOptions = nullptr;
    TfrmNote* frmNote = nullptr;
    TfrmReminderWizard* frmReminderWizard = nullptr;
    TfrmAccountWizard* frmAccountWizard = nullptr;
    // The new-mail alert, created with the window.
    TfrmMailNotify* frmMailNotify = nullptr;

signals:
    // Exit was chosen: the program ends.
    void ExitRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildHeader();
    void BuildPages();
    void BuildFooter();
    void BuildTray();
    void Command(const std::function<void()>& handler);
    void PlayReminderSound();

    MainDeps m_deps;
    SystemClock m_systemClock;
    QtEventPump m_qtPump;
    std::unique_ptr<MainController> m_controller;
    std::unique_ptr<TWavePlayer> m_reminderSound;
    QTimer m_trayAnimation;
    int m_trayImage = 0;
    int32_t m_mailTimerPeriod = 0;
    bool m_formsCreated = false;
    bool m_exiting = false;
    bool m_startupCheckPending = false;  // the start-up check waits for the computer to be online
};

}  // namespace vantle
