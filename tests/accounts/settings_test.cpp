#include "accounts/settings.h"

#include <gtest/gtest.h>

#include "support/memory_settings_store.h"

namespace vantle {
namespace {

using testing::MemorySettingsStore;

TEST(Settings, FirstRunWritesTheFiveDefaultsInOrder) {
    MemorySettingsStore store;
    Settings s;
    LoadFromRegistry(store, s);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"StartupFolder", "Interval", "CheckOnStartup",
                                                      "MailNotification", "StayOnTop"}));
    EXPECT_EQ(s.StartupFolder, 0);
    EXPECT_EQ(s.Interval, 15);
    EXPECT_TRUE(s.CheckOnStartup);
    EXPECT_TRUE(s.MailNotification);
    EXPECT_FALSE(s.StayOnTop);
    EXPECT_EQ(std::get<int32_t>(store.values["CheckOnStartup"]), 1);
}

TEST(Settings, APartialStoreKeepsItsValuesAndGetsOnlyTheMissingOnes) {
    MemorySettingsStore store;
    store.values = {{"Interval", 0}, {"StayOnTop", -3}, {"StartupFolder", 7}};
    Settings s;
    LoadFromRegistry(store, s);
    EXPECT_EQ(store.writes, (std::vector<std::string>{"CheckOnStartup", "MailNotification"}));
    EXPECT_EQ(s.Interval, 0);  // used as it is: no range check
    EXPECT_EQ(s.StartupFolder, 7);
    EXPECT_TRUE(s.StayOnTop);  // any non-zero value is true
}

TEST(Settings, AValueOfTheWrongTypeStopsLoadingThere) {
    MemorySettingsStore store;
    store.values = {
        {"StartupFolder", 1}, {"Interval", 20}, {"CheckOnStartup", std::string("yes")}, {"StayOnTop", 1}};
    Settings s;  // zero and false, as at start-up
    LoadFromRegistry(store, s);
    // Filling in only asks whether a value exists, so the missing one is still written...
    EXPECT_EQ(store.writes, (std::vector<std::string>{"MailNotification"}));
    EXPECT_TRUE(s.MailNotification);
    // ...and reading stops at the text value: the two before it are read, the rest keep theirs.
    EXPECT_EQ(s.StartupFolder, 1);
    EXPECT_EQ(s.Interval, 20);
    EXPECT_FALSE(s.CheckOnStartup);
    EXPECT_FALSE(s.StayOnTop);
}

TEST(Settings, AKeyThatCannotBeOpenedLeavesEverythingAlone) {
    MemorySettingsStore store;
    store.failOpen = true;
    Settings s;
    s.Interval = 42;
    LoadFromRegistry(store, s);
    EXPECT_EQ(s.Interval, 42);
    SaveToRegistry(store, s);
    EXPECT_TRUE(store.values.empty());
}

TEST(Settings, SavingWritesFlagsAsOneOrZeroAndStopsAtAFailedWrite) {
    MemorySettingsStore store;
    store.values["StayOnTop"] = 9;
    Settings s{1, 30, true, false, true};
    SaveToRegistry(store, s);
    EXPECT_EQ(std::get<int32_t>(store.values["StayOnTop"]), 1);
    EXPECT_EQ(std::get<int32_t>(store.values["MailNotification"]), 0);
    EXPECT_EQ(std::get<int32_t>(store.values["Interval"]), 30);

    MemorySettingsStore failing;
    failing.failWriteOf = "CheckOnStartup";
    failing.values["StayOnTop"] = 0;
    SaveToRegistry(failing, s);
    EXPECT_EQ(failing.writes, (std::vector<std::string>{"StartupFolder", "Interval"}));
    EXPECT_EQ(std::get<int32_t>(failing.values["StayOnTop"]), 0);
}

TEST(Settings, TimerPeriodIsTheSigned32BitProduct) {
    EXPECT_EQ(MailTimerPeriod(15), 900000);
    EXPECT_EQ(MailTimerPeriod(0), 0);
    EXPECT_EQ(MailTimerPeriod(999), 59940000);
    EXPECT_EQ(MailTimerPeriod(40000), -1894967296);  // wraps as the 32-bit product does
}

}  // namespace
}  // namespace vantle
