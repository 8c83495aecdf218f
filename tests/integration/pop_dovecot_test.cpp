#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "integration/dovecot_server.h"
#include "mail/fake_pop_server.h"
#include "mail/pop_client.h"
#include "mail/socket_errors.h"
#include "support/temp_dir.h"

namespace vantle {
namespace {

using testing::CountingPump;
using testing::DovecotServer;
using testing::TempDir;
using Lines = std::vector<std::string>;

// What TOP n 1 brings back for a stored message: the header, the blank line, the first body
// line (dot-stuffed on the wire and handed on as it came) and the closing ".".
Lines ExpectedTop(const std::string& message) {
    Lines lines;
    std::size_t start = 0;
    bool inBody = false;
    while (start < message.size()) {
        const std::size_t lf = message.find('\n', start);
        std::string line = message.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        start = lf == std::string::npos ? message.size() : lf + 1;
        if (inBody) {
            lines.push_back(line.starts_with(".") ? "." + line : line);
            break;
        }
        lines.push_back(line);
        inBody = line.empty();
    }
    lines.push_back(".");
    return lines;
}

// Every message file below a Maildir (new/ and cur/) by content, names aside: the server may
// move a file between the two, but nothing may disappear or change.
std::multiset<std::string> StoredMessages(const std::string& maildir) {
    std::multiset<std::string> stored;
    for (const char* sub : {"/new", "/cur"}) {
        for (const auto& entry : std::filesystem::directory_iterator(maildir + sub)) {
            stored.insert(TempDir::Read(entry.path().string()));
        }
    }
    return stored;
}

class PopDovecotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_server = std::make_unique<DovecotServer>(); }
    static void TearDownTestSuite() { s_server.reset(); }

    void SetUp() override {
        m_client.SetHost("127.0.0.1");
        m_client.SetPort(s_server->Port());
        // Short enough that a hang fails the test quickly, long enough for a busy machine.
        m_client.SetTimeOut(10);
    }

    void LogIn(const std::string& user, const std::string& password) {
        m_client.SetUserName(user);
        m_client.SetPassword(password);
        m_client.Login();
    }

    static std::unique_ptr<DovecotServer> s_server;
    CountingPump m_pump;
    TmsPOPClient m_client{m_pump};
};

std::unique_ptr<DovecotServer> PopDovecotTest::s_server;

TEST_F(PopDovecotTest, EveryMailboxListsEachFixtureHeaderAndKeepsItsMessages) {
    const auto users = DovecotServer::Users();
    ASSERT_EQ(users.size(), 3u);
    std::map<std::string, std::multiset<std::string>> before;
    for (const auto& [user, password] : users) {
        before[user] = StoredMessages(s_server->MailDir(user));
    }

    // One client for every mailbox in turn, as a mail check uses it.
    for (const auto& [user, password] : users) {
        SCOPED_TRACE(user);
        const std::vector<std::string> messages = DovecotServer::FixtureMessages(user);
        LogIn(user, password);
        ASSERT_EQ(m_client.MessageCount(), static_cast<int>(messages.size()));
        EXPECT_EQ(m_client.CurrentMessage(), messages.empty() ? -1 : 0);
        for (int i = 0; i < m_client.MessageCount(); ++i) {
            m_client.SetCurrentMessage(i);
            EXPECT_EQ(m_client.RetrieveHeaders(), ExpectedTop(messages[static_cast<std::size_t>(i)]))
                << "message " << i + 1;
        }
        m_client.Logout();
        EXPECT_EQ(m_client.Handle(), -1);
    }

    for (const auto& [user, password] : users) {
        EXPECT_EQ(StoredMessages(s_server->MailDir(user)), before[user]) << user;
    }
    // Sanity: the fixture holds something to lose.
    EXPECT_EQ(before["ann"].size(), 3u);
}

TEST_F(PopDovecotTest, WrongPasswordRaisesDovecotsLineAndCostsTheNextLoginNothing) {
    for (const auto& [user, password] :
         {std::pair<std::string, std::string>{"ann", "wrong"}, {"nobody-here", "ann-pass"}}) {
        try {
            LogIn(user, password);
            FAIL() << user << " logged in";
        } catch (const EmsServerError& error) {
            EXPECT_STREQ(error.what(), "-ERR [AUTH] Authentication failed.");
        }
        m_client.Disconnect();
    }
    LogIn("bob", "bob-pass");
    EXPECT_EQ(m_client.MessageCount(), 1);
    m_client.Logout();
}

TEST_F(PopDovecotTest, FailedExchangeLeavesASocketTheNextLoginCloses) {
    try {
        LogIn("ann", "wrong");
    } catch (const EmsServerError&) {
    }
    EXPECT_NE(m_client.Handle(), -1);  // the check does not disconnect after an error
    LogIn("ann", "ann-pass");
    EXPECT_EQ(m_client.MessageCount(), 3);
    // The server counts sizes with CR LF line ends; the fixture files have bare LF.
    int size = 0;
    for (const std::string& message : DovecotServer::FixtureMessages("ann")) {
        size += static_cast<int>(message.size() + std::count(message.begin(), message.end(), '\n'));
    }
    EXPECT_EQ(m_client.MailboxSize(), size);
    m_client.Logout();
}

}  // namespace
}  // namespace vantle
