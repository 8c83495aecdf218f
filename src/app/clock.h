/*
 * Supplies local wall-clock time through the abstract Clock, so code that needs the time can be
 * handed a fixed or stepped clock. SystemClock reads the system clock and breaks it into a
 * LocalDateTime with localtime_r.
 */
#pragma once

#include <chrono>
#include <ctime>

namespace vantle {

// Local wall-clock time, broken down. Injected so tests can set and advance it.
struct LocalDateTime {
    int year = 1899, month = 12, day = 30;
    int hour = 0, minute = 0, second = 0;
    int millisecond = 0;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalDateTime Now() const = 0;
};

class SystemClock : public Clock {
public:
    LocalDateTime Now() const override {
        const auto now = std::chrono::system_clock::now();
        const std::time_t t = std::chrono::system_clock::to_time_t(now);
        std::tm tm{};
        localtime_r(&t, &tm);
        // The millisecond part is the epoch count modulo 1000, which is negative for times before
        // the epoch; the return below turns -250 into 750.
        const auto ms =
            std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
        // tm_year counts years from 1900 and tm_mon counts months from 0, hence the two offsets.
        return {tm.tm_year + 1900,
                tm.tm_mon + 1,
                tm.tm_mday,
                tm.tm_hour,
                tm.tm_min,
                tm.tm_sec,
                static_cast<int>(ms < 0 ? ms + 1000 : ms)};
    }
};

}  // namespace vantle
