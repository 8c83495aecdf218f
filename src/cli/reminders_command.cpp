#include "cli/reminders_command.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/data_folder.h"
#include "cli/commands.h"
#include "reminders/date_time_text.h"
#include "reminders/reminder_row.h"
#include "reminders/reminder_schedule.h"
#include "table/record_table.h"
#include "table/table_file.h"

namespace vantle {
namespace {

// Keeps one row on one line with three fields: control bytes (a tab, CR LF) become blanks.
std::string Field(std::string text) {
    for (char& c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            c = ' ';
        }
    }
    return text;
}

}  // namespace

std::optional<LocalDateTime> ParseMoment(std::string_view text) {
    const std::size_t blank = text.find(' ');
    if (blank == std::string_view::npos) {
        return std::nullopt;
    }
    const auto date = ParseDate(text.substr(0, blank));
    const auto time = ParseTime(text.substr(blank + 1));
    if (!date || !time) {
        return std::nullopt;
    }
    return LocalDateTime{date->year, date->month, date->day, time->hour, time->minute, time->second, 0};
}

int RemindersCommand(const std::string& dataDir, const LocalDateTime& now, std::ostream& out,
                     std::ostream& err) {
    std::error_code ec;
    if (!std::filesystem::is_directory(dataDir, ec)) {
        err << "vantlectl: no such folder " << dataDir << '\n';
        return kExitFailure;
    }
    const std::string path = JoinPath(dataDir, "reminder.dat");
    RecordTable table;
    std::string loadError;
    if (FileExists(path)) {
        try {
            table.LoadFromFile(path);
        } catch (const EFOpenError& e) {
            err << "vantlectl: " << e.what() << '\n';
            return kExitFailure;
        } catch (const std::exception& e) {
            loadError = e.what();  // the rows read before the damage are still listed
        }
    }
    for (int i = 0; i < table.Count(); ++i) {
        const RecordRow& row = *table.Row(i);
        out << Field(row.Value(reminder::kDescription)) << '\t' << Field(row.Value(reminder::kFrequency))
            << '\t' << FormatNextFiring(NextReminderFiring(row, now)) << '\n';
    }
    out.flush();
    if (!out) {
        err << "vantlectl: cannot write to standard output\n";
        return kExitFailure;
    }
    if (!loadError.empty()) {
        err << "vantlectl: " << loadError << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vantle
