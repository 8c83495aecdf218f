/*
 * Tests the check command, which lists the message headers of every active account's POP mailbox,
 * against fake POP servers on loopback. The fixture saves accounts.dat after each added account.
 * It then either calls CheckCommand in-process with string streams or runs vantlectl through
 * Vantlectl. Each fake server records the commands it receives and counts connections and client
 * closes. The tests pin the output format and order and that only reading commands are sent. They
 * also check that a failing account is reported while the rest are still checked, how the exit
 * status follows the accounts file, and how arguments are parsed.
 */
#include "cli/check_command.h"
#include "run_vantlectl.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "accounts/account_table.h"
#include "cli/commands.h"
#include "mail/fake_pop_server.h"
#include "support/temp_dir.h"
#include "table/record_table.h"

namespace vantle {
namespace {

using namespace std::chrono_literals;
using testing::FakeConnection;
using testing::FakeMailbox;
using testing::FakeServer;
using testing::TempDir;

using Result = testing::VantlectlResult;
using testing::Vantlectl;

// Builds a message with CRLF line ends. An empty date leaves out the Date header, so the check
// must list the message without one.
std::string Message(const std::string& from, const std::string& subject, const std::string& date) {
    std::string m = "From: " + from + "\r\nSubject: " + subject + "\r\n";
    if (!date.empty()) {
        m += "Date: " + date + "\r\n";
    }
    return m + "\r\nbody\r\n";
}

// A loopback port that nothing listens on.
int ClosedPort() {
    // Binding to port 0 lets the system choose a free loopback port. getsockname reads it back,
    // and the socket is closed without ever listening, so a connection there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

class CheckCommandTest : public ::testing::Test {
protected:
    void AddAccount(const std::string& description, const std::string& port,
                    const std::string& active = "True") {
        RecordRow* row = m_accounts.AddRow();
        const std::string cells[] = {description, "127.0.0.1", "ann", "secret", port,
                                     active,      " ",         " ",   " ",      " "};
        for (int c = 0; c < account::kColumnCount; ++c) {
            row->SetValue(c, cells[c]);
        }
        SaveAccounts(m_accounts, m_dir.Path());
    }
    // Takes a fake server's numeric port; the string overload lets a test store a port that is not
    // a number.
    void AddAccount(const std::string& description, int port, const std::string& active = "True") {
        AddAccount(description, std::to_string(port), active);
    }

    // Runs the command in-process, so a time-out shorter than a second can be passed, as the
    // failure cases do with 500 ms.
    Result Check(std::chrono::milliseconds timeOut = 5s) {
        std::ostringstream out;
        std::ostringstream err;
        const int status = CheckCommand({m_dir.Path(), timeOut}, out, err);
        return {status, out.str(), err.str()};
    }

    TempDir m_dir;
    RecordTable m_accounts{AccountColumns()};
    // One-message mailbox served by the good servers; it lists as Dan, Hi, 2026-03-02 08:00:00.
    FakeMailbox m_one{.messages = {Message("Dan <dan@example.com>", "Hi", "2 Mar 2026 08:00:00 +0000")},
                      .replies = {}};
};

TEST_F(CheckCommandTest, ListsEveryActiveAccountsMessagesInAccountThenServerOrder) {
    const FakeMailbox home{.messages =
                               {
                                   Message("\"Smith, Ann\" <ann@example.com>",
                                           "=?UTF-8?B?R3LDvMOfZQ==?=", "Tue, 1 Dec 2026 09:15:00 +0100"),
                                   Message("bob@example.com", "Caf\xE9 au lait", "1 Dec 26 12:00 GMT"),
                                   Message("Carol <carol@example.com>", "No date", ""),
                               },
                           .replies = {}};
    const FakeMailbox work{
        .messages =
            {
                Message("\"Tab\tName\" <t@example.com>",
                        "=?UTF-8?B?VGFiCWhlcmUNCm5leHQ=?=", "3 Dec 2026 00:00:00"),
                Message("jp@example.jp", "=?ISO-2022-JP?B?GyRCJDMkcyRLJEEkTxsoQg==?=", "3 Dec 2026 23:59"),
            },
        .replies = {}};
    FakeServer homeServer([&](FakeConnection& c) { ServePop(c, home); });
    FakeServer workServer([&](FakeConnection& c) { ServePop(c, work); });
    FakeServer emptyServer([&](FakeConnection& c) { ServePop(c, FakeMailbox{}); });
    FakeServer neverServer([&](FakeConnection& c) { ServePop(c, home); });
    // Active means exactly True: Off (False) and Lower case (true) both point at neverServer,
    // which must see no connection.
    AddAccount("Home", homeServer.Port());
    AddAccount("Off", neverServer.Port(), "False");
    AddAccount("Lower case", neverServer.Port(), "true");
    AddAccount("Empty", emptyServer.Port());
    AddAccount("Work\tmail", workServer.Port());

    const Result r = Vantlectl({"check", "--data-dir", m_dir.Path(), "--timeout", "5"});
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.err, "");
    // Each line is sender name (or the address when there is none), subject, date and account
    // description. A tab in a name or description becomes a space, so the four fields stay apart.
    // Dates keep the written clock time without applying the +0100 offset, the two-digit year 26
    // becomes 2026, a midnight time is dropped, and a missing Date shows as 1899-12-30.
    EXPECT_EQ(r.out,
              "Smith, Ann\tGr\xC3\xBC\xC3\x9F"
              "e\t2026-12-01 09:15:00\tHome\n"
              "bob@example.com\tCaf\xE9 au lait\t2026-12-01 12:00:00\tHome\n"
              "Carol\tNo date\t1899-12-30\tHome\n"
              "Tab Name\tTab here  next\t2026-12-03\tWork mail\n"
              "jp@example.jp\t\x1B$B$3$s$K$A$O\x1B(B\t2026-12-03 23:59:00\tWork mail\n");
    EXPECT_EQ(neverServer.Connections(), 0);
    // The empty mailbox is still connected to once, though it lists nothing.
    EXPECT_EQ(emptyServer.Connections(), 1);
    // Nothing that changes a mailbox is ever sent.
    for (const FakeServer* server : {&homeServer, &workServer, &emptyServer}) {
        for (const std::string& command : server->Commands()) {
            // Only the verb before the first space is compared, so TOP's arguments do not matter.
            const std::string verb = command.substr(0, command.find(' '));
            EXPECT_TRUE(verb == "USER" || verb == "PASS" || verb == "STAT" || verb == "TOP" || verb == "QUIT")
                << command;
        }
    }
}

TEST_F(CheckCommandTest, AFailingAccountIsReportedAndTheNextOneIsStillChecked) {
    // Each failure ends only the Bad account. Its error follows "vantlectl: Bad: " and After is
    // still listed. A -ERR greeting or reply is reported as sent, except that control bytes such
    // as tab and DEL become spaces. When STAT claims 2 messages but only one exists, the first
    // header is listed before TOP for the second fails. A silent server runs into the 500 ms
    // time-out.
    const struct {
        const char* name;
        std::string port;  // empty: the failing server's
        FakeMailbox mailbox;
        bool silent;               // the server never greets
        std::string listedBefore;  // lines the failing account lists before its error
        std::string error;
    } cases[] = {
        {"wrong password",
         "",
         {.messages = {}, .replies = {{"PASS", "-ERR [AUTH] Authentication failed."}}},
         false,
         "",
         "-ERR [AUTH] Authentication failed."},
        {"refused greeting",
         "",
         {.greeting = "-ERR Too many connections", .messages = {}, .replies = {}},
         false,
         "",
         "-ERR Too many connections"},
        {"control bytes in the reply",
         "",
         {.messages = {}, .replies = {{"USER", "-ERR no\tsuch\x7Fuser"}}},
         false,
         "",
         "-ERR no such user"},
        {"a header refused midway",
         "",
         {.messages = {Message("x@example.com", "First", "")}, .replies = {{"STAT", "+OK 2 100"}}},
         false,
         "x@example.com\tFirst\t1899-12-30\tBad\n",
         "-ERR There's no message 2."},
        {"no greeting", "", {}, true, "", "Operation timed out"},
        {"letters for a port", "pop", {}, false, "", "'pop' is not a valid integer value"},
        {"nothing listening", std::to_string(ClosedPort()), {}, false, "", "[10061] Connection refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_accounts.Clear();
        // Servers are made fresh in each pass, so connection and command counts start at zero for
        // each case.
        FakeServer good([&](FakeConnection& conn) { ServePop(conn, m_one); });
        FakeServer bad([&](FakeConnection& conn) {
            if (c.silent) {
                conn.WaitForClose();
            } else {
                ServePop(conn, c.mailbox);
            }
        });
        AddAccount("Before", good.Port());
        AddAccount("Bad", c.port.empty() ? std::to_string(bad.Port()) : c.port);
        AddAccount("After", good.Port());

        const Result r = Check(500ms);
        EXPECT_EQ(r.status, kExitFailure);
        EXPECT_EQ(r.out, "Dan\tHi\t2026-03-02 08:00:00\tBefore\n" + c.listedBefore +
                             "Dan\tHi\t2026-03-02 08:00:00\tAfter\n");
        EXPECT_EQ(r.err, "vantlectl: Bad: " + c.error + "\n");
        // The failed exchange ends without QUIT, and its connection is closed before the next one.
        const std::vector<std::string> commands = bad.Commands();
        EXPECT_EQ(std::count(commands.begin(), commands.end(), "QUIT"), 0);
        // Waits at most 200 × 10 ms = 2 s for the server to see a client close on each of its
        // connections.
        for (int i = 0; i < 200 && bad.ClosedByClient() != bad.Connections(); ++i) {
            std::this_thread::sleep_for(10ms);  // the server notices a close within its 20 ms poll
        }
        EXPECT_EQ(bad.ClosedByClient(), bad.Connections());
        // Before and After each connect once to the good server.
        EXPECT_EQ(good.Connections(), 2);
    }
}

TEST_F(CheckCommandTest, ExitStatusFollowsTheAccountsFile) {
    // No accounts.dat: nothing to check.
    Result r = Check();
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out + r.err, "");

    // Only inactive accounts: none contacted.
    FakeServer server([&](FakeConnection& c) { ServePop(c, m_one); });
    AddAccount("Off", server.Port(), "False");
    // A blank active cell counts as inactive too.
    AddAccount("Blank", server.Port(), "");
    r = Check();
    EXPECT_EQ(r.status, kExitOk);
    EXPECT_EQ(r.out + r.err, "");
    EXPECT_EQ(server.Connections(), 0);

    // A damaged file: the accounts read before the damage are checked, and the check fails.
    m_accounts.Clear();
    AddAccount("First", server.Port());
    const std::string whole = TempDir::Read(AccountFile(m_dir.Path()));
    AddAccount("Second", server.Port());
    const std::string longer = TempDir::Read(AccountFile(m_dir.Path()));
    // Keeps the first row whole and half of the second: with whole at 100 bytes and longer at 160,
    // 130 bytes are written.
    TempDir::Write(AccountFile(m_dir.Path()),
                   longer.substr(0, whole.size() + (longer.size() - whole.size()) / 2));
    // First is checked and listed before the read error fails the run.
    r = Check();
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.out, "Dan\tHi\t2026-03-02 08:00:00\tFirst\n");
    EXPECT_EQ(r.err, "vantlectl: Stream read error\n");

    // A missing folder fails, while a folder without accounts.dat is a clean run with nothing to
    // check.
    r = Vantlectl({"check", "--data-dir", m_dir.File("missing")});
    EXPECT_EQ(r.status, kExitFailure);
    EXPECT_EQ(r.err, "vantlectl: no such folder " + m_dir.File("missing") + "\n");
}

TEST(CheckCommandArgs, TakesADataFolderAndATimeOut) {
    // With no arguments, the data folder is empty and the time-out is 60 s; the result is a
    // variant holding either a CheckRequest or a CheckHelp.
    auto request = std::get<CheckRequest>(ParseCheckArgs({}));
    EXPECT_EQ(request.dataDir, "");
    EXPECT_EQ(request.timeOut, 60s);
    request = std::get<CheckRequest>(ParseCheckArgs({"--timeout=7", "--data-dir", "/tmp/x"}));
    EXPECT_EQ(request.timeOut, 7s);
    EXPECT_EQ(request.dataDir, "/tmp/x");
    // -h yields help even after other options.
    EXPECT_TRUE(std::holds_alternative<CheckHelp>(ParseCheckArgs({"--timeout", "3", "-h"})));

    // These go through the real command, so each list starts with check; after "--" every word is
    // a positional argument. The time-out must be a whole number from 1 to 86400.
    const struct {
        std::vector<std::string> args;
        std::string problem;
    } bad[] = {
        {{"check", "now"}, "unexpected argument 'now' for check"},
        {{"check", "--", "--timeout"}, "unexpected argument '--timeout' for check"},
        {{"check", "--verbose"}, "unknown option '--verbose' for check"},
        {{"check", "--timeout"}, "--timeout needs a value"},
        {{"check", "--timeout", "0"}, "--timeout needs whole seconds from 1 to 86400, not '0'"},
        {{"check", "--timeout=1.5"}, "--timeout needs whole seconds from 1 to 86400, not '1.5'"},
        {{"check", "--timeout", "86401"}, "--timeout needs whole seconds from 1 to 86400, not '86401'"},
        {{"check", "--data-dir="}, "--data-dir needs a folder"},
    };
    for (const auto& c : bad) {
        const Result r = Vantlectl(c.args);
        EXPECT_EQ(r.status, kExitUsage) << c.problem;
        // rfind at position 0 checks that the problem line opens standard error, which may go on
        // with usage text.
        EXPECT_EQ(r.err.rfind("vantlectl: " + c.problem + "\n", 0), 0u) << r.err;
    }
    // --help succeeds and prints the check usage line on standard output.
    const Result help = Vantlectl({"check", "--help"});
    EXPECT_EQ(help.status, kExitOk);
    EXPECT_NE(help.out.find("  check [--data-dir DIR] [--timeout SECONDS]"), std::string::npos) << help.out;
}

}  // namespace
}  // namespace vantle
