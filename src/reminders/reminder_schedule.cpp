#include "reminders/reminder_schedule.h"

#include "reminders/init_reminders.h"
#include "reminders/timed_events.h"

namespace vantle {
namespace {

// Building an event for a look-ahead shows nothing.
class SilentPrompts : public Prompts {
public:
    void Plain(const std::string&) override {}
    void Error(const std::string&) override {}
    void Information(const std::string&) override {}
    void ErrorReport(const std::string&) override {}
};

bool FiresOn(const ThvEvent& event, const Date& date, const TimeOfDay& time) {
    return IsDueAt(event, EventMoment::At(date, time));
}

}  // namespace

NextFiring NextReminderFiring(const RecordRow& row, const LocalDateTime& now) {
    SilentPrompts silent;
    ThvEvent event(silent);
    const ReminderRowOutcome outcome = BuildReminderEvent(row, now, event);
    if (outcome == ReminderRowOutcome::Expired) {
        return {NextFiring::Kind::Expired, {}};
    }
    // An event fires only in the second its canonical time text names, so one second a day is tried.
    const auto time = ParseTime(event.TheTime());
    if (outcome != ReminderRowOutcome::Scheduled || !time) {
        return {};
    }
    const Date today = DateOf(now);
    const long first = DaysFromEpoch(today) + (*time > TimeOf(now) ? 0 : 1);
    std::optional<Date> found;
    for (long day = first; day < first + kScheduleSearchDays && !found; ++day) {
        const Date date = DateFromEpochDays(day);
        if (FiresOn(event, date, *time)) {
            found = date;
        }
    }
    // A date further ahead than the search reaches is still a firing moment.
    if (const auto date = ParseDate(event.TheDate());
        date && DaysFromEpoch(*date) >= first && (!found || *date < *found) && FiresOn(event, *date, *time)) {
        found = date;
    }
    if (!found) {
        return {};
    }
    return {NextFiring::Kind::At,
            {found->year, found->month, found->day, time->hour, time->minute, time->second, 0}};
}

std::string FormatNextFiring(const NextFiring& next) {
    switch (next.kind) {
        case NextFiring::Kind::At:
            return FormatDate(DateOf(next.at)) + " " + FormatTime(TimeOf(next.at));
        case NextFiring::Kind::Expired:
            return "expired";
        case NextFiring::Kind::Never:
            break;
    }
    return "never";
}

}  // namespace vantle
