#pragma once

#include <array>
#include <string_view>

namespace vantle::reminder {

// Columns of a reminder row in tlEvents and reminder.dat.
enum Column : int {
    kDescription = 0,
    kMemo = 1,
    kSoundAlert = 2,
    kFrequency = 3,
    kDate = 4,
    kTime = 5,
    kDayOfWeek = 6,
    kDayOfMonth = 7,
    kSpare1 = 8,
    kSpare2 = 9,
    kColumnCount = 10,
};

// Frequency words, in the order the dialogs offer them; the index is the editor's index.
inline constexpr std::array<std::string_view, 6> kFrequencies = {"Once",        "Daily",       "Weekly",
                                                                 "On Weekdays", "On Weekends", "Monthly"};

// Weekday words, in the order the dialogs list them.
inline constexpr std::array<std::string_view, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                              "Friday", "Saturday", "Sunday"};

// Day-of-month words, in list order; "Last" is the month's last day.
inline constexpr std::array<std::string_view, 29> kMonthDays = {
    "1st",  "2nd",  "3rd",  "4th",  "5th",  "6th",  "7th",  "8th",  "9th",  "10th",
    "11th", "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th",
    "21st", "22nd", "23rd", "24th", "25th", "26th", "27th", "28th", "Last"};

inline constexpr std::string_view kTrue = "True";
inline constexpr std::string_view kFalse = "False";

}  // namespace vantle::reminder
