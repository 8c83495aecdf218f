#pragma once

#include <string>

#include "app/clock.h"
#include "table/record_table.h"

namespace vantle {

// When a reminder row fires next, as the rebuild and the engine would decide it.
struct NextFiring {
    enum class Kind { At, Expired, Never };
    Kind kind = Kind::Never;
    LocalDateTime at;  // the firing second, when kind is At
};

// Days searched ahead: eight years cover every 29 February and every "Last" day.
inline constexpr int kScheduleSearchDays = 8 * 366;

// The first second strictly after now in which the row's event fires; Expired for a "Once" whose
// moment is now or past; Never for a row that cannot fire (unknown words, a bad date or time).
NextFiring NextReminderFiring(const RecordRow& row, const LocalDateTime& now);

// "YYYY-MM-DD HH:MM:SS", "expired" or "never".
std::string FormatNextFiring(const NextFiring& next);

}  // namespace vantle
