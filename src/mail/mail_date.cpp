/*
 * Turns a mail Date value into a date, a time of day and a zone string by scanning upper-cased
 * text token by token, and formats a date-time back to text. ParseMailDate drives the local
 * helpers: FromFirstDigit skips words, TakeInteger consumes one number and the blank after it, and
 * ReadTime checks the clock field. Any failure before the time returns the default MailDate.
 */
#include "mail/mail_date.h"

#include <optional>

#include "mail/header_text.h"
#include "mail/message.h"

namespace vantle {
namespace {

constexpr std::string_view kDigits = "0123456789";

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// A decimal integer made of digits only; short enough never to overflow.
std::optional<int> ReadInteger(std::string_view text) {
    // Nine digits at most keeps the value below 1,000,000,000, inside the int range; an empty
    // token fails too.
    if (text.empty() || text.size() > 9) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return value;
}

// The integer before the first blank; text keeps what follows that blank, trimmed.
std::optional<int> TakeInteger(std::string_view& text) {
    const std::size_t blank = text.find(' ');
    const std::string_view token = text.substr(0, blank);
    // With no blank the whole text is consumed and text becomes empty, so a later TakeInteger
    // fails.
    text = blank == std::string_view::npos ? std::string_view() : TrimHeaderText(text.substr(blank + 1));
    return ReadInteger(token);
}

// Drops what comes before the first digit (a weekday, a month name), then trims.
std::string_view FromFirstDigit(std::string_view text) {
    const std::size_t digit = text.find_first_of(kDigits);
    return digit == std::string_view::npos ? std::string_view() : TrimHeaderText(text.substr(digit));
}

// "H:MM" or "H:MM:SS", one or two digits a field.
std::optional<TimeOfDay> ReadTime(std::string_view token) {
    int fields[3] = {0, 0, 0};
    int count = 0;
    std::size_t pos = 0;
    for (;;) {
        // A fourth field, as in "1:2:3:4", is refused before it is read.
        if (count == 3) {
            return std::nullopt;
        }
        const std::size_t colon = token.find(':', pos);
        const std::string_view field =
            token.substr(pos, colon == std::string_view::npos ? colon : colon - pos);
        // Longer fields are refused here, and empty ones fail in ReadInteger, so "10::30" gives
        // nothing.
        const std::optional<int> value = field.size() <= 2 ? ReadInteger(field) : std::nullopt;
        if (!value) {
            return std::nullopt;
        }
        fields[count++] = *value;
        if (colon == std::string_view::npos) {
            break;
        }
        pos = colon + 1;
    }
    // Seconds stay 0 when only two fields came, so "9:05" reads as 09:05:00.
    if (count < 2 || fields[0] > 23 || fields[1] > 59 || fields[2] > 59) {
        return std::nullopt;
    }
    return TimeOfDay{fields[0], fields[1], fields[2]};
}

}  // namespace

MailDate ParseMailDate(std::string_view text) {
    static constexpr std::string_view kMonths[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    const std::string upper = UpperAscii(StripQuotes(text));
    // Trace for "Mon, 5 Jan 2004 10:20:30 +0100": after upper-casing, this leaves "5 JAN 2004
    // 10:20:30 +0100"; day 5 is taken and s becomes "JAN 2004 10:20:30 +0100".
    std::string_view s = FromFirstDigit(upper);

    const std::optional<int> day = TakeInteger(s);
    if (!day) {
        return {};
    }
    int month = 0;
    // The whole remainder is searched, not just the next word, and the first month in calendar
    // order found anywhere in it wins.
    for (int i = 0; i < 12 && month == 0; ++i) {
        if (s.find(kMonths[i]) != std::string_view::npos) {
            month = i + 1;
        }
    }
    if (month == 0) {
        return {};
    }
    s = FromFirstDigit(s);
    std::optional<int> year = TakeInteger(s);
    if (!year) {
        return {};
    }
    // Three- and four-digit years are kept as written, so 104 stays 104.
    if (*year <= 50) {
        *year += 2000;
    } else if (*year <= 99) {
        *year += 1900;
    }

    const std::size_t blank = s.find(' ');
    std::string_view token = TrimHeaderText(s.substr(0, blank));
    // A comma right after the time, as in "10:20:30, +0100", is dropped; a time that still cannot
    // be read becomes midnight rather than failing the date.
    if (!token.empty() && token.back() == ',') {
        token.remove_suffix(1);
    }
    // In the trace the token is "10:20:30" and the zone is "+0100"; everything after the first
    // blank, however many words, becomes the zone.
    const std::string_view zone = blank == std::string_view::npos ? std::string_view() : s.substr(blank + 1);

    // The day is checked against DaysInMonth for the parsed year and month; a year above 9999 or a
    // day of 0 also gives the default result.
    if (*year > 9999 || *day < 1 || *day > DaysInMonth(*year, month)) {
        return {};
    }
    MailDate result;
    result.dateTime.date = {*year, month, *day};
    result.dateTime.time = ReadTime(token).value_or(TimeOfDay{});
    result.zone = CutHeaderText(TrimHeaderText(zone));
    return result;
}

std::string FormatReceived(const MailDateTime& value) {
    std::string text = FormatDate(value.date);
    // Comparing with the default TimeOfDay is what leaves the time out at exactly midnight.
    if (value.time != TimeOfDay{}) {
        text += ' ';
        text += FormatTime(value.time);
    }
    return text;
}

}  // namespace vantle
