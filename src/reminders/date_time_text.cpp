/*
 * Converts dates and times to and from their fixed text forms and counts days from 1899-12-30.
 * ParseDate and ParseTime share ThreeFields for the shape of the text and then check ranges, with
 * DaysInMonth and IsLeapYear deciding the last valid day. DaysFromEpoch and DateFromEpochDays are
 * inverses of each other, and DayOfWeek builds on DaysFromEpoch.
 */
#include "reminders/date_time_text.h"

#include <charconv>
#include <cstdio>
#include <vector>

namespace vantle {
namespace {

// Splits "a<sep>b<sep>c" into exactly three unsigned decimal fields of 1..maxDigits digits.
bool ThreeFields(std::string_view text, char sep, const int (&maxDigits)[3], int (&out)[3]) {
    std::size_t pos = 0;
    for (int i = 0; i < 3; ++i) {
        const std::size_t end = i < 2 ? text.find(sep, pos) : text.size();
        if (end == std::string_view::npos) {
            return false;
        }
        const std::string_view field = text.substr(pos, end - pos);
        if (field.empty() || field.size() > static_cast<std::size_t>(maxDigits[i])) {
            return false;
        }
        // Only digits pass, so signs and spaces are refused, and at most four digits cannot
        // overflow an int. "2024-2-9" gives {2024, 2, 9}, while "1-2-3-4" fails because its last
        // field "3-4" holds a '-'.
        for (char c : field) {
            if (c < '0' || c > '9') {
                return false;
            }
        }
        std::from_chars(field.data(), field.data() + field.size(), out[i]);
        pos = end + 1;
    }
    return true;
}

}  // namespace

std::string FormatDate(const Date& d) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buffer;
}

std::string FormatTime(const TimeOfDay& t) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", t.hour, t.minute, t.second);
    return buffer;
}

std::optional<Date> ParseDate(std::string_view text) {
    int f[3];
    if (!ThreeFields(text, '-', {4, 2, 2}, f)) {
        return std::nullopt;
    }
    const Date d{f[0], f[1], f[2]};
    // For example, "2023-02-29" is refused because 2023 is not a leap year.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month)) {
        return std::nullopt;
    }
    return d;
}

std::optional<TimeOfDay> ParseTime(std::string_view text) {
    int f[3];
    if (!ThreeFields(text, ':', {2, 2, 2}, f)) {
        return std::nullopt;
    }
    const TimeOfDay t{f[0], f[1], f[2]};
    if (t.hour > 23 || t.minute > 59 || t.second > 59) {
        return std::nullopt;
    }
    return t;
}

bool IsLeapYear(int year) {
    // 1900 is not a leap year; 2000 is.
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static constexpr int kLengths[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) {
        return 0;
    }
    return kLengths[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

long DaysFromEpoch(const Date& date) {
    // Days from civil (proleptic Gregorian), shifted so 1899-12-30 is day 0.
    const long y = date.year - (date.month <= 2 ? 1 : 0);
    const long era = (y >= 0 ? y : y - 399) / 400;
    const long yoe = y - era * 400;
    const long mp = (date.month + 9) % 12;
    const long doy = (153 * mp + 2) / 5 + date.day - 1;
    const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const long unixDays = era * 146097 + doe - 719468;
    return unixDays + 25569;
}

Date DateFromEpochDays(long days) {
    const long z = days - 25569 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const long doe = z - era * 146097;
    const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return {year, month, day};
}

int DayOfWeek(const Date& date) {
    // 1899-12-30 was a Saturday (6).
    const long d = (DaysFromEpoch(date) + 6) % 7;
    return static_cast<int>(d < 0 ? d + 7 : d);
}

}  // namespace vantle
