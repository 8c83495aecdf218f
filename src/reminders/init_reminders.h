#pragma once

#include <string>

#include "app/clock.h"
#include "app/prompts.h"
#include "reminders/timed_events.h"
#include "table/record_table.h"

namespace vantle {

// What became of one reminder row.
enum class ReminderRowOutcome {
    Scheduled,  // a recurring reminder, or a "Once" whose moment is still ahead
    Expired,    // a "Once" whose moment is now or past: announced, its event stays empty
    Skipped,    // a "Once" whose date (or, for today, time) cannot be read: its event stays empty
    Unknown,    // a frequency outside the vocabulary: its event stays empty
};

// Fills a fresh event from a reminder row as the rebuild does, judging a "Once" row against now.
// The event's setters may show "Invalid time format"; nothing else is shown.
ReminderRowOutcome BuildReminderEvent(const RecordRow& row, const LocalDateTime& now, ThvEvent& event);

// The rebuild's announcement of a passed "Once" row: heading, CR LF, description, two CR LF, memo.
std::string ExpiryMessage(const RecordRow& row);

// Replaces the engine's events with one event per row of tlEvents, at the row's index, announcing
// each passed "Once" row instead. Stops when a newer rebuild ran while one of its boxes was open.
void InitReminders(const RecordTable& tlEvents, ThvTimedEvents& TimedEvents, const Clock& clock,
                   Prompts& prompts);

}  // namespace vantle
