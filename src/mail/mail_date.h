#pragma once

#include <compare>
#include <string>
#include <string_view>

#include "reminders/date_time_text.h"

namespace vantle {

// A date and time of day as the sender wrote it (no zone applied). The default value, 1899-12-30
// 00:00:00, is date-time 0: what an unreadable date gives.
struct MailDateTime {
    Date date;
    TimeOfDay time;
    auto operator<=>(const MailDateTime&) const = default;
};

struct MailDate {
    MailDateTime dateTime;
    std::string zone;  // what followed the time, e.g. "+0200" or "GMT"; at most 255 bytes
};

// Reads a "Date" field value such as "Mon, 5 Jan 2004 10:20:30 +0100". Two-digit years 0-50 are
// 2000-2050, 51-99 are 1951-1999. A missing or unreadable time is midnight; an unreadable or
// impossible date gives date-time 0 and an empty zone. The zone is returned, not applied.
MailDate ParseMailDate(std::string_view text);

// "YYYY-MM-DD HH:MM:SS", or "YYYY-MM-DD" at exactly midnight (so date-time 0 is "1899-12-30").
std::string FormatReceived(const MailDateTime& value);

}  // namespace vantle
