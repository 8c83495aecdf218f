/*
 * Test clock whose time changes only when a test calls Set or Advance; Now returns the stored
 * LocalDateTime as it is, so every call between two steps gives the same value.
 */
#pragma once

#include <chrono>

#include "app/clock.h"

namespace vantle::testing {

// A clock that stands still until a test sets or advances it.
class FakeClock : public Clock {
public:
    FakeClock() = default;
    explicit FakeClock(const LocalDateTime& now) : now(now) {}

    LocalDateTime Now() const override { return now; }

    void Set(int year, int month, int day, int hour, int minute, int second, int millisecond = 0) {
        now = {year, month, day, hour, minute, second, millisecond};
    }

    // Moves the clock by a signed number of milliseconds, across midnights and month ends.
    void Advance(std::chrono::milliseconds step) {
        using namespace std::chrono;
        // Date and time of day are joined into one millisecond count on the system calendar, so
        // the standard library carries any overflow into days, months and years.
        const sys_days day = year_month_day{year{now.year}, month{static_cast<unsigned>(now.month)},
                                            std::chrono::day{static_cast<unsigned>(now.day)}};
        const sys_time<milliseconds> moved = day + hours{now.hour} + minutes{now.minute} +
                                             seconds{now.second} + milliseconds{now.millisecond} + step;
        // floor rather than a cast, so a negative step lands on the earlier day: the first day of
        // a month at 00:00:00.000 less 1 ms gives the previous month's last day at 23:59:59.999.
        const sys_days newDay = floor<days>(moved);
        const year_month_day ymd{newDay};
        const hh_mm_ss<milliseconds> rest{moved - newDay};
        now = {static_cast<int>(ymd.year()),
               static_cast<int>(static_cast<unsigned>(ymd.month())),
               static_cast<int>(static_cast<unsigned>(ymd.day())),
               static_cast<int>(rest.hours().count()),
               static_cast<int>(rest.minutes().count()),
               static_cast<int>(rest.seconds().count()),
               static_cast<int>(rest.subseconds().count())};
    }

    LocalDateTime now;
};

}  // namespace vantle::testing
