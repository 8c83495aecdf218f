/*
 * Drives the vantlectl command line in-process through Vantlectl, which takes the arguments and
 * standard input and returns the exit status with the captured output and error text. The tests
 * pin the contract of dump and write. JSON goes to stdout with a trailing newline, and messages go
 * to stderr with the prefix "vantlectl: ". The status is 0 on success, 1 when a file operation or
 * the JSON fails, and 2 for usage errors. Write and dump are checked against each other by passing
 * a file through both, and the file on disk is compared byte for byte.
 */
#include "cli/commands.h"
#include "run_vantlectl.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace vantle {
namespace {

using testing::TempDir;

// One row with the default row fields, showing the key order dump writes: image, selected, state,
// tag, cells, children. An empty cell stays as an empty string.
const std::string kExampleJson =
    R"({"rows":[{"image":0,"selected":-1,"state":-1,"tag":0,"cells":["abc",""],"children":[]}]})";

// VANTLE_TEST_DATA must be defined at build time as the fixture folder's path, or this does not
// compile.
std::string Fixture(const std::string& name) {
    return std::string(VANTLE_TEST_DATA) + "/" + name;
}

using Result = testing::VantlectlResult;
using testing::Vantlectl;

TEST(VantlectlTest, DumpPrintsTheExampleTable) {
    const Result r = Vantlectl({"dump", Fixture("one_row_abc_and_empty.dat")});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, kExampleJson + "\n");
    EXPECT_EQ(r.err, "");
}

// A truncated file still yields the rows read before the cut. The partly read third row keeps only
// the cells it got, and dump then exits with 1 and reports the read error.
TEST(VantlectlTest, DumpOfACutFilePrintsWhatWasReadThenFails) {
    const Result r = Vantlectl({"dump", Fixture("cut_inside_third_row.dat")});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, R"({"rows":[{"image":1,"selected":-1,"state":-1,"tag":0,"cells":["one"],"children":[]},)"
                     R"({"image":2,"selected":-1,"state":-1,"tag":2,"cells":["two","2"],"children":[]},)"
                     R"({"image":7,"selected":8,"state":9,"tag":99,"cells":["first"],"children":[]}]})"
                     "\n");
    EXPECT_EQ(r.err, "vantlectl: Stream read error\n");
}

TEST(VantlectlTest, DumpOfAMissingFileFails) {
    TempDir dir;
    const std::string path = dir.File("absent.dat");
    const Result r = Vantlectl({"dump", path});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vantlectl: Cannot open file " + path + "\n");
}

TEST(VantlectlTest, WriteThenDumpRoundTripsEveryByte) {
    TempDir dir;
    const std::string path = dir.File("t.dat");
    // Cell 0: U+0001..U+00FF as \u escapes; cell 1: U+0000..U+00FF, raw UTF-8 where JSON allows.
    std::string escaped;
    std::string raw;
    char buf[8];
    for (int c = 0; c < 256; ++c) {
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        escaped += buf;
        if (c < 0x20 || c == '"' || c == '\\')
            raw += buf;
        else if (c < 0x80)
            raw += static_cast<char>(c);
        else
            raw += std::string{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    }
    const std::string json = R"({"rows":[{"tag":4294967295,"cells":[")" + escaped.substr(6) + R"(",")" + raw +
                             R"("],"children":[{"image":5}]}]})";
    const Result w = Vantlectl({"write", path}, json);
    ASSERT_EQ(w.status, 0) << w.err;
    EXPECT_EQ(w.err, "");

    const std::string bytes = TempDir::Read(path);
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    // Both searches expect a 0xFF byte directly before a cell's bytes. Cell 0 holds bytes 1 to
    // 255; cell 1 was given 256 bytes but is expected with only bytes 0 to 254.
    EXPECT_NE(bytes.find("\xFF" + all.substr(1)), std::string::npos);
    EXPECT_NE(bytes.find("\xFF" + all.substr(0, 255)), std::string::npos);  // 256 bytes: cut to 255

    const Result d = Vantlectl({"dump", path});
    ASSERT_EQ(d.status, 0) << d.err;
    // Writing dump's output back must give the identical file, so the shortened cell and every
    // default survive a second pass.
    const Result again = Vantlectl({"write", dir.File("again.dat")}, d.out);
    ASSERT_EQ(again.status, 0) << again.err;
    EXPECT_EQ(TempDir::Read(dir.File("again.dat")), bytes);
    EXPECT_NE(d.out.find(R"("tag":4294967295)"), std::string::npos);
    // The child given only an image comes back with the defaults: selected -1, state -1, tag 0,
    // and empty cells and children.
    EXPECT_NE(
        d.out.find(R"("children":[{"image":5,"selected":-1,"state":-1,"tag":0,"cells":[],"children":[]}])"),
        std::string::npos);
}

TEST(VantlectlTest, BadJsonLeavesTheFileUntouched) {
    TempDir dir;
    const std::string path = dir.File("t.dat");
    // The target starts as a copy of a fixture, so any write, full or partial, would change the
    // bytes the loop compares.
    const std::string before = TempDir::Read(Fixture("cut_inside_third_row.dat"));
    TempDir::Write(path, before);
    const struct {
        const char* json;
        const char* err;
    } cases[] = {
        {R"({"rows":[{"cells":["ok"]},]})",
         "vantlectl: bad table JSON: line 1, column 27: expected a value\n"},
        {R"({"rows":[{"cells":["\u0101"]}]})",
         "vantlectl: bad table JSON: rows[0].cells[0] (line 1, column 20): character U+0101 is above U+00FF; "
         "a cell holds bytes\n"},
        {"", "vantlectl: bad table JSON: line 1, column 1: unexpected end of input, expected a value\n"},
    };
    // Each failure is reported with a position and leaves the file's bytes as they were. The cases
    // cover a syntax error, a character that is valid JSON but above U+00FF, and empty input.
    for (const auto& c : cases) {
        const Result r = Vantlectl({"write", path}, c.json);
        EXPECT_EQ(r.status, 1) << c.json;
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(TempDir::Read(path), before) << c.json;
    }
    // Only t.dat may remain in the folder, so failed writes must not leave other files behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), {}), 1);
}

TEST(VantlectlTest, WriteReportsASaveError) {
    TempDir dir;
    // The folder "no folder" does not exist, so the file cannot be created and write exits with 1.
    const std::string path = dir.File("no folder/t.dat");
    const Result r = Vantlectl({"write", path}, R"({"rows":[]})");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantlectl: Cannot create file " + path + "\n");
}

TEST(VantlectlTest, UsageErrorsExitWith2) {
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"frobnicate"},
        {"dump"},
        {"dump", "a", "b"},
        {"dump", "--data-dir", "x", "a"},  // dump reads a file, not the data folder
        {"write", "-x"},
        {"--data-dir", "x"},
    };
    // Every bad command line exits with 2, prints nothing on stdout and puts a prefixed message
    // with the usage text on stderr. rfind with position 0 tests for a prefix.
    for (const auto& args : cases) {
        const Result r = Vantlectl(args);
        EXPECT_EQ(r.status, 2) << ::testing::PrintToString(args);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err.rfind("vantlectl: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: vantlectl COMMAND"), std::string::npos) << r.err;
    }
}

// When help is asked for, the usage goes to stdout with status 0, even after a command name.
TEST(VantlectlTest, HelpGoesToStdout) {
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--help"}, {"-h"}, {"dump", "--help"}}) {
        const Result r = Vantlectl(args);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out.rfind("usage: vantlectl COMMAND", 0), 0u);
        EXPECT_NE(r.out.find("  dump FILE "), std::string::npos);
        EXPECT_NE(r.out.find("  write FILE "), std::string::npos);
    }
}

TEST(VantlectlTest, DoubleDashEndsTheOptions) {
    // After --, the word --help is a file name rather than an option, so dump tries to open it and
    // fails with 1.
    const Result r = Vantlectl({"dump", "--", "--help"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "vantlectl: Cannot open file --help\n");
}

}  // namespace
}  // namespace vantle
