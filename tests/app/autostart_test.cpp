/*
 * Checks that the autostart entry is placed under XDG_CONFIG_HOME/autostart, holds a desktop entry
 * whose Exec line quotes the program path, is removed again, and that a failed write raises an
 * error naming the entry.
 */
#include "app/autostart.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_dir.h"

namespace vantle {
namespace {

TEST(Autostart, WritesAndRemovesTheUsersEntry) {
    testing::TempDir dir;
    // The environment variable decides where the entry goes, so the test keeps it inside the temp
    // folder.
    setenv("XDG_CONFIG_HOME", dir.File("config").c_str(), 1);
    EXPECT_EQ(AutostartEntryPath(), dir.File("config/autostart/vantle.desktop"));
    EXPECT_FALSE(AutostartEntryExists());

    SetAutostart(true, "/opt/my apps/vantle");
    ASSERT_TRUE(AutostartEntryExists());
    const std::string entry = testing::TempDir::Read(AutostartEntryPath());
    EXPECT_NE(entry.find("[Desktop Entry]\n"), std::string::npos);
    // The quotes keep a path containing a blank as one word.
    EXPECT_NE(entry.find("\nExec=\"/opt/my apps/vantle\"\n"), std::string::npos);

    SetAutostart(false, "/opt/my apps/vantle");
    EXPECT_FALSE(AutostartEntryExists());
    EXPECT_NO_THROW(SetAutostart(false, "/opt/vantle"));  // nothing to remove is no error

    // A folder that cannot be made: the error names the entry.
    testing::TempDir::Write(dir.File("file"), "x");
    // A regular file sits where the config folder should be, so the autostart folder cannot be
    // made. The error names the entry path, not the folder.
    setenv("XDG_CONFIG_HOME", dir.File("file").c_str(), 1);
    try {
        SetAutostart(true, "/usr/bin/vantle");
        FAIL() << "no error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Cannot create file " + dir.File("file/autostart/vantle.desktop"));
    }
    // Unset so that later tests do not inherit the temporary config folder.
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
}  // namespace vantle
