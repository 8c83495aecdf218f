/*
 * Tests ThvTimedEvents and ThvEvent directly: which days an event's date, weekday mask and
 * day-of-month mask make it fire on, how the setters store canonical text or report bad text, and
 * how CheckEvents turns irregular ticks into one firing per matching second. It also covers
 * catching up a gap of up to kCatchUpSeconds, a clock stepping back, and checks nested inside an
 * open box or resumed on a rebuilt list. FiringDays drives the clock through every day of a year
 * at one time of day and collects the days that produced a box.
 */
#include "reminders/timed_events.h"

#include "support/fake_clock.h"
#include "support/recording_prompts.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace vantle {
namespace {

using std::chrono::milliseconds;
using testing::FakeClock;
using testing::RecordingPrompts;

const std::string kHeading = "Reminder expired:" + std::string(22, ' ');

class TimedEventsTest : public ::testing::Test {
protected:
    // Days and Dates stay 0, so the caller chooses which days the event matches; the returned
    // reference is into the engine's list.
    ThvEvent& AddEvent(const std::string& time, const std::string& description = "d") {
        ThvEvent& e = engine.Events().Add();
        e.SetTheTime(time);
        e.Description = description;
        return e;
    }

    // Checks at `time` on every day of the year; returns the days on which a box was shown.
    std::vector<std::string> FiringDays(int year, const std::string& time) {
        // The time must parse; the optional is dereferenced unchecked.
        const auto t = *ParseTime(time);
        std::vector<std::string> fired;
        // One check per day from 1 January up to but excluding the next 1 January, 365 or 366 in
        // all.
        for (long day = DaysFromEpoch({year, 1, 1}); day < DaysFromEpoch({year + 1, 1, 1}); ++day) {
            const Date d = DateFromEpochDays(day);
            // 400 ms into the given second; a day counts as fired when its check added a box.
            clock.Set(d.year, d.month, d.day, t.hour, t.minute, t.second, 400);
            const auto before = prompts.boxes.size();
            engine.CheckEvents();
            if (prompts.boxes.size() != before) {
                fired.push_back(FormatDate(d));
            }
        }
        return fired;
    }

    // Two seconds before the 10:00:00 that most tests use.
    FakeClock clock{{2024, 3, 13, 9, 59, 58, 0}};
    RecordingPrompts prompts;
    ThvTimedEvents engine{clock, prompts};
};

// Every day 1..31 of every month is tried, including dates such as 2023-02-30 that do not exist;
// only the month's real length may give true.
TEST(IsLastDayOfMonthTest, EveryMonthOfALeapAndACommonYear) {
    const int lengths[2][12] = {{31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31},
                                {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31}};
    const int years[2] = {2024, 2023};
    for (int y = 0; y < 2; ++y) {
        for (int m = 1; m <= 12; ++m) {
            for (int d = 1; d <= 31; ++d) {
                EXPECT_EQ(IsLastDayOfMonth({years[y], m, d}), d == lengths[y][m - 1])
                    << years[y] << "-" << m << "-" << d;
            }
        }
    }
    // 2000 is a leap year and 1900 is not, so February ends on the 29th and on the 28th.
    EXPECT_TRUE(IsLastDayOfMonth({2000, 2, 29}));
    EXPECT_TRUE(IsLastDayOfMonth({1900, 2, 28}));
}

TEST_F(TimedEventsTest, LastDayOfMonthFiresOnEachMonthsLastDay) {
    AddEvent("10:00:00").Dates = DateBit(dLastDayOfMonth);
    EXPECT_EQ(FiringDays(2024, "10:00:00"),
              (std::vector<std::string>{"2024-01-31", "2024-02-29", "2024-03-31", "2024-04-30", "2024-05-31",
                                        "2024-06-30", "2024-07-31", "2024-08-31", "2024-09-30", "2024-10-31",
                                        "2024-11-30", "2024-12-31"}));
    EXPECT_EQ(FiringDays(2023, "10:00:00"),
              (std::vector<std::string>{"2023-01-31", "2023-02-28", "2023-03-31", "2023-04-30", "2023-05-31",
                                        "2023-06-30", "2023-07-31", "2023-08-31", "2023-09-30", "2023-10-31",
                                        "2023-11-30", "2023-12-31"}));
    // At 10:00:01 nothing fires: the event matches only its own second.
    EXPECT_TRUE(FiringDays(2023, "10:00:01").empty());
}

TEST_F(TimedEventsTest, The31stFiresOnlyInMonthsOf31Days) {
    // The 31st does not move to the last day of shorter months.
    AddEvent("10:00:00").Dates = DateBit(d31st);
    EXPECT_EQ(FiringDays(2024, "10:00:00"),
              (std::vector<std::string>{"2024-01-31", "2024-03-31", "2024-05-31", "2024-07-31", "2024-08-31",
                                        "2024-10-31", "2024-12-31"}));
}

TEST_F(TimedEventsTest, DateAndWeekdaysAreAlternatives) {
    ThvEvent& e = AddEvent("10:00:00");
    e.SetTheDate("2024-03-13");  // a Wednesday
    // With both a date and a weekday mask either one suffices: March gives every Monday plus
    // Wednesday the 13th.
    e.Days = DayBit(dMonday);
    std::vector<std::string> inMarch;
    for (const std::string& day : FiringDays(2024, "10:00:00")) {
        // rfind at position 0 tests for the "2024-03-" prefix.
        if (day.rfind("2024-03-", 0) == 0) {
            inMarch.push_back(day);
        }
    }
    EXPECT_EQ(inMarch, (std::vector<std::string>{"2024-03-04", "2024-03-11", "2024-03-13", "2024-03-18",
                                                 "2024-03-25"}));
}

TEST_F(TimedEventsTest, DisabledEventNeverFires) {
    ThvEvent& e = AddEvent("10:00:00");
    e.SetTheDate("2024-03-13");
    e.Days = kAllDays;
    // Every weekday, every date bit and a date are set, so only Enabled holds it back.
    e.Dates = 0xFFFFFFFF;
    e.Enabled = false;
    EXPECT_TRUE(FiringDays(2024, "10:00:00").empty());
}

TEST_F(TimedEventsTest, EventWithoutTimeNeverFires) {
    // A fresh event has an empty time, which matches neither midnight nor the seconds after it.
    ThvEvent& e = engine.Events().Add();
    e.Days = kAllDays;
    clock.Set(2024, 3, 13, 0, 0, 0);
    for (int i = 0; i < 3; ++i) {
        engine.CheckEvents();
        clock.Advance(milliseconds(1000));
    }
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(TimedEventsTest, SettersStoreCanonicalTextsOrShowTheirError) {
    struct Case {
        bool time;  // TheTime, else TheDate
        std::string text;
        std::string expected;
        std::string error;  // empty: no box
    };
    // A valid text is stored padded to two digits; a rejected one keeps the previous value and
    // shows one error box. "10:00" fails for lacking seconds, and an empty date is accepted
    // silently and clears the date.
    const Case cases[] = {
        {true, "9:5:3", "09:05:03", ""},
        {true, "23:59:59", "23:59:59", ""},
        {true, "", "12:00:00", "Invalid time format"},
        {true, "24:00:00", "12:00:00", "Invalid time format"},
        {true, "10:00", "12:00:00", "Invalid time format"},
        {true, "ten o'clock", "12:00:00", "Invalid time format"},
        {false, "2024-2-9", "2024-02-09", ""},
        {false, "", "", ""},
        {false, "2023-02-29", "2024-01-01", "Invalid date format"},
        {false, "13/03/2024", "2024-01-01", "Invalid date format"},
    };
    for (const Case& c : cases) {
        RecordingPrompts local;
        ThvEvent e(local);
        // These baselines make a kept value visible after a rejection; being valid, they add no
        // box.
        e.SetTheTime("12:00:00");
        e.SetTheDate("2024-01-01");
        if (c.time) {
            e.SetTheTime(c.text);
        } else {
            e.SetTheDate(c.text);
        }
        EXPECT_EQ(c.time ? e.TheTime() : e.TheDate(), c.expected) << c.text;
        const std::vector<RecordingPrompts::Box> expectedBoxes =
            c.error.empty() ? std::vector<RecordingPrompts::Box>{}
                            : std::vector<RecordingPrompts::Box>{{"error", c.error}};
        EXPECT_EQ(local.boxes, expectedBoxes) << c.text;
    }
    RecordingPrompts local;
    // A new event starts enabled with no days or dates, and its time stays empty.
    ThvEvent fresh(local);
    fresh.SetTheTime("");
    EXPECT_EQ(fresh.TheTime(), "");
    EXPECT_TRUE(fresh.Enabled);
    EXPECT_EQ(fresh.Days, 0);
    EXPECT_EQ(fresh.Dates, 0u);
}

TEST_F(TimedEventsTest, FiringShowsHeadingDescriptionAndMemoAfterTheHook) {
    ThvEvent& e = AddEvent("10:00:00", "Dentist");
    e.Days = kAllDays;
    e.Memo = "Bring the card\r\nFloor 2";
    e.SoundAlert = "True";
    std::vector<std::string> hooked;
    // The hook runs before the box opens and receives the fired event.
    engine.OnFiring = [&](const ThvEvent& fired) {
        EXPECT_TRUE(prompts.boxes.empty());  // before the box opens
        hooked.push_back(fired.Description + "/" + fired.SoundAlert);
    };
    clock.Set(2024, 3, 13, 10, 0, 0, 300);
    engine.CheckEvents();
    EXPECT_EQ(hooked, std::vector<std::string>{"Dentist/True"});
    EXPECT_EQ(prompts.boxes, (std::vector<RecordingPrompts::Box>{
                                 {"plain", kHeading + "\r\nDentist\r\nBring the card\r\nFloor 2"}}));
    EXPECT_TRUE(e.Enabled);  // it fires again the next day
}

// Ticks in milliseconds after 09:59:58.000, from a fresh engine; the event's second is 2000..2999.
TEST_F(TimedEventsTest, FiresExactlyOnceHoweverTheTicksFall) {
    const struct {
        const char* name;
        std::vector<int> ticks;
        std::size_t boxes;
    } cases[] = {
        {"on time", {500, 1500, 2500, 3500, 4500}, 1},
        {"late tick skips the second", {500, 1980, 3020, 4000}, 1},
        {"early and late around the second", {1999, 2000, 2999, 3001}, 1},
        {"doubled ticks", {1500, 2100, 2100, 2200, 2900, 3100, 3100}, 1},
        {"fast timer", {1900, 2150, 2400, 2650, 2900, 3150}, 1},
        {"one tick late in the second", {2999}, 1},
        {"ticks before the second only", {1000, 1999}, 0},
        {"first tick in the second after", {3000, 3999}, 0},
    };
    for (const auto& c : cases) {
        RecordingPrompts local;
        FakeClock fake;
        ThvTimedEvents timed(fake, local);
        ThvEvent& e = timed.Events().Add();
        e.SetTheTime("10:00:00");
        e.Days = kAllDays;
        for (int t : c.ticks) {
            fake.Set(2024, 3, 13, 9, 59, 58);
            fake.Advance(milliseconds(t));
            timed.CheckEvents();
        }
        EXPECT_EQ(local.boxes.size(), c.boxes) << c.name;
    }
}

TEST_F(TimedEventsTest, CatchesUpAGapWithinTheWindowOnly) {
    const struct {
        int gapSeconds;
        bool fires;
    } cases[] = {
        {30, true}, {ThvTimedEvents::kCatchUpSeconds, true}, {ThvTimedEvents::kCatchUpSeconds + 1, false}};
    for (const auto& c : cases) {
        RecordingPrompts local;
        FakeClock fake;
        ThvTimedEvents timed(fake, local);
        ThvEvent& e = timed.Events().Add();
        e.SetTheTime("10:00:00");
        e.Days = kAllDays;
        // The previous check was gapSeconds before 10:00:10.
        fake.Set(2024, 3, 13, 10, 0, 10, 500);
        fake.Advance(milliseconds(-1000 * c.gapSeconds));
        timed.CheckEvents();
        fake.Set(2024, 3, 13, 10, 0, 10, 500);
        timed.CheckEvents();
        EXPECT_EQ(local.boxes.size(), c.fires ? 1u : 0u) << c.gapSeconds;
    }
}

TEST_F(TimedEventsTest, ACaughtUpWindowUsesTheDateOfEachSecond) {
    AddEvent("23:59:59", "last day").Dates = DateBit(dLastDayOfMonth);
    ThvEvent& first = AddEvent("00:00:00", "first");
    first.SetTheDate("2024-03-01");
    // The gap to 00:00:01.100 on 1 March holds 23:59:59 on 29 February, the leap month's last day,
    // and 00:00:00 on 1 March; each second is matched against its own date, in time order.
    clock.Set(2024, 2, 29, 23, 59, 58, 900);
    engine.CheckEvents();
    clock.Set(2024, 3, 1, 0, 0, 1, 100);
    engine.CheckEvents();
    ASSERT_EQ(prompts.boxes.size(), 2u);
    EXPECT_EQ(prompts.boxes[0].text, kHeading + "\r\nlast day\r\n");
    EXPECT_EQ(prompts.boxes[1].text, kHeading + "\r\nfirst\r\n");
}

TEST_F(TimedEventsTest, ClockSteppingBackALittleDoesNotFireAgain) {
    AddEvent("10:00:00").Days = kAllDays;
    clock.Set(2024, 3, 13, 10, 0, 0, 200);
    engine.CheckEvents();
    // The clock steps back from 10:00:00.200 to 09:59:59.700 and then passes 10:00:00 again; the
    // second already fired is not fired twice.
    clock.Set(2024, 3, 13, 9, 59, 59, 700);
    engine.CheckEvents();
    clock.Set(2024, 3, 13, 10, 0, 0, 300);
    engine.CheckEvents();
    clock.Set(2024, 3, 13, 10, 0, 1, 300);
    engine.CheckEvents();
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

TEST_F(TimedEventsTest, NestedChecksInAnOpenBoxFireEachEventOnce) {
    AddEvent("10:00:00", "a").Days = kAllDays;
    AddEvent("10:00:01", "b").Days = kAllDays;
    AddEvent("10:00:00", "c").Days = kAllDays;
    // While a box is open the timer keeps ticking: three more ticks, 400 ms apart.
    int depth = 0;
    // Only the first box ticks; boxes opened by the nested ticks return at once.
    prompts.onShow = [&](const RecordingPrompts::Box&) {
        if (depth++ == 0) {
            for (int i = 0; i < 3; ++i) {
                clock.Advance(milliseconds(400));
                engine.CheckEvents();
            }
        }
        --depth;
    };
    // a fires at 10:00:00.500 and its box ticks at .900, 10:00:01.300 and 10:00:01.700. The nested
    // checks fire b at 10:00:01 but leave c, whose second the outer check is still working
    // through; c comes when a's box closes and the outer check resumes, so the order is a, b, c
    // with each once.
    clock.Set(2024, 3, 13, 10, 0, 0, 500);
    engine.CheckEvents();
    clock.Advance(milliseconds(400));
    engine.CheckEvents();
    std::vector<std::string> order;
    for (const auto& box : prompts.boxes) {
        // The description's first letter follows the heading and its CRLF.
        order.push_back(box.text.substr(kHeading.size() + 2, 1));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(TimedEventsTest, ACheckResumingOnAShrunkOrRebuiltListStops) {
    // The rebuilt list is empty, shorter than, or longer than the three events the outer check was
    // walking.
    for (int kept : {0, 1, 5}) {
        RecordingPrompts local;
        FakeClock fake({2024, 3, 13, 10, 0, 0, 100});
        ThvTimedEvents timed(fake, local);
        auto fill = [&](int n) {
            for (int i = 0; i < n; ++i) {
                ThvEvent& e = timed.Events().Add();
                e.SetTheTime("10:00:00");
                e.Days = kAllDays;
                e.Description = "new";
            }
        };
        fill(3);
        bool rebuilt = false;
        local.onShow = [&](const RecordingPrompts::Box&) {
            if (std::exchange(rebuilt, true)) {
                return;
            }
            timed.Events().Clear();
            fill(kept);
            timed.CheckEvents();  // the same second: already taken
        };
        timed.CheckEvents();
        // Only the first old event fired: the resumed check stops rather than walk the new list,
        // and the nested check found 10:00:00 already taken.
        EXPECT_EQ(local.boxes.size(), 1u) << kept;
        EXPECT_EQ(timed.Events().Count(), kept);
    }
}

TEST_F(TimedEventsTest, TimerSwitchReportsChangesAndSkipsTheTimeOff) {
    std::vector<bool> changes;
    // Reports only real changes: switching on twice in a row gives one report.
    engine.OnTimerEnabledChanged = [&](bool on) { changes.push_back(on); };
    EXPECT_FALSE(engine.TimerEnabled());
    engine.SetTimerEnabled(true);
    engine.SetTimerEnabled(true);
    AddEvent("10:00:00").Days = kAllDays;
    clock.Set(2024, 3, 13, 9, 59, 59, 500);
    engine.CheckEvents();
    // Off and on again between 09:59:59.500 and 10:00:01.500: the 10:00:00 in that gap is not
    // caught up, so no box appears.
    engine.SetTimerEnabled(false);
    engine.SetTimerEnabled(true);
    clock.Set(2024, 3, 13, 10, 0, 1, 500);
    engine.CheckEvents();
    EXPECT_TRUE(engine.TimerEnabled());
    EXPECT_EQ(changes, (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(prompts.boxes.empty());
}

}  // namespace
}  // namespace vantle
