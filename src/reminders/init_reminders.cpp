/*
 * Turns the rows of the reminder table into the timer engine's events. BuildReminderEvent maps a
 * row's frequency word to weekday or month-day masks; for "Once" it compares the row's date and
 * time with now. InitReminders clears the engine's list and adds one event per row, so the event
 * index equals the row index. It shows the expiry text for passed "Once" rows and switches on the
 * timer for "Once" rows. The list's generation number lets a rebuild notice that another one
 * started while a message box was open.
 */
#include "reminders/init_reminders.h"

#include <string_view>

#include "reminders/reminder_row.h"

namespace vantle {
namespace {

ThvDates DatesFor(std::string_view dayOfMonth) {
    for (std::size_t i = 0; i < reminder::kMonthDays.size(); ++i) {
        if (reminder::kMonthDays[i] == dayOfMonth) {
            // "1st".."28th" are d1st..d28th; the last word, "Last", is the month's last day.
            return i + 1 == reminder::kMonthDays.size() ? DateBit(dLastDayOfMonth)
                                                        : DateBit(static_cast<ThvDate>(i));
        }
    }
    // An unknown word yields an empty mask.
    return 0;
}

ThvDays DaysFor(std::string_view dayOfWeek) {
    // This function keeps its own Sunday-first list, indexed by the ThvDay value, because
    // reminder::kWeekdays starts at Monday.
    static constexpr std::string_view kNames[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                  "Thursday", "Friday", "Saturday"};
    for (int d = dSunday; d <= dSaturday; ++d) {
        if (kNames[d] == dayOfWeek) {
            return DayBit(static_cast<ThvDay>(d));
        }
    }
    return 0;
}

void CopyTexts(const RecordRow& row, ThvEvent& event) {
    event.Description = row.Value(reminder::kDescription);
    event.Memo = row.Value(reminder::kMemo);
    event.SoundAlert = row.Value(reminder::kSoundAlert);
}

}  // namespace

ReminderRowOutcome BuildReminderEvent(const RecordRow& row, const LocalDateTime& now, ThvEvent& event) {
    const std::string& frequency = row.Value(reminder::kFrequency);
    const std::string& timeText = row.Value(reminder::kTime);

    ThvDays days = 0;
    ThvDates dates = 0;
    if (frequency == "Monthly") {
        dates = DatesFor(row.Value(reminder::kDayOfMonth));
    } else if (frequency == "On Weekends") {
        days = DayBit(dSunday) | DayBit(dSaturday);
    } else if (frequency == "On Weekdays") {
        days = DayBit(dMonday) | DayBit(dTuesday) | DayBit(dWednesday) | DayBit(dThursday) | DayBit(dFriday);
    } else if (frequency == "Weekly") {
        days = DaysFor(row.Value(reminder::kDayOfWeek));
    } else if (frequency == "Daily") {
        days = kAllDays;
    } else if (frequency == "Once") {
        const std::string& dateText = row.Value(reminder::kDate);
        const auto date = ParseDate(dateText);
        if (!date) {
            return ReminderRowOutcome::Skipped;
        }
        const Date today = DateOf(now);
        // A later date needs no time check here; only the setter judges the time text.
        if (*date > today) {
            CopyTexts(row, event);
            event.SetTheTime(timeText);
            event.SetTheDate(dateText);
            return ReminderRowOutcome::Scheduled;
        }
        if (*date < today) {
            return ReminderRowOutcome::Expired;
        }
        // Only a date equal to today reaches this point: with now at 09:30:00, "09:30:00" is
        // Expired and "09:30:01" is Scheduled.
        const auto time = ParseTime(timeText);
        if (!time) {
            return ReminderRowOutcome::Skipped;
        }
        // The reminder's time is the start of its second, so the current second has passed it.
        if (*time <= TimeOf(now)) {
            return ReminderRowOutcome::Expired;
        }
        CopyTexts(row, event);
        event.SetTheDate(dateText);
        event.SetTheTime(timeText);
        return ReminderRowOutcome::Scheduled;
    } else {
        return ReminderRowOutcome::Unknown;
    }

    // Recurring rows keep whatever masks they got, including an empty one from an unknown day
    // word.
    CopyTexts(row, event);
    event.SetTheTime(timeText);
    event.Days = days;
    event.Dates = dates;
    return ReminderRowOutcome::Scheduled;
}

std::string ExpiryMessage(const RecordRow& row) {
    return std::string(kReminderExpiredHeading) + "\r\n" + row.Value(reminder::kDescription) + "\r\n\r\n" +
           row.Value(reminder::kMemo);
}

void InitReminders(const RecordTable& tlEvents, ThvTimedEvents& TimedEvents, const Clock& clock,
                   Prompts& prompts) {
    ThvEvents& events = TimedEvents.Events();
    events.Clear();
    const auto generation = events.Generation();
    // Each box below may run a nested rebuild or change the table: the row is re-read by index and
    // copied before anything is shown, and the loop stops once a newer rebuild has cleared the list.
    for (int i = 0; i < tlEvents.Count(); ++i) {
        // Copied by value: a box shown later in this pass may change the table, and the copy keeps
        // the values this pass works with. Count() is also re-read on every pass.
        const RecordRow row = *tlEvents.Row(i);
        ThvEvent built(prompts);
        const ReminderRowOutcome outcome = BuildReminderEvent(row, clock.Now(), built);
        if (events.Generation() != generation) {
            return;  // a newer rebuild ran inside an "Invalid time format" box
        }
        // An event is added for every outcome, empty ones included, so the event at index i
        // belongs to row i.
        ThvEvent& event = events.Add();
        event = built;
        if (outcome == ReminderRowOutcome::Expired) {
            prompts.Plain(ExpiryMessage(row));
            if (events.Generation() != generation) {
                return;
            }
        }
        // Only "Once" rows, scheduled or expired, are enabled here and turn on the engine's timer;
        // other rows are left as built.
        if (outcome == ReminderRowOutcome::Scheduled || outcome == ReminderRowOutcome::Expired) {
            if (row.Value(reminder::kFrequency) == "Once") {
                event.Enabled = true;
                TimedEvents.SetTimerEnabled(true);
            }
        }
    }
}

}  // namespace vantle
