/*
 * Checks how error messages are finished with a full stop, and Guarded, which runs a step and
 * turns a thrown error into exactly one report box.
 */
#include "app/error_report.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/recording_prompts.h"

namespace vantle {
namespace {

TEST(ErrorReportText, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
    const struct {
        std::string message, shown;
    } cases[] = {
        {"Stream read error", "Stream read error."},
        {"Winsock error no 10060", "Winsock error no 10060."},
        {"Ends in a dot.", "Ends in a dot."},
        {"Asks?", "Asks?."},  // '?' sorts after '.'
        {"Exclaims!", "Exclaims!"},
        {"Ends in a dash-", "Ends in a dash-"},
        {"Ends in a slash/", "Ends in a slash/."},
        {"Ends in a blank ", "Ends in a blank "},
        {"Caf\xe9", "Caf\xe9."},  // 8-bit letters count as letters
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ErrorReportText(c.message), c.shown) << c.message;
    }
}

TEST(Guarded, ReportsTheErrorAndStopsTheStepThere) {
    testing::RecordingPrompts prompts;
    bool after = false;
    // The step throws before setting after, so Guarded returns false and shows the message with a
    // full stop added.
    const bool completed = Guarded(prompts, [&] {
        throw std::runtime_error("Cannot open file /x/reminder.dat");
        after = true;
    });
    EXPECT_FALSE(completed);
    EXPECT_FALSE(after);
    ASSERT_EQ(prompts.boxes.size(), 1u);
    EXPECT_EQ(prompts.boxes[0],
              (testing::RecordingPrompts::Box{"report", "Cannot open file /x/reminder.dat."}));

    // A step that finishes returns true and adds no box.
    EXPECT_TRUE(Guarded(prompts, [] {}));
    EXPECT_EQ(prompts.boxes.size(), 1u);
}

}  // namespace
}  // namespace vantle
