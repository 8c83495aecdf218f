#pragma once

#include <cstdint>
#include <string>

#include "accounts/settings.h"
#include "app/clock.h"
#include "app/event_pump.h"
#include "mail/check_mail.h"
#include "mail/pop_client.h"
#include "reminders/timed_events.h"
#include "table/record_table.h"

namespace vantle {

class OnlineMonitor;
class Prompts;

enum class Page { Email = 0, Events = 1, Notes = 2, Special = 3 };

struct Rgb {
    int r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

inline constexpr Rgb kOnlineColour{128, 0, 0};
inline constexpr Rgb kOfflineColour{128, 128, 128};

// What the controller asks of the main window. TfrmMain implements it; tests record it.
class MainView {
public:
    virtual ~MainView() = default;
    virtual void SetTrayImage(int index) = 0;
    // Puts the page's section button down and shows the page.
    virtual void ShowStartPage(Page page) = 0;
    virtual void SetStatusLine(const std::string& text, Rgb colour) = 0;
    virtual void SetEventButtonsEnabled(bool enabled) = 0;
    virtual void SetNoteButtonsEnabled(bool enabled) = 0;
    virtual void ApplyStayOnTop(bool onTop) = 0;
    // Sets the mail timer's period and enables it; a period of 0 or less never fires.
    virtual void ArmMailTimer(int32_t periodMs) = 0;
};

// The program's controller: owns the tables and settings, runs the start-up sequence and the
// commands that do not need a dialog. The main window is a view over it.
class MainController {
public:
    MainController(MainView& view, MailCheckView& mailView, Prompts& prompts, SettingsStore& store,
                   const OnlineMonitor& monitor, const Clock& clock, EventPump& pump, std::string dataFolder);
    ~MainController();

    // The start-up sequence; an error stops it where it happened and is reported.
    void FormCreate();

    void CheckButtons();
    void CheckConnection();
    // Replaces the rows of tlEvents with reminder.dat's when the file exists.
    void LoadReminders();
    // One mail check over the active accounts while online (see MailChecker).
    void CheckMail();

    // Rebuilds the timed events from tlEvents, announcing passed "Once" reminders.
    void InitReminders();
    // Deletes the focused reminder (none: nothing), rewrites reminder.dat, rebuilds.
    void DeleteEvent();
    // After the reminder wizard closed, whatever its outcome: reload, enable, rebuild.
    void RemindersAdded();

    // Notes: each change is saved at once and the note buttons follow.
    void AddNote(const std::string& description, const std::string& text);
    void UpdateNote(RecordRow* row, const std::string& description, const std::string& text);
    void DeleteNote();
    std::string NotesFile() const;

    const std::string& DataFolder() const { return m_dataFolder; }
    std::string ReminderFile() const;
    std::string AccountFile() const;

    RecordTable tlEmail;
    RecordTable tlEvents;
    RecordTable tlNotes;
    RecordTable tlAccs;
    ThvTimedEvents TimedEvents;
    Settings settings;
    TmsPOPClient POPClient;
    MailChecker Mail;  // holds PrevMailCount and MailCount

private:
    MainView& m_view;
    Prompts& m_prompts;
    SettingsStore& m_store;
    const OnlineMonitor& m_monitor;
    const Clock& m_clock;
    std::string m_dataFolder;
    bool m_notesDamaged = false;  // notes.dat could not be read whole: keep it aside before saving
};

}  // namespace vantle
