/*
 * Checks how the data folder is chosen and how JoinPath joins names. The program's folder is used
 * when it is writable and not an installed layout; otherwise a folder under XDG_DATA_HOME, or else
 * under HOME, is used and created on demand.
 */
#include "app/data_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/temp_dir.h"

namespace vantle {
namespace {

TEST(DataFolder, TheProgramsFolderWhenWritableElseTheUsersDataFolder) {
    testing::TempDir dir;
    // An existing, writable program folder is used as it is.
    EXPECT_EQ(DataFolder(dir.Path()), dir.Path());

    const std::string xdg = dir.File("xdg");
    setenv("XDG_DATA_HOME", xdg.c_str(), 1);
    // A missing program folder falls back to the user's data folder, which is created on the spot.
    EXPECT_EQ(DataFolder(dir.File("no-such-folder")), xdg + "/Vantle");
    struct stat st {};
    EXPECT_EQ(stat((xdg + "/Vantle").c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));

    // An installed program (share/vantle beside its bin folder) keeps data in the user's folder
    // even when its own folder is writable.
    std::filesystem::create_directories(dir.File("prefix/bin"));
    std::filesystem::create_directories(dir.File("prefix/share/vantle"));
    EXPECT_EQ(DataFolder(dir.File("prefix/bin")), xdg + "/Vantle");

    unsetenv("XDG_DATA_HOME");
    // Without XDG_DATA_HOME, the user folder is built from HOME plus .local/share.
    setenv("HOME", dir.Path().c_str(), 1);
    EXPECT_EQ(UserDataFolder(), dir.Path() + "/.local/share/Vantle");
}

TEST(DataFolder, JoinPathAddsOneSeparator) {
    EXPECT_EQ(JoinPath("/a/b", "reminder.dat"), "/a/b/reminder.dat");
    // A root gets no second separator, and an empty folder leaves the bare file name.
    EXPECT_EQ(JoinPath("/", "reminder.dat"), "/reminder.dat");
    EXPECT_EQ(JoinPath("", "reminder.dat"), "reminder.dat");
}

}  // namespace
}  // namespace vantle
