#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

#include "app/clock.h"

namespace vantle {

// One fixed pair of texts everywhere (files, engine, lists), whatever the user's locale:
// dates "YYYY-MM-DD", times "HH:MM:SS" (24-hour). Parsing accepts what formatting produces
// and one-digit fields.
struct Date {
    int year = 1899, month = 12, day = 30;
    auto operator<=>(const Date&) const = default;
};

struct TimeOfDay {
    int hour = 0, minute = 0, second = 0;
    auto operator<=>(const TimeOfDay&) const = default;
};

std::string FormatDate(const Date& date);
std::string FormatTime(const TimeOfDay& time);
std::optional<Date> ParseDate(std::string_view text);
std::optional<TimeOfDay> ParseTime(std::string_view text);

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// 0 Sunday .. 6 Saturday.
int DayOfWeek(const Date& date);
// Days since 1899-12-30 (the date-time epoch), negative before it.
long DaysFromEpoch(const Date& date);
Date DateFromEpochDays(long days);

inline Date DateOf(const LocalDateTime& t) {
    return {t.year, t.month, t.day};
}
inline TimeOfDay TimeOf(const LocalDateTime& t) {
    return {t.hour, t.minute, t.second};
}

}  // namespace vantle
