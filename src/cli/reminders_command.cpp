/*
 * Lists reminder.dat as tab-separated lines, each with the row's next firing after now.
 * ParseMoment splits a "date time" text at its first blank and hands each half to ParseDate and
 * ParseTime.
 */
#include "cli/reminders_command.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "app/data_folder.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "reminders/date_time_text.h"
#include "reminders/reminder_row.h"
#include "reminders/reminder_schedule.h"
#include "table/record_table.h"
#include "table/table_file.h"

namespace vantle {
namespace {}  // namespace

std::optional<LocalDateTime> ParseMoment(std::string_view text) {
    // Text with no blank, or with a half that ParseDate or ParseTime rejects, gives nullopt; the
    // last field of the LocalDateTime is set to 0.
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
    // A missing file is not an error: the table stays empty, nothing is printed and the result is
    // kExitOk.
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
        // Description and frequency pass through ListingField, so a tab or newline inside a cell
        // cannot split the row or add a column.
        out << ListingField(row.Value(reminder::kDescription)) << '\t'
            << ListingField(row.Value(reminder::kFrequency)) << '\t'
            << FormatNextFiring(NextReminderFiring(row, now)) << '\n';
    }
    return FinishListing(out, err, loadError);
}

}  // namespace vantle
