/*
 * Turns local clock readings into whole seconds, rebuilds each second as an EventMoment, and fires
 * the events due in it through Prompts. ThvEvent setters store only canonical date and time texts,
 * so IsDueAt can match events by comparing strings. ThvEvents owns each event through a unique_ptr
 * and bumps a generation number on every Clear. ThvTimedEvents::CheckEvents walks every second
 * after the last one it checked, up to now. For each event due in that second, in list order, it
 * calls OnFiring and then shows the message. It stops if the list was rebuilt while a message box
 * was open.
 */
#include "reminders/timed_events.h"

#include <stdexcept>

namespace vantle {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

// Local seconds counted from the day that DaysFromEpoch counts from; day 2 at 01:00:00 gives 2 *
// 86400 + 3600 = 176400.
std::int64_t SecondsSinceEpoch(const LocalDateTime& t) {
    return DaysFromEpoch(DateOf(t)) * kSecondsPerDay + t.hour * 3600 + t.minute * 60 + t.second;
}

// Inverse of SecondsSinceEpoch. Integer division truncates toward zero, so a negative input leaves
// a negative remainder, and that remainder is moved into the day before: -1 gives days 0 and rest
// -1, which becomes 23:59:59 on day -1.
EventMoment MomentAt(std::int64_t seconds) {
    std::int64_t days = seconds / kSecondsPerDay;
    std::int64_t rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --days;
    }
    // 3725 seconds splits into 1 hour, 62 % 60 = 2 minutes and 5 seconds.
    const TimeOfDay time{static_cast<int>(rest / 3600), static_cast<int>(rest / 60 % 60),
                         static_cast<int>(rest % 60)};
    return EventMoment::At(DateFromEpochDays(static_cast<long>(days)), time);
}

}  // namespace

bool IsLastDayOfMonth(const Date& date) {
    return date.day == DaysInMonth(date.year, date.month);
}

// Empty text clears the date without an error. An unparsable text keeps the previous value.
void ThvEvent::SetTheDate(std::string_view text) {
    if (text.empty()) {
        m_theDate.clear();
        return;
    }
    if (const auto date = ParseDate(text)) {
        m_theDate = FormatDate(*date);
    } else {
        m_prompts->Error("Invalid date format");
    }
}

void ThvEvent::SetTheTime(std::string_view text) {
    if (const auto time = ParseTime(text)) {
        m_theTime = FormatTime(*time);
    } else {
        m_prompts->Error("Invalid time format");
    }
}

EventMoment EventMoment::At(const Date& date, const TimeOfDay& time) {
    return {date, time, FormatDate(date), FormatTime(time), DayOfWeek(date), IsLastDayOfMonth(date)};
}

// The time text must match exactly before any date rule is tried. Dates bit n stands for day n +
// 1, so the 15th tests bit 14. The last-day rule tests bit 31, and it holds only when the moment's
// date is the month's final day.
bool IsDueAt(const ThvEvent& event, const EventMoment& moment) {
    if (!event.Enabled || event.TheTime().empty() || event.TheTime() != moment.timeText) {
        return false;
    }
    return event.TheDate() == moment.dateText ||
           (event.Dates & DateBit(static_cast<ThvDate>(moment.date.day - 1))) != 0 ||
           (event.Days & DayBit(static_cast<ThvDay>(moment.weekday))) != 0 ||
           (moment.lastDayOfMonth && (event.Dates & DateBit(dLastDayOfMonth)) != 0);
}

std::string FiringMessage(const ThvEvent& event) {
    return std::string(kReminderExpiredHeading) + "\r\n" + event.Description + "\r\n" + event.Memo;
}

// Each event is held through a unique_ptr, so the returned reference stays valid when the vector
// grows, until Clear destroys it.
ThvEvent& ThvEvents::Add() {
    m_items.push_back(std::make_unique<ThvEvent>(*m_prompts));
    return *m_items.back();
}

// The generation bump is how a CheckEvents suspended in a message box learns that its indices are
// stale.
void ThvEvents::Clear() {
    m_items.clear();
    ++m_generation;
}

ThvEvent& ThvEvents::Items(int i) {
    if (i < 0 || i >= Count()) {
        throw std::out_of_range("List index out of bounds (" + std::to_string(i) + ")");
    }
    return *m_items[static_cast<std::size_t>(i)];
}

// Shares the bounds check and exception of the non-const overload.
const ThvEvent& ThvEvents::Items(int i) const {
    return const_cast<ThvEvents*>(this)->Items(i);
}

ThvTimedEvents::ThvTimedEvents(const Clock& clock, Prompts& prompts)
    : m_clock(clock), m_prompts(prompts), m_events(prompts) {}

// Setting the current value again changes nothing and raises no callback.
void ThvTimedEvents::SetTimerEnabled(bool enabled) {
    if (enabled == m_timerEnabled) {
        return;
    }
    m_timerEnabled = enabled;
    // Seconds that passed while the timer was off are not caught up.
    m_checkedThrough.reset();
    if (OnTimerEnabledChanged) {
        OnTimerEnabledChanged(enabled);
    }
}

// With last = 1000, a check at 1003 covers 1001..1003. A check at 998 returns at once. A check at
// 2000 is more than kCatchUpSeconds past last, so it covers only 2000. A first check, or one after
// the timer was switched, covers only the current second.
void ThvTimedEvents::CheckEvents() {
    const std::int64_t current = SecondsSinceEpoch(m_clock.Now());
    std::int64_t first = current;
    if (m_checkedThrough) {
        const std::int64_t last = *m_checkedThrough;
        if (current <= last && last - current <= kCatchUpSeconds) {
            return;  // a doubled tick, or the clock stepped back a little: those seconds were checked
        }
        if (current > last && current - last <= kCatchUpSeconds) {
            first = last + 1;
        }
    }
    // Taken before any box opens, so a check nested in one of our boxes starts after these seconds.
    m_checkedThrough = current;

    // Snapshot that is compared after each message box to detect a Clear made meanwhile.
    const std::uint64_t generation = m_events.Generation();
    for (std::int64_t second = first; second <= current; ++second) {
        const EventMoment moment = MomentAt(second);
        // Count is read afresh: the list may be shorter after a box than before it.
        for (int i = 0; i < m_events.Count(); ++i) {
            const ThvEvent& event = m_events.Items(i);
            if (!IsDueAt(event, moment)) {
                continue;
            }
            // The text is copied before the callback and the box run, so nothing after OnFiring
            // reads the event again.
            const std::string message = FiringMessage(event);
            if (OnFiring) {
                OnFiring(event);
            }
            m_prompts.Plain(message);
            if (m_events.Generation() != generation) {
                return;  // rebuilt meanwhile: the remaining indices mean other events now
            }
        }
    }
}

}  // namespace vantle
