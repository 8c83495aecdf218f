/*
 * Runs the built vantlectl binary through the shell, using VANTLECTL as its path. The test checks
 * that write and dump give the same results through real stdin, stdout, stderr and exit codes as
 * the in-process tests expect.
 */
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <sys/wait.h>

namespace vantle {
namespace {

using testing::TempDir;

// Wraps s in single quotes for the shell. Each ' becomes '\'', which ends the quote, adds an
// escaped quote and reopens it; for example, it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// std::system returns a wait status. Only a normal exit gives its code; death by a signal gives
// -1.
int Shell(const std::string& command) {
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(VantlectlBinaryTest, WriteThenDumpThroughRealStreams) {
    TempDir dir;
    const std::string bin = Quote(VANTLECTL);
    const std::string json = R"({"rows":[{"image":3,"cells":["caf\u00e9","\u0000\u00ff"],"children":[{}]}]})";
    TempDir::Write(dir.File("in.json"), json);
    ASSERT_EQ(Shell(bin + " write " + Quote(dir.File("t.dat")) + " < " + Quote(dir.File("in.json"))), 0);
    ASSERT_EQ(Shell(bin + " dump " + Quote(dir.File("t.dat")) + " > " + Quote(dir.File("out.json"))), 0);
    EXPECT_EQ(TempDir::Read(dir.File("out.json")),
              "{\"rows\":[{\"image\":3,\"selected\":-1,\"state\":-1,\"tag\":0,\"cells\":[\"caf\xC3\xA9\","
              "\"\\u0000\xC3\xBF\"],\"children\":[{\"image\":0,\"selected\":-1,\"state\":-1,\"tag\":0,"
              "\"cells\":[],\"children\":[]}]}]}\n");

    // Keeping only the first 40 bytes cuts the written file short, so dump hits a read error and
    // exits with 1.
    TempDir::Write(dir.File("cut.dat"), TempDir::Read(dir.File("t.dat")).substr(0, 40));
    EXPECT_EQ(
        Shell(bin + " dump " + Quote(dir.File("cut.dat")) + " > /dev/null 2> " + Quote(dir.File("err"))), 1);
    EXPECT_EQ(TempDir::Read(dir.File("err")), "vantlectl: Stream read error\n");
    EXPECT_EQ(Shell(bin + " bogus 2> /dev/null"), 2);
    EXPECT_EQ(Shell(bin + " --help > /dev/null"), 0);
}

}  // namespace
}  // namespace vantle
