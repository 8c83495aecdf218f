/*
 * Runs the vantlectl accounts command against a temporary data folder and checks listing, adding
 * and refusals. The fixture's List and Add build the argument vector, and Add passes the password
 * as the child's standard input. Tests compare exit status, standard output and standard error
 * exactly. Adding writes accounts.dat in the layout the wizard and editor use, which one test
 * reads back raw. Others pin the blank-field and length messages, the handling of a damaged file,
 * and which argument lists are usage errors with status 2.
 */
#include "cli/accounts_command.h"
#include "run_vantlectl.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "accounts/account_table.h"
#include "cli/commands.h"
#include "support/temp_dir.h"
#include "table/record_table.h"

namespace vantle {
namespace {

using testing::TempDir;

using Result = testing::VantlectlResult;
using testing::Vantlectl;

class AccountsCommandTest : public ::testing::Test {
protected:
    // Each listed row is tab-separated; with passwords set, --show-passwords adds the plain-text
    // password as a sixth field.
    Result List(bool passwords = false) {
        std::vector<std::string> args{"accounts", "--data-dir", dir.Path()};
        if (passwords)
            args.push_back("--show-passwords");
        return Vantlectl(args);
    }

    // Uses the --data-dir=DIR spelling while List uses two words, so both forms are exercised.
    Result Add(std::vector<std::string> options, const std::string& password) {
        std::vector<std::string> args{"accounts", "add", "--data-dir=" + dir.Path()};
        args.insert(args.end(), options.begin(), options.end());
        return Vantlectl(args, password);
    }

    TempDir dir;
};

TEST_F(AccountsCommandTest, AddsAsTheWizardAndEditorWouldAndListsThem) {
    EXPECT_EQ(List().out, "");  // no accounts.dat yet
    // Without --port and --inactive, the account gets port 110 and active True, as the first
    // listed row shows.
    Result r = Add({"--description", "Home", "--server", "pop.example.com", "--user", "me"}, "s3cret\n");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out + r.err, "");
    // The port is kept as typed even when it is not numeric. Only the password's first line
    // counts, without its CR LF.
    r = Add(
        {"--description=Work mail", "--server=mail.example.org", "--user=j.doe", "--port=abc", "--inactive"},
        "tab\there\r\n");
    ASSERT_EQ(r.status, 0) << r.err;

    r = List();
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out,
              "Home\tpop.example.com\tme\t110\tTrue\n"
              "Work mail\tmail.example.org\tj.doe\tabc\tFalse\n");
    // Listing turns the stored tab into a space so each row keeps six fields; the raw row below
    // still has the tab inside the enciphered password.
    EXPECT_EQ(List(true).out,
              "Home\tpop.example.com\tme\t110\tTrue\ts3cret\n"
              "Work mail\tmail.example.org\tj.doe\tabc\tFalse\ttab here\n");

    // On disk: the wizard's spare cells, the password enciphered, a private file.
    RecordTable raw;
    raw.LoadFromFile(AccountFile(dir.Path()));
    ASSERT_EQ(raw.Count(), 2);
    // Ten cells: the five fields with the password enciphered by TransformPassword in fourth
    // place, then four single-space spare cells.
    EXPECT_EQ(raw.Row(1)->cells,
              (std::vector<std::string>{"Work mail", "mail.example.org", "j.doe",
                                        TransformPassword("tab\there"), "abc", "False", " ", " ", " ", " "}));
    struct stat st {};
    ASSERT_EQ(::stat(AccountFile(dir.Path()).c_str(), &st), 0);
    // Only the owner may read or write the file.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(AccountsCommandTest, RefusedAccountsLeaveTheFileUntouched) {
    ASSERT_EQ(Add({"--description", "Home", "--server", "s", "--user", "u"}, "pw").status, 0);
    const std::string before = TempDir::Read(AccountFile(dir.Path()));
    // Each refusal exits 1 with its message after "vantlectl: ". An empty first line counts as a
    // blank password even when later lines follow. The limits are 5 characters for the port, 100
    // for the description and 50 for the password.
    const struct {
        std::vector<std::string> options;
        std::string password;
        std::string err;
    } cases[] = {
        {{"--description", "", "--server", "s", "--user", "u"}, "pw\n", "Description field can't be blank!"},
        {{"--description", "d", "--server", "", "--user", ""},
         "pw\n",
         "Incoming server field can't be blank"},
        {{"--description", "d", "--server", "s", "--user", ""}, "pw\n", "Username file can't be blank!"},
        {{"--description", "d", "--server", "s", "--user", "u"},
         "\nsecond line",
         "Password field can't be blank"},
        {{"--description", "d", "--server", "s", "--user", "u"}, "", "Password field can't be blank"},
        {{"--description", "d", "--server", "s", "--user", "u", "--port", ""},
         "pw",
         "Server port field can't be blank!"},
        {{"--description", "d", "--server", "s", "--user", "u", "--port", "123456"},
         "pw",
         "--port is longer than 5 characters"},
        {{"--description", std::string(101, 'd'), "--server", "s", "--user", "u"},
         "pw",
         "--description is longer than 100 characters"},
        {{"--description", "d", "--server", "s", "--user", "u"},
         std::string(51, 'p'),
         "the password is longer than 50 characters"},
    };
    for (const auto& c : cases) {
        const Result r = Add(c.options, c.password);
        EXPECT_EQ(r.status, 1) << c.err;
        EXPECT_EQ(r.err, "vantlectl: " + c.err + "\n");
    }
    // Fifty two-byte characters are within the limit.
    std::string fifty;
    for (int i = 0; i < 50; ++i)
        fifty += "\xC3\xA9";
    EXPECT_EQ(Add({"--description", "d", "--server", "s", "--user", "u"}, fifty).status, 0);
    EXPECT_NE(TempDir::Read(AccountFile(dir.Path())), before);

    // A damaged file is neither listed past its damage nor overwritten.
    const std::string damaged = TempDir::Read(AccountFile(dir.Path())).substr(0, 38);
    TempDir::Write(AccountFile(dir.Path()), damaged);
    Result r = Add({"--description", "d", "--server", "s", "--user", "u"}, "pw");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "vantlectl: Stream read error\n");
    EXPECT_EQ(TempDir::Read(AccountFile(dir.Path())), damaged);
    // Listing prints what it read before the error, with the missing fields empty, and still exits
    // 1.
    r = List();
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "Home\t\t\t\t\n");  // the first cell was read before the cut
    EXPECT_EQ(r.err, "vantlectl: Stream read error\n");
}

TEST_F(AccountsCommandTest, BadArgumentsAreUsageErrors) {
    // Each list is a usage error: an unknown subcommand, a stray positional, a missing --user,
    // options of the other subcommand, a --data-dir with no value or an empty one, an unknown
    // option, and an option without its value.
    const std::vector<std::string> cases[] = {
        {"accounts", "remove"},
        {"accounts", "add", "extra", "--description", "d", "--server", "s", "--user", "u"},
        {"accounts", "add", "--description", "d", "--server", "s"},
        {"accounts", "add", "--description", "d", "--server", "s", "--user", "u", "--show-passwords"},
        {"accounts", "--inactive"},
        {"accounts", "--port", "110"},
        {"accounts", "--data-dir"},
        {"accounts", "--data-dir="},
        {"accounts", "--bogus"},
        {"accounts", "add", "--description"},
    };
    for (const auto& args : cases) {
        const Result r = Vantlectl(args);
        EXPECT_EQ(r.status, 2) << args.back();
        EXPECT_EQ(r.err.rfind("vantlectl: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("usage: vantlectl COMMAND"), std::string::npos);
    }
    // --help is not an error: the usage goes to standard output with status 0.
    const Result help = Vantlectl({"accounts", "--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("  accounts add [--data-dir DIR] --description D --server S --user U [--port P] "
                            "[--inactive]\n"),
              std::string::npos)
        << help.out;

    // A folder that does not exist is a runtime failure with status 1, not a usage error.
    const Result missing = Vantlectl({"accounts", "--data-dir", dir.File("absent")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "vantlectl: no such folder " + dir.File("absent") + "\n");
}

#ifdef VANTLECTL
// Wraps s in single quotes for the shell and writes each quote inside as '\'' (close, escaped
// quote, reopen), so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s)
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// Goes through std::system with a real pipe, so the password comes from the process's actual
// standard input. The inner space survives and the newline ends it; WEXITSTATUS takes the exit
// code from system's wait-style result.
TEST_F(AccountsCommandTest, ThePasswordComesFromTheRealStandardInput) {
    const std::string bin = Quote(VANTLECTL) + " accounts ";
    const std::string dirArg = " --data-dir " + Quote(dir.Path());
    const std::string add =
        "printf 'p w\\n' | " + bin + "add" + dirArg + " --description D --server S --user U";
    ASSERT_EQ(WEXITSTATUS(std::system(add.c_str())), 0);
    const std::string list = bin + "--show-passwords" + dirArg + " > " + Quote(dir.File("out"));
    ASSERT_EQ(WEXITSTATUS(std::system(list.c_str())), 0);
    EXPECT_EQ(TempDir::Read(dir.File("out")), "D\tS\tU\t110\tTrue\tp w\n");
}
#endif

}  // namespace
}  // namespace vantle
