#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

#include "app/clock.h"

namespace vantle {

// "YYYY-MM-DD HH:MM:SS" (one-digit fields accepted), or nothing when the text is not such a moment.
std::optional<LocalDateTime> ParseMoment(std::string_view text);

// vantlectl reminders: one line per row of dataDir's reminder.dat, in table order, tab-separated:
// description, frequency, and the next firing moment after now ("YYYY-MM-DD HH:MM:SS", "expired"
// or "never"). A missing file lists nothing. When the file is damaged, the rows read before the
// damage are still listed, then the error goes to err and the result is kExitFailure.
int RemindersCommand(const std::string& dataDir, const LocalDateTime& now, std::ostream& out,
                     std::ostream& err);

}  // namespace vantle
