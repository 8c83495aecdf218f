/*
 * Drives TmsPOPClient against a FakeServer that runs ServePop over a FakeMailbox, checking the
 * commands sent, the figures kept and the errors raised. Login sends USER, PASS and STAT.
 * RetrieveHeaders sends TOP for the current message and passes the lines to the message sink, and
 * Logout sends QUIT. FakeMailbox.replies replaces the server's answer at a named step, which
 * produces the refusals and the odd STAT replies.
 */
#include "mail/pop_client.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "mail/fake_pop_server.h"
#include "mail/net_convert.h"
#include "mail/socket_errors.h"

namespace vantle {
namespace {

using testing::CountingPump;
using testing::FakeConnection;
using testing::FakeMailbox;
using testing::FakeServer;
using testing::ServePop;
using Lines = std::vector<std::string>;

// Their byte lengths added together are the mailbox size STAT reports. The second holds a
// dot-stuffed body line.
const std::string kFirst = "From: \"Ann\" <ann@example.com>\r\nSubject: First\r\n\r\nHello\r\n";
const std::string kSecond = "From: bob@example.com\r\nSubject: Second\r\n\r\n..dotted body\r\n";

// Remembers what the client hands to the message object.
class RecordingMessage : public MailMessageSink {
public:
    // Counting the clears lets a test check that each header retrieval clears the message before
    // filling it.
    void ClearMessage() override {
        ++clears;
        lines.clear();
    }
    void ProcessHeaders(const Lines& headerLines) override { lines = headerLines; }
    int clears = 0;
    Lines lines;
};

class PopClientTest : public ::testing::Test {
protected:
    // Points the shared client at the fake server with a short time-out, so a hung exchange fails
    // quickly.
    TmsPOPClient& Client(const FakeServer& server) {
        m_client.SetHost("127.0.0.1");
        m_client.SetPort(server.Port());
        m_client.SetUserName("ann");
        m_client.SetPassword("secret");
        m_client.SetTimeOut(10);
        return m_client;
    }

    CountingPump m_pump;
    TmsPOPClient m_client{m_pump};
};

// A plain host name restores the default port, so setting the host after the port undoes 995. The
// default time-out is 60.
TEST_F(PopClientTest, StartsOnPort110) {
    EXPECT_EQ(m_client.Port(), 110);
    EXPECT_EQ(m_client.TimeOut(), 60);
    m_client.SetPort(995);
    m_client.SetHost("pop.example.com");
    EXPECT_EQ(m_client.Port(), 110);
}

TEST_F(PopClientTest, LogsInCountsFetchesHeadersAndQuits) {
    FakeMailbox mailbox;
    mailbox.messages = {kFirst, kSecond};
    FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
    TmsPOPClient& client = Client(server);
    RecordingMessage message;
    client.SetMailMessage(&message);

    client.Login();
    EXPECT_EQ(client.MessageCount(), 2);
    EXPECT_EQ(client.MailboxSize(), static_cast<int>(kFirst.size() + kSecond.size()));
    // After Login the first message is current when the mailbox has any.
    EXPECT_EQ(client.CurrentMessage(), 0);

    // TOP asks for one body line, so the header, the blank line, one body line and the closing dot
    // come back. The number sent is the 0-based current message plus one.
    EXPECT_EQ(client.RetrieveHeaders(),
              (Lines{"From: \"Ann\" <ann@example.com>", "Subject: First", "", "Hello", "."}));
    client.SetCurrentMessage(1);
    const Lines second = client.RetrieveHeaders();
    // Nothing is unstuffed: the lines are handed on as the server sent them.
    EXPECT_EQ(second, (Lines{"From: bob@example.com", "Subject: Second", "", "..dotted body", "."}));
    // Each RetrieveHeaders cleared the sink once and then gave it the lines, so two calls give two
    // clears and the second call's lines.
    EXPECT_EQ(message.clears, 2);
    EXPECT_EQ(message.lines, second);

    client.Logout();
    // Logout closes the socket but keeps the mailbox figures.
    EXPECT_EQ(client.Handle(), -1);
    EXPECT_EQ(client.MessageCount(), 2);
    EXPECT_EQ(server.Commands(), (Lines{"USER ann", "PASS secret", "STAT", "TOP 1 1", "TOP 2 1", "QUIT"}));
}

TEST_F(PopClientTest, EveryRefusalCarriesTheServersLine) {
    struct Case {
        std::string step;
        std::string line;
        Lines sent;
    };
    // A refusal stops the exchange at that step, so the commands sent end with the refused one. A
    // reply other than +OK is refused like -ERR and raised with its own text.
    const Case cases[] = {
        {"GREETING", "-ERR Too many connections", {}},
        {"USER", "-ERR [IN-USE] Mailbox locked", {"USER ann"}},
        {"PASS", "-ERR [AUTH] Authentication failed.", {"USER ann", "PASS secret"}},
        {"STAT", "-ERR STAT what?", {"USER ann", "PASS secret", "STAT"}},
        {"TOP", "-ERR TOP not supported", {"USER ann", "PASS secret", "STAT", "TOP 1 1"}},
        {"QUIT", "-ERR Not now", {"USER ann", "PASS secret", "STAT", "TOP 1 1", "QUIT"}},
        {"PASS", "* not a POP3 reply", {"USER ann", "PASS secret"}},
    };
    for (const Case& c : cases) {
        FakeMailbox mailbox;
        mailbox.messages = {kFirst};
        mailbox.replies[c.step] = c.line;
        FakeServer server([&](FakeConnection& connection) { ServePop(connection, mailbox); });
        TmsPOPClient client(m_pump);
        client.SetHost("127.0.0.1");
        client.SetPort(server.Port());
        client.SetUserName("ann");
        client.SetPassword("secret");
        std::string raised = "(nothing)";
        try {
            client.Login();
            client.RetrieveHeaders();
            client.Logout();
        } catch (const EmsServerError& error) {
            raised = error.what();
        }
        EXPECT_EQ(raised, c.line) << c.step;
        client.Disconnect();
        EXPECT_EQ(server.Commands(), c.sent) << c.step;
    }
}

TEST_F(PopClientTest, StatForms) {
    // Each connection answers STAT with the next form; the client keeps its figures between them.
    struct Case {
        std::string reply;
        int count;
        int size;
        int current;
    };
    // A reply with fewer than two numbers changes nothing. So "+OK 3" keeps the earlier size 1000,
    // "+OK 1" keeps 7 and 12, and "+OK" after "+OK 0 0" keeps 0 and 0. The current message is 0
    // when the count is positive and -1 when it is 0.
    const std::vector<Case> cases = {
        {"+OK 2 320", 2, 320, 0}, {"+OK 0 0", 0, 0, -1}, {"+OK 3 1000 octets", 3, 1000, 0},
        {"+OK 3", 3, 1000, 0},    {"+OK 0 0", 0, 0, -1}, {"+OK", 0, 0, -1},
        {"+OK 7 12", 7, 12, 0},   {"+OK 1", 7, 12, 0},
    };
    std::size_t next = 0;
    FakeServer server([&](FakeConnection& c) {
        FakeMailbox mailbox;
        // next advances once per connection, matching the one Login each case makes.
        mailbox.replies["STAT"] = cases[next++].reply;
        ServePop(c, mailbox);
    });
    TmsPOPClient& client = Client(server);
    for (const Case& c : cases) {
        client.Login();
        EXPECT_EQ(client.MessageCount(), c.count) << c.reply;
        EXPECT_EQ(client.MailboxSize(), c.size) << c.reply;
        EXPECT_EQ(client.CurrentMessage(), c.current) << c.reply;
        client.Logout();
    }
}

TEST_F(PopClientTest, StatWithoutNumbersIsAConversionError) {
    // The reply is split at single blanks, so a double blank yields an empty field, which fails
    // conversion like a word does.
    const std::pair<std::string, std::string> cases[] = {
        {"+OK many 320", "'many' is not a valid integer value"},
        {"+OK 2 lots", "'lots' is not a valid integer value"},
        {"+OK 2  320", "'' is not a valid integer value"},
    };
    for (const auto& [reply, text] : cases) {
        FakeMailbox mailbox;
        mailbox.replies["STAT"] = reply;
        FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
        TmsPOPClient& client = Client(server);
        std::string raised;
        try {
            client.Login();
        } catch (const EmsConvertError& error) {
            raised = error.what();
        }
        EXPECT_EQ(raised, text) << reply;
        client.Disconnect();
    }
}

TEST_F(PopClientTest, CurrentMessageIsClampedToTheMailbox) {
    FakeMailbox mailbox;
    mailbox.messages = {kFirst, kFirst, kSecond};
    FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
    TmsPOPClient& client = Client(server);
    client.SetCurrentMessage(5);
    // Before any STAT the current message stays -1. Afterwards a value is clamped to 0..count-1,
    // so with three messages 7 and 3 become 2 and -5 becomes 0.
    EXPECT_EQ(client.CurrentMessage(), -1);  // no mailbox read yet
    client.Login();
    const std::pair<int, int> cases[] = {{7, 2}, {-5, 0}, {1, 1}, {3, 2}};
    for (const auto& [value, clamped] : cases) {
        client.SetCurrentMessage(value);
        EXPECT_EQ(client.CurrentMessage(), clamped) << value;
    }
    client.SetCurrentMessage(2);
    EXPECT_EQ(client.RetrieveHeaders()[1], "Subject: Second");
    client.Logout();
    // After USER, PASS and STAT comes the TOP, which sends current message 2 as number 3.
    EXPECT_EQ(server.Commands()[3], "TOP 3 1");
}

// CR LF, a lone CR and a lone LF each end a line, so LF followed by CR ends two lines. The last
// line needs no end, an empty block gives no lines and NUL bytes are kept.
TEST(PopSplitLinesTest, CrLfLoneCrAndLoneLfEndALine) {
    const Lines expected = {"A: 1", "B: 2", "", "body", "."};
    for (const std::string block :
         {"A: 1\r\nB: 2\r\n\r\nbody\r\n.\r\n", "A: 1\nB: 2\n\nbody\n.\n", "A: 1\rB: 2\r\rbody\r.\r",
          "A: 1\nB: 2\r\n\rbody\n.", "A: 1\nB: 2\n\nbody\n.\r\n"}) {
        EXPECT_EQ(TmsPOPClient::SplitLines(block), expected) << block;
    }
    EXPECT_EQ(TmsPOPClient::SplitLines(""), Lines{});
    EXPECT_EQ(TmsPOPClient::SplitLines(std::string("a\0b\n", 4)), Lines{std::string("a\0b", 3)});
}

TEST_F(PopClientTest, LoneLineFeedHeaderFromTheServer) {
    FakeMailbox mailbox;
    mailbox.messages = {"From: x@example.com\nSubject: Bare LF\n\n"};
    FakeServer server([&](FakeConnection& c) {
        // The terminator itself must still be CR LF "." CR LF; only the lines before it are bare.
        FakeMailbox copy = mailbox;
        copy.messages[0] += "\r\n";
        ServePop(c, copy);
    });
    TmsPOPClient& client = Client(server);
    client.Login();
    // The LF after Subject, the LF of the empty line and the CR LF added before the terminator
    // each end a line, which gives two empty lines.
    EXPECT_EQ(client.RetrieveHeaders(), (Lines{"From: x@example.com", "Subject: Bare LF", "", "", "."}));
}

TEST_F(PopClientTest, ServerClosingBeforeItsGreetingIsSaidPlainly) {
    FakeServer server([](FakeConnection&) {});
    TmsPOPClient& client = Client(server);
    try {
        client.Login();
        FAIL() << "no error";
    } catch (const EmsProtocolError& error) {
        EXPECT_STREQ(error.what(), "Connection closed by the server");
    }
}

TEST_F(PopClientTest, LineBreakInCredentialsIsRefusedBeforeAnythingIsSent) {
    FakeMailbox mailbox;
    FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
    // CR LF, a lone LF and a lone CR are each refused. Login raises before connecting, so the fake
    // server counts no connection and no command.
    for (const std::string password : {"x\r\nDELE 1", "x\nDELE 1", "x\rDELE 1"}) {
        TmsPOPClient& client = Client(server);
        client.SetPassword(password);
        EXPECT_THROW(client.Login(), EmsProtocolError);
    }
    EXPECT_EQ(server.Connections(), 0);
    EXPECT_TRUE(server.Commands().empty());
}

TEST_F(PopClientTest, LongCredentialsAreCutTo255BytesPerCommandLine) {
    FakeMailbox mailbox;
    FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
    TmsPOPClient& client = Client(server);
    client.SetUserName(std::string(300, 'u'));
    // The stored user name is cut to 255 bytes, and the command line is cut again: "USER " plus
    // 250 bytes makes 255.
    EXPECT_EQ(client.UserName().size(), 255u);
    client.Login();
    client.Logout();
    EXPECT_EQ(server.Commands()[0], "USER " + std::string(250, 'u'));
}

TEST_F(PopClientTest, OnlyReadingCommandsAreSent) {
    FakeMailbox mailbox;
    mailbox.messages = {kFirst, kSecond, kFirst};
    FakeServer server([&](FakeConnection& c) { ServePop(c, mailbox); });
    TmsPOPClient& client = Client(server);
    client.Login();
    for (int i = 0; i < client.MessageCount(); ++i) {
        client.SetCurrentMessage(i);
        client.RetrieveHeaders();
    }
    client.Logout();
    const std::set<std::string> allowed = {"USER", "PASS", "STAT", "TOP", "QUIT"};
    // Seven commands are USER, PASS, STAT, one TOP for each of the three messages, and QUIT.
    ASSERT_EQ(server.Commands().size(), 7u);
    for (const std::string& command : server.Commands()) {
        // The verb is the text before the first blank, or the whole command when it has none.
        EXPECT_EQ(allowed.count(command.substr(0, command.find(' '))), 1u) << command;
    }
}

TEST_F(PopClientTest, SilentServerTimesOutAtTheGreeting) {
    // The server never greets, so Login raises at the time-out without sending any command.
    FakeServer server([](FakeConnection& c) { c.WaitForClose(); });
    TmsPOPClient& client = Client(server);
    client.SetTimeOut(std::chrono::milliseconds(300));
    EXPECT_THROW(client.Login(), EmsTimedOutError);
    EXPECT_TRUE(server.Commands().empty());
}

}  // namespace
}  // namespace vantle
