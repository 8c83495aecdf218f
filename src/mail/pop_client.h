#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "mail/socket_client.h"

namespace vantle {

// The server refused a step; the message is its reply line exactly as received.
class EmsServerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Receives each fetched header: cleared first, then handed the header lines.
class MailMessageSink {
public:
    virtual ~MailMessageSink() = default;
    virtual void ClearMessage() = 0;
    virtual void ProcessHeaders(const std::vector<std::string>& lines) = 0;
};

// Counts the messages of a POP3 mailbox and fetches each one's header, never downloading a
// body or deleting anything: only USER, PASS, STAT, TOP and QUIT are sent.
class TmsPOPClient : public TmsClientSocket {
public:
    static constexpr int kDefaultPort = 110;

    explicit TmsPOPClient(EventPump& pump);

    void SetUserName(const std::string& value) { m_userName = value.substr(0, kMaxTextBytes); }
    const std::string& UserName() const { return m_userName; }
    void SetPassword(const std::string& value) { m_password = value.substr(0, kMaxTextBytes); }
    const std::string& Password() const { return m_password; }

    // Not owned; the owner clears it before the object goes away.
    void SetMailMessage(MailMessageSink* message) { m_mailMessage = message; }
    MailMessageSink* MailMessage() const { return m_mailMessage; }

    // Figures of the last STAT; they survive Logout.
    int MessageCount() const { return m_messageCount; }
    int MailboxSize() const { return m_mailboxSize; }

    // Zero-based index of the message RetrieveHeaders fetches, -1 for none; clamped to the mailbox.
    int CurrentMessage() const { return m_currentMessage; }
    void SetCurrentMessage(int value);

    // Connects, reads the greeting, logs in with USER and PASS, then STAT.
    void Login();
    // STAT: MessageCount and MailboxSize; a reply without a size keeps both as they were.
    void RetrieveStatus();
    // TOP (CurrentMessage + 1) 1: the header lines, the blank line, the first body line and the
    // closing "." line, as received. They also go to MailMessage when one is set.
    std::vector<std::string> RetrieveHeaders();
    // QUIT, then Disconnect.
    void Logout();

    // "+..." is 1, "-..." is -1, anything else (an empty line included) 0.
    int GetResponseCode(const std::string& line) const override;

    // One item per line, a line ending at CR LF, a lone CR or a lone LF.
    static std::vector<std::string> SplitLines(const std::string& block);

private:
    void SendCommand(const std::string& command);
    // Throws unless the last reply was a success.
    void Expect(int code) const;

    std::string m_userName;
    std::string m_password;
    int m_messageCount = 0;
    int m_mailboxSize = 0;
    int m_currentMessage = 0;
    MailMessageSink* m_mailMessage = nullptr;
};

}  // namespace vantle
