/*
 * Checks QSettingsStore against a real config file in a temporary directory. Values written by one
 * store are read back by a new store on the same path. A missing key reads as nullopt, and a value
 * that is present but not a 32-bit integer throws ESettingsError.
 */
#include "accounts/ui/qsettings_store.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace vantle {
namespace {

TEST(QSettingsStore, KeepsIntegersAndTellsMissingFromPresent) {
    testing::TempDir dir;
    const QString path = QString::fromStdString(dir.File("Vantle.conf"));
    {
        QSettingsStore store(path);
        store.OpenOrCreate();
        EXPECT_FALSE(store.Has("Interval"));
        EXPECT_EQ(store.Read("Interval"), std::nullopt);
        store.Write("Interval", 30);
        store.Write("StayOnTop", -1);
    }
    QSettingsStore reopened(path);
    reopened.OpenOrCreate();
    EXPECT_TRUE(reopened.Has("Interval"));
    EXPECT_EQ(reopened.Read("Interval"), 30);
    EXPECT_EQ(reopened.Read("StayOnTop"), -1);
}

TEST(QSettingsStore, AValueThatIsNotA32BitIntegerIsAnError) {
    testing::TempDir dir;
    const std::string path = dir.File("Vantle.conf");
    // 4294967296 is one past the unsigned 32-bit range, so reading it throws; the leading space in
    // " 2" still parses as 2.
    std::ofstream(path) << "[General]\nInterval=soon\nStayOnTop=4294967296\nStartupFolder= 2\n";
    QSettingsStore store(QString::fromStdString(path));
    store.OpenOrCreate();
    EXPECT_TRUE(store.Has("Interval"));
    EXPECT_THROW(store.Read("Interval"), ESettingsError);
    EXPECT_THROW(store.Read("StayOnTop"), ESettingsError);
    EXPECT_EQ(store.Read("StartupFolder"), 2);
}

}  // namespace
}  // namespace vantle
