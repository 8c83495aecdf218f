/*
 * Integration tests of the mail check against a real local mail server. A DovecotServer is started
 * once for the suite and held in s_server. DeliverNewMail then adds the messages under
 * tests/data/mail/new_mail to each user's Maildir. The first test runs the vantlectl binary's
 * check command against accounts saved to a temporary folder. The second drives MailChecker
 * in-process with recording test doubles and checks the listed rows, the counters and the alerts.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "accounts/account_table.h"
#include "app/online_monitor.h"
#include "integration/dovecot_server.h"
#include "mail/check_mail.h"
#include "mail/fake_pop_server.h"
#include "support/fake_network.h"
#include "support/recording_mail_view.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "table/record_table.h"

namespace vantle {
namespace {

using testing::DovecotServer;
using testing::TempDir;

// Single-quotes s for the shell and writes each ' as '\'', so paths containing quotes stay one
// word.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (const char c : s) {
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return q + "'";
}

// What a check lists for the fixture mailboxes, one line per message.
const std::string kAnnLines =
    "Bob Example\tLunch on Friday?\t2004-01-05 10:20:30\tAnn\n"
    "Carol Example\tCaf\xE9 au lait\t2004-01-05 10:20:00\tAnn\n"
    "J\xC3\xBCrgen M\xC3\xBCller\tGr\xC3\xBC\xC3\x9F"
    "e aus M\xC3\xBCnchen\t1998-01-05 10:20:30\tAnn\n";
// 1899-12-30 is the date listed for the message that has none. The second subject holds a tab,
// which the command line prints as a space.
const std::string kBobLines =
    "ann@example.com\tNo date on this one\t1899-12-30\tBob\n"
    "Doe, Jane\tMinutes (draft)\t2004-02-29 23:59:00\tBob\n";

class CheckDovecotTest : public ::testing::Test {
protected:
    // Runs once before the suite's tests, so every test shares one server and the same delivered
    // mail. TearDownTestSuite stops the server by resetting the pointer.
    static void SetUpTestSuite() {
        s_server = std::make_unique<DovecotServer>();
        DeliverNewMail();
    }
    static void TearDownTestSuite() { s_server.reset(); }

    // Messages that arrive after the fixture mailboxes were set up, dropped into each Maildir's new/
    // before anyone logs in, named to sort after the fixture's own.
    static void DeliverNewMail() {
        const std::filesystem::path folder = VANTLE_SOURCE_DIR "/tests/data/mail/new_mail";
        for (const auto& user : std::filesystem::directory_iterator(folder)) {
            const std::string newDir = s_server->MailDir(user.path().filename().string()) + "/new";
            struct stat owner {};
            // The owner of the new/ folder is read first, so each copy can be given the same owner
            // and group.
            ASSERT_EQ(::stat(newDir.c_str(), &owner), 0) << newDir;
            // n starts at 100 and counts up across a user's messages, giving names like
            // 1000000101.M101P1.vantle-test.
            int n = 100;
            for (const auto& message : std::filesystem::directory_iterator(user.path())) {
                ++n;
                const std::string target = newDir + "/" + std::to_string(1000000000 + n) + ".M" +
                                           std::to_string(n) + "P1.vantle-test";
                std::filesystem::copy_file(message.path(), target);
                // The server reads mail as the Maildir's owner.
                ASSERT_EQ(::chown(target.c_str(), owner.st_uid, owner.st_gid), 0);
                std::filesystem::permissions(target, std::filesystem::perms(0644));
            }
        }
    }

    // The host is always 127.0.0.1. The port and the active flag are written as text after the row
    // is created.
    static void AddAccount(RecordTable& table, const std::string& description, const std::string& user,
                           const std::string& password, int port, const std::string& active = "True") {
        RecordRow* row = AppendNewAccount(table, description, "127.0.0.1", user, password);
        row->SetValue(account::kPort, std::to_string(port));
        row->SetValue(account::kActive, active);
    }

    static std::unique_ptr<DovecotServer> s_server;
};

std::unique_ptr<DovecotServer> CheckDovecotTest::s_server;

TEST_F(CheckDovecotTest, VantlectlCheckListsEveryActiveMailboxAndReportsAWrongPasswordWithoutStopping) {
    // Only the inactive account points at this server, so its connection count shows whether
    // inactive accounts are skipped.
    testing::FakeServer inactive([](testing::FakeConnection& c) { ServePop(c, testing::FakeMailbox{}); });
    TempDir data;
    RecordTable accounts(AccountColumns());
    const int port = s_server->Port();
    AddAccount(accounts, "Ann", "ann", "ann-pass", port);
    AddAccount(accounts, "Wrong", "ann", "not-her-password", port);
    AddAccount(accounts, "Off", "ann", "ann-pass", inactive.Port(), "False");
    AddAccount(accounts, "Bob", "bob", "bob-pass", port);
    AddAccount(accounts, "Carol", "carol", "carol-pass", port);
    SaveAccounts(accounts, data.Path());

    // Output and errors go to separate files, so each stream can be compared whole.
    const std::string command = Quote(VANTLECTL) + " check --data-dir " + Quote(data.Path()) +
                                " --timeout 10 > " + Quote(data.File("out")) + " 2> " +
                                Quote(data.File("err"));
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    // Status 1 reports the failed login, yet Bob and Carol, after it, were still checked. Carol's
    // mailbox contributes no lines to the expected output.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(TempDir::Read(data.File("out")), kAnnLines + kBobLines);
    // The error line names the account's description and carries the server's reply.
    EXPECT_EQ(TempDir::Read(data.File("err")), "vantlectl: Wrong: -ERR [AUTH] Authentication failed.\n");
    EXPECT_EQ(inactive.Connections(), 0);

    // With the password put right, every account is listed and the check succeeds.
    accounts.Row(1)->SetValue(account::kPassword, "ann-pass");
    // Saving again replaces the accounts, so the same command now logs Wrong in as ann, and her
    // three messages are listed a second time under Wrong.
    SaveAccounts(accounts, data.Path());
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_EQ(TempDir::Read(data.File("out")),
              kAnnLines +
                  "Bob Example\tLunch on Friday?\t2004-01-05 10:20:30\tWrong\n"
                  "Carol Example\tCaf\xE9 au lait\t2004-01-05 10:20:00\tWrong\n"
                  "J\xC3\xBCrgen M\xC3\xBCller\tGr\xC3\xBC\xC3\x9F"
                  "e aus M\xC3\xBCnchen\t1998-01-05 10:20:30\tWrong\n" +
                  kBobLines);
    EXPECT_EQ(TempDir::Read(data.File("err")), "");
}

TEST_F(CheckDovecotTest, TheWindowsCheckListsInAccountOrderAndStopsSilentlyAtAWrongPassword) {
    testing::RecordingPrompts prompts;
    testing::FixedAddresses addresses{{"192.168.1.5"}};
    testing::IdleTimer timer;
    OnlineMonitor monitor{addresses, timer, prompts};
    monitor.Poll();
    testing::CountingPump pump;
    TmsPOPClient client{pump};
    client.SetTimeOut(10);
    RecordTable tlEmail;
    RecordTable tlAccs(AccountColumns());
    const Settings settings{0, 15, true, true, false};
    testing::RecordingMailView view;
    MailChecker checker{tlEmail, tlAccs, monitor, client, settings, view};

    const int port = s_server->Port();
    AddAccount(tlAccs, "Bob", "bob", "bob-pass", port);
    AddAccount(tlAccs, "Carol", "carol", "carol-pass", port);
    AddAccount(tlAccs, "Ann", "ann", "ann-pass", port);
    // Wrong logs in as bob with a bad password, placed between Ann and "Bob again", so whatever
    // the check does after a failure shows in Bob again's rows.
    AddAccount(tlAccs, "Wrong", "bob", "not-his-password", port);
    AddAccount(tlAccs, "Bob again", "bob", "bob-pass", port);

    // Joins the first four cells of each listed row with tabs, the same layout as kAnnLines.
    auto listed = [&] {
        std::string lines;
        for (int i = 0; i < tlEmail.Count(); ++i) {
            const RecordRow& row = *tlEmail.Row(i);
            lines += row.Value(0) + "\t" + row.Value(1) + "\t" + row.Value(2) + "\t" + row.Value(3) + "\n";
        }
        return lines;
    };

    checker.CheckMail();
    // Bob's subject keeps its tab in the list; only the command line prints it as a blank.
    auto bobRows = [](const std::string& account) {
        return "ann@example.com\tNo date on this one\t1899-12-30\t" + account + "\n" +
               "Doe, Jane\tMinutes\t(draft)\t2004-02-29 23:59:00\t" + account + "\n";
    };
    EXPECT_EQ(listed(), bobRows("Bob") + kAnnLines);  // nothing of "Bob again", after the failure
    // MailCount 5 is Bob's two messages plus Ann's three. There is one animation and one alert,
    // and no message box for the failed login.
    EXPECT_EQ(checker.PrevMailCount, 0);
    EXPECT_EQ(checker.MailCount, 5);
    EXPECT_EQ(view.animations, 1);
    EXPECT_EQ(view.alerts, 1);
    EXPECT_TRUE(prompts.boxes.empty());

    // Turning Wrong off lets the second check reach Bob again. The earlier five rows appear once,
    // not twice, Bob again adds two, and PrevMailCount holds the first check's 5.
    tlAccs.Row(3)->SetValue(account::kActive, "False");
    checker.CheckMail();
    EXPECT_EQ(listed(), bobRows("Bob") + kAnnLines + bobRows("Bob again"));
    EXPECT_EQ(checker.PrevMailCount, 5);
    EXPECT_EQ(checker.MailCount, 7);
    EXPECT_EQ(view.alerts, 2);
}

}  // namespace
}  // namespace vantle
