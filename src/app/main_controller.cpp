/*
 * Implements MainController. The constructor builds the four tables with their captions and wires
 * the mail checker to them, and FormCreate runs the start-up sequence. Each later command changes
 * a table, saves its file at once, and brings the view's buttons and the timed events back in
 * step. Reminder and account files are named inside the data folder. Notes go through the notes
 * module together with the damaged-file flag.
 */
#include "app/main_controller.h"

#include <utility>

#include "accounts/account_table.h"
#include "app/data_folder.h"
#include "app/error_report.h"
#include "app/notes.h"
#include "app/online_monitor.h"
#include "app/prompts.h"
#include "reminders/init_reminders.h"

namespace vantle {
namespace {

// Turns a list of captions into table columns in the order given, each with its flag set to true.
std::vector<TableColumn> Captions(std::initializer_list<const char*> names) {
    std::vector<TableColumn> columns;
    for (const char* name : names) {
        columns.push_back({name, true});
    }
    return columns;
}

}  // namespace

// The tables, settings and POPClient are declared before Mail, so they are already built when Mail
// is given references to them.
MainController::MainController(MainView& view, MailCheckView& mailView, Prompts& prompts,
                               SettingsStore& store, const OnlineMonitor& monitor, const Clock& clock,
                               EventPump& pump, std::string dataFolder)
    : tlEmail(Captions({"From", "Subject", "Received", "Account"})),
      tlEvents(Captions({"Description", "Memo", "Sound Alert", "Frequency", "Date", "Time", "Day of Week",
                         "Day of Month", "", ""})),
      tlNotes(Captions({"Notes"})),
      tlAccs(Captions({"Account", "Server", "Username", "Password", "Port", "Active", "", "", "", ""})),
      TimedEvents(clock, prompts),
      POPClient(pump),
      Mail(tlEmail, tlAccs, monitor, POPClient, settings, mailView),
      m_view(view),
      m_prompts(prompts),
      m_store(store),
      m_monitor(monitor),
      m_clock(clock),
      m_dataFolder(std::move(dataFolder)) {}

MainController::~MainController() = default;

void MainController::CheckMail() {
    Mail.CheckMail();
}

std::string MainController::ReminderFile() const {
    return JoinPath(m_dataFolder, "reminder.dat");
}

std::string MainController::AccountFile() const {
    return JoinPath(m_dataFolder, "accounts.dat");
}

void MainController::FormCreate() {
    Guarded(m_prompts, [this] {
        m_view.SetTrayImage(0);
        // Hides every reminder column except 0 and 3, which leaves Description and Frequency in
        // view.
        for (int c : {1, 2, 4, 5, 6, 7, 8, 9}) {
            tlEvents.SetColumnVisible(c, false);
        }
        // Settings are loaded before the start page is chosen, since StartupFolder and every later
        // step read them.
        LoadFromRegistry(m_store, settings);
        Mail.PrevMailCount = 0;
        switch (settings.StartupFolder) {
            case 0:
                m_view.ShowStartPage(Page::Email);
                break;
            case 1:
                m_view.ShowStartPage(Page::Events);
                break;
            case 2:
                m_view.ShowStartPage(Page::Notes);
                break;
            default:
                break;  // the window keeps its initial page
        }
        CheckConnection();
        LoadReminders();
        // A damaged notes.dat is reported on its own and stops nothing else.
        m_notesDamaged = !Guarded(m_prompts, [this] { LoadNotes(tlNotes, m_dataFolder); });
        CheckButtons();
        LoadAccs(tlAccs, m_dataFolder);
        if (settings.CheckOnStartup) {
            CheckMail();
        }
        m_view.ApplyStayOnTop(settings.StayOnTop);
        m_view.ArmMailTimer(MailTimerPeriod(settings.Interval));
        // The timed events are built last, from the reminders loaded above.
        InitReminders();
    });
}

void MainController::CheckButtons() {
    m_view.SetEventButtonsEnabled(tlEvents.Count() > 0);
    m_view.SetNoteButtonsEnabled(tlNotes.Count() > 0);
}

void MainController::CheckConnection() {
    if (m_monitor.Online()) {
        m_view.SetStatusLine("Status: Online, IP: " + m_monitor.IP(), kOnlineColour);
    } else {
        m_view.SetStatusLine("Status: Offline", kOfflineColour);
    }
}

void MainController::LoadReminders() {
    // With no reminder.dat the table keeps whatever rows it already had.
    if (FileExists(ReminderFile())) {
        tlEvents.LoadFromFile(ReminderFile());
    }
}

void MainController::InitReminders() {
    vantle::InitReminders(tlEvents, TimedEvents, m_clock, m_prompts);
}

void MainController::DeleteEvent() {
    tlEvents.DeleteRow(tlEvents.FocusedRow());
    // The file is rewritten before the rebuild, so the timed events match both the table and the
    // disk.
    tlEvents.SaveToFile(ReminderFile());
    CheckButtons();
    InitReminders();
}

std::string MainController::NotesFile() const {
    return vantle::NotesFile(m_dataFolder);
}

void MainController::AddNote(const std::string& description, const std::string& text) {
    RecordRow* row = tlNotes.AddRow();
    SetNote(*row, description, text);
    tlNotes.SetFocusedRow(row);
    tlNotes.MakeVisible(row);
    // If SaveNotes throws, the flag below stays set, so the next save still keeps the damaged file
    // aside. After a good save, notes.dat holds every note and there is nothing left to keep.
    SaveNotes(tlNotes, m_dataFolder, m_notesDamaged);
    m_notesDamaged = false;
    CheckButtons();
}

void MainController::UpdateNote(RecordRow* row, const std::string& description, const std::string& text) {
    // The row pointer was taken before the dialog opened; a negative index means the row is no
    // longer in the table.
    if (tlNotes.RowIndex(row) < 0) {
        return;  // the note is gone
    }
    SetNote(*row, description, text);
    tlNotes.SetValue(row, note::kDescription, description);  // through the table, so the list redraws
    SaveNotes(tlNotes, m_dataFolder, m_notesDamaged);
    m_notesDamaged = false;
}

void MainController::DeleteNote() {
    RecordRow* row = tlNotes.FocusedRow();
    if (row == nullptr) {
        return;
    }
    tlNotes.DeleteRow(row);
    SaveNotes(tlNotes, m_dataFolder, m_notesDamaged);
    m_notesDamaged = false;
    CheckButtons();
}

void MainController::RemindersAdded() {
    LoadReminders();
    CheckButtons();
    InitReminders();
}

}  // namespace vantle
