/*
 * Runs MailChecker end to end against FakeServer instances on loopback that run ServePop over a
 * FakeMailbox. The fixture builds one object graph per test. FixedAddresses and IdleTimer feed
 * OnlineMonitor, and CountingPump drives TmsPOPClient's waits. tlAccs holds the account rows the
 * checker reads, tlEmail receives the message rows it writes, and RecordingMailView counts
 * animations, alerts and follow-ups. Each test adds accounts, calls CheckMail and compares rows,
 * counters and the server's recorded commands; two tests hook onPump to re-enter the checker or
 * rewrite tlAccs while it waits on the socket.
 */
#include "mail/check_mail.h"

#include <gtest/gtest.h>

#include "app/online_monitor.h"
#include "fake_pop_server.h"
#include "support/fake_network.h"
#include "support/recording_mail_view.h"
#include "support/recording_prompts.h"

namespace vantle {
namespace {

// Builds a CRLF message text for FakeMailbox; an empty date leaves the Date line out, which the
// checker shows as date-time zero, 1899-12-30.
std::string Message(const std::string& from, const std::string& subject, const std::string& date) {
    std::string m = "From: " + from + "\r\nSubject: " + subject + "\r\n";
    if (!date.empty()) {
        m += "Date: " + date + "\r\n";
    }
    return m + "\r\nbody\r\n";
}

struct CheckMailTest : ::testing::Test {
    testing::RecordingPrompts prompts;
    testing::FixedAddresses addresses{{"192.168.1.5"}};
    testing::IdleTimer timer;
    OnlineMonitor monitor{addresses, timer, prompts};
    testing::CountingPump pump;
    TmsPOPClient client{pump};
    RecordTable tlEmail;
    RecordTable tlAccs;
    Settings settings{0, 15, true, true, false};
    testing::RecordingMailView view;
    MailChecker checker{tlEmail, tlAccs, monitor, client, settings, view};

    // The three From forms (quoted display name, bare address, name with angle address) and the
    // three dates (four-digit year, two-digit year, none) each take a different parsing path;
    // replies is empty, so every command gets the normal answer.
    testing::FakeMailbox ann{.messages =
                                 {
                                     Message("\"Smith, Ann\" <ann@example.com>",
                                             "=?UTF-8?B?R3LDvMOfZQ==?=", "Tue, 1 Dec 2026 09:15:00 +0100"),
                                     Message("bob@example.com", "Lunch", "1 Dec 26 12:00 GMT"),
                                     Message("Carol <carol@example.com>", "No date", ""),
                                 },
                             .replies = {}};

    CheckMailTest() {
        client.SetTimeOut(5000);
        monitor.Poll();  // online
    }

    // Appends an account row of ten cells: name, host, user, password, port text, active flag and
    // four blank cells. A non-empty portText replaces the number so a non-numeric port can be
    // tried, and the active text is stored exactly as given.
    void AddAccount(const std::string& name, int port, const std::string& active = "True",
                    const std::string& portText = "") {
        RecordRow* row = tlAccs.AddRow();
        const std::string cells[] = {
            name,   "127.0.0.1", "ann", "secret", portText.empty() ? std::to_string(port) : portText,
            active, " ",         " ",   " ",      " "};
        for (int c = 0; c < 10; ++c) {
            row->SetValue(c, cells[c]);
        }
    }

    // The first four cells of each message row: sender, subject, received date-time and account
    // name.
    std::vector<std::vector<std::string>> Rows() const {
        std::vector<std::vector<std::string>> rows;
        for (int i = 0; i < tlEmail.Count(); ++i) {
            const RecordRow* r = tlEmail.Row(i);
            rows.push_back({r->Value(0), r->Value(1), r->Value(2), r->Value(3)});
        }
        return rows;
    }
};

TEST_F(CheckMailTest, ListsEveryWaitingMessageAndAlertsOnNewMail) {
    testing::FakeServer server([&](testing::FakeConnection& c) { ServePop(c, ann); });
    AddAccount("Home", server.Port());
    checker.CheckMail();
    // The quoted display name loses its quotes, the encoded subject comes back as UTF-8 bytes, the
    // two-digit year 26 reads as 2026, and the missing Date becomes 1899-12-30.
    EXPECT_EQ(Rows(), (std::vector<std::vector<std::string>>{
                          {"Smith, Ann",
                           "Gr\xc3\xbc\xc3\x9f"
                           "e",
                           "2026-12-01 09:15:00", "Home"},
                          {"bob@example.com", "Lunch", "2026-12-01 12:00:00", "Home"},
                          {"Carol", "No date", "1899-12-30", "Home"},
                      }));
    // MailCount rose from 0 to 3, so there is one animation and, with notification on, one alert.
    EXPECT_EQ(checker.PrevMailCount, 0);
    EXPECT_EQ(checker.MailCount, 3);
    EXPECT_EQ(view.animations, 1);
    EXPECT_EQ(view.alerts, 1);
    // Only the four commands that leave the mailbox as it is.
    for (const std::string& command : server.Commands()) {
        const std::string verb = command.substr(0, command.find(' '));
        EXPECT_TRUE(verb == "USER" || verb == "PASS" || verb == "STAT" || verb == "TOP" || verb == "QUIT")
            << command;
    }

    // The same three messages again: no new mail.
    checker.CheckMail();
    EXPECT_EQ(checker.PrevMailCount, 3);
    EXPECT_EQ(checker.MailCount, 3);
    EXPECT_EQ(view.alerts, 1);
    EXPECT_EQ(view.animations, 1);
}

TEST_F(CheckMailTest, OfflineChangesNothing) {
    tlEmail.SetValue(tlEmail.AddRow(), 0, "kept");
    checker.MailCount = 1;
    addresses.list = {"127.0.0.1"};
    monitor.Poll();
    AddAccount("Home", 1);
    checker.CheckMail();
    EXPECT_EQ(tlEmail.Count(), 1);
    EXPECT_EQ(checker.MailCount, 1);
    EXPECT_EQ(view.animations, 0);
}

TEST_F(CheckMailTest, AFailingAccountEndsTheCheckSilentlyWithTheRowsBeforeIt) {
    // Only PASS is answered with -ERR, so the second account fails right after USER.
    testing::FakeMailbox refusing{.messages = {Message("x@example.com", "never", "")},
                                  .replies = {{"PASS", "-ERR [AUTH] Authentication failed."}}};
    testing::FakeServer first([&](testing::FakeConnection& c) { ServePop(c, ann); });
    testing::FakeServer second([&](testing::FakeConnection& c) { ServePop(c, refusing); });
    testing::FakeServer third([&](testing::FakeConnection& c) { ServePop(c, ann); });
    AddAccount("One", first.Port());
    AddAccount("Two", second.Port());
    AddAccount("Three", third.Port());
    checker.CheckMail();
    EXPECT_EQ(tlEmail.Count(), 3);  // "One" only; "Three" is not visited
    EXPECT_EQ(third.Connections(), 0);
    // The failure raises no prompt box, and MailCount keeps the 3 rows from "One".
    EXPECT_TRUE(prompts.boxes.empty());
    EXPECT_EQ(checker.MailCount, 3);

    // The next check succeeds for every account: the list grows and the alert shows again,
    // although no message arrived.
    refusing.replies.clear();
    checker.CheckMail();
    // The 7 rows are 3 from One, 1 from Two and 3 from Three, not 3 + 7, so each check rebuilds
    // tlEmail; 7 is above the previous 3, hence the second alert.
    EXPECT_EQ(tlEmail.Count(), 7);
    EXPECT_EQ(view.alerts, 2);
}

TEST_F(CheckMailTest, InactiveAccountsAreNeverContactedAndABadPortEndsTheCheck) {
    testing::FakeServer server([&](testing::FakeConnection& c) { ServePop(c, ann); });
    // "False", lower-case "true" and an empty flag all count as inactive, so no account is
    // contacted.
    AddAccount("Off", server.Port(), "False");
    AddAccount("Lower case", server.Port(), "true");
    AddAccount("Empty", server.Port(), "");
    checker.CheckMail();
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(tlEmail.Count(), 0);

    tlAccs.Clear();
    // The port text "pop" is not a number, which ends the check before "After" is reached, again
    // with no prompt box.
    AddAccount("Letters", server.Port(), "True", "pop");
    AddAccount("After", server.Port());
    checker.CheckMail();
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_EQ(tlEmail.Count(), 0);
    EXPECT_TRUE(prompts.boxes.empty());
}

TEST_F(CheckMailTest, WithoutNotificationNewMailOnlyAnimates) {
    settings.MailNotification = false;
    testing::FakeServer server([&](testing::FakeConnection& c) { ServePop(c, ann); });
    AddAccount("Home", server.Port());
    checker.CheckMail();
    EXPECT_EQ(view.animations, 1);
    EXPECT_EQ(view.alerts, 0);
}

TEST_F(CheckMailTest, ARequestDuringACheckIsHeldForOneFollowUp) {
    testing::FakeServer server([&](testing::FakeConnection& c) { ServePop(c, ann); });
    AddAccount("Home", server.Port());
    int nested = 0;
    // Re-enters CheckMail from inside the client's wait, at most three times, standing for
    // requests that arrive while a check runs.
    pump.onPump = [&](int) {
        if (checker.Running() && nested < 3) {
            ++nested;
            checker.CheckMail();  // a timer tick or "Check mail" while waiting on the server
        }
    };
    checker.CheckMail();
    ASSERT_GE(nested, 1);                // loopback is fast: how many pumps a wait takes varies
    EXPECT_EQ(server.Connections(), 1);  // no second check started inside the first
    EXPECT_EQ(tlEmail.Count(), 3);
    // However many nested requests arrived, only one follow-up is recorded, and Running is false
    // once the outer check returns.
    EXPECT_EQ(view.followUps, 1);
    EXPECT_FALSE(checker.Running());
}

TEST_F(CheckMailTest, AnAccountTableReloadedMidCheckIsNeverReadPastItsEnd) {
    testing::FakeServer server([&](testing::FakeConnection& c) { ServePop(c, ann); });
    AddAccount("One", server.Port());
    AddAccount("Two", server.Port());
    AddAccount("Three", server.Port());
    bool reloaded = false;
    // The first pump, during the first account's exchange, replaces the three accounts with one.
    pump.onPump = [&](int) {
        if (!reloaded) {
            reloaded = true;
            tlAccs.Clear();  // the Options dialog's OK reloads the table
            AddAccount("Only", server.Port());
        }
    };
    checker.CheckMail();
    // "One" was being checked with its own copies; the loop then stops at the new table's end.
    EXPECT_EQ(tlEmail.Count(), 3);
    EXPECT_EQ(tlEmail.Row(0)->Value(3), "One");
}

// StrToInt returns no value rather than throwing. It accepts leading blanks, a sign, and hex with
// $ or 0x. It rejects trailing or inner characters and decimal text beyond the 32-bit range, while
// $FFFFFFFF wraps to -1.
TEST(StrToInt, ConvertsAsThePlatformDoes) {
    const struct {
        std::string text;
        std::optional<int32_t> value;
    } cases[] = {
        {"110", 110},
        {"  995", 995},
        {"+25", 25},
        {"-1", -1},
        {"$6E", 110},
        {"0x6e", 110},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", std::nullopt},
        {"", std::nullopt},
        {"pop", std::nullopt},
        {"110 ", std::nullopt},
        {"1_10", std::nullopt},
        {"0x", std::nullopt},
        {"$FFFFFFFF", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    }
    try {
        // StrToIntOrThrow turns the same rejection into a std::runtime_error that quotes the text.
        StrToIntOrThrow("pop");
        FAIL();
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "'pop' is not a valid integer value");
    }
}

}  // namespace
}  // namespace vantle
