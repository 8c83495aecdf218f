#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/clock.h"
#include "app/prompts.h"
#include "reminders/date_time_text.h"

namespace vantle {

// Weekdays; element n is bit n of ThvEvent::Days.
enum ThvDay : int { dSunday, dMonday, dTuesday, dWednesday, dThursday, dFriday, dSaturday };

// Days of the month; d1st..d31st are bits 0..30 of ThvEvent::Dates (day minus one), then the last day.
// clang-format off
enum ThvDate : int {
    d1st, d2nd, d3rd, d4th, d5th, d6th, d7th, d8th, d9th, d10th,
    d11th, d12th, d13th, d14th, d15th, d16th, d17th, d18th, d19th, d20th,
    d21st, d22nd, d23rd, d24th, d25th, d26th, d27th, d28th, d29th, d30th,
    d31st, dLastDayOfMonth
};
// clang-format on

using ThvDays = std::uint8_t;
using ThvDates = std::uint32_t;

constexpr ThvDays DayBit(ThvDay day) {
    return static_cast<ThvDays>(1u << day);
}
constexpr ThvDates DateBit(ThvDate date) {
    return ThvDates{1} << date;
}
inline constexpr ThvDays kAllDays = 0x7F;

// "Reminder expired:" and the 22 blanks that follow it in every reminder message.
inline constexpr std::string_view kReminderExpiredHeading = "Reminder expired:                      ";

bool IsLastDayOfMonth(const Date& date);

// One timed event. TheDate and TheTime only ever hold canonical texts (FormatDate / FormatTime of
// a parsed value) or the empty text, so matching compares texts.
class ThvEvent {
public:
    // Prompts shows the setters' "Invalid ... format" errors.
    explicit ThvEvent(Prompts& prompts) : m_prompts(&prompts) {}

    bool Enabled = true;
    ThvDays Days = 0;
    ThvDates Dates = 0;
    std::string Description;
    std::string SoundAlert;
    std::string Memo;

    const std::string& TheDate() const { return m_theDate; }
    const std::string& TheTime() const { return m_theTime; }
    // Empty text clears; otherwise stores the canonical text, or shows "Invalid date format" and
    // keeps the old value.
    void SetTheDate(std::string_view text);
    // Stores the canonical text, or shows "Invalid time format" (empty text included) and keeps
    // the old value.
    void SetTheTime(std::string_view text);

private:
    Prompts* m_prompts;
    std::string m_theDate;
    std::string m_theTime;
};

// One second of local time with the texts and facts events are matched against.
struct EventMoment {
    Date date;
    TimeOfDay time;
    std::string dateText;
    std::string timeText;
    int weekday = 0;  // ThvDay
    bool lastDayOfMonth = false;

    static EventMoment At(const Date& date, const TimeOfDay& time);
};

// Whether the event fires in that second: enabled, time text equal, and then the first of date text
// equal, day-of-month bit, weekday bit, last-day rule that holds.
bool IsDueAt(const ThvEvent& event, const EventMoment& moment);

// The message shown when an event fires: heading, CR LF, description, CR LF, memo.
std::string FiringMessage(const ThvEvent& event);

// The ordered event list. Items keep their address until Clear.
class ThvEvents {
public:
    explicit ThvEvents(Prompts& prompts) : m_prompts(&prompts) {}

    ThvEvent& Add();
    void Clear();
    int Count() const { return static_cast<int>(m_items.size()); }
    ThvEvent& Items(int i);
    const ThvEvent& Items(int i) const;
    // Changes with every Clear, so a caller suspended in a message box can tell that the list it
    // was walking has been rebuilt.
    std::uint64_t Generation() const { return m_generation; }

private:
    Prompts* m_prompts;
    std::vector<std::unique_ptr<ThvEvent>> m_items;
    std::uint64_t m_generation = 0;
};

// Holds the events and fires those that are due. The Qt layer runs a timer while TimerEnabled()
// and calls CheckEvents on each tick; the tick period does not matter.
class ThvTimedEvents {
public:
    // How far back a check catches up on seconds it did not see; a longer gap (a suspended
    // machine, the clock set back) is not caught up.
    static constexpr int kCatchUpSeconds = 600;

    ThvTimedEvents(const Clock& clock, Prompts& prompts);
    ThvTimedEvents(const ThvTimedEvents&) = delete;
    ThvTimedEvents& operator=(const ThvTimedEvents&) = delete;

    ThvEvents& Events() { return m_events; }
    const ThvEvents& Events() const { return m_events; }

    void SetTimerEnabled(bool enabled);
    bool TimerEnabled() const { return m_timerEnabled; }

    // Fires, in time order and then list order, every event due in a second since the previous
    // check (at most kCatchUpSeconds back), each second at most once however checks fall or nest.
    // A check whose list was rebuilt while its message box was open stops there.
    void CheckEvents();

    // Called when the timer is switched on or off.
    std::function<void(bool)> OnTimerEnabledChanged;
    // Called just before an event's message box is shown.
    std::function<void(const ThvEvent&)> OnFiring;

private:
    const Clock& m_clock;
    Prompts& m_prompts;
    ThvEvents m_events;
    bool m_timerEnabled = false;
    std::optional<std::int64_t> m_checkedThrough;  // last second a check has taken on, local time
};

}  // namespace vantle
