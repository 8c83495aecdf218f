/*
 * Drives a POP3 session over the client socket. Login connects and authenticates, then STAT sets
 * the mailbox figures. After that, each RetrieveHeaders call fetches one message's TOP reply and
 * hands it to the optional sink. Every command is followed by reading one reply and passing its
 * code to Expect, which throws on anything but a '+' reply.
 */
#include "mail/pop_client.h"

#include "mail/net_convert.h"
#include "mail/socket_errors.h"

namespace vantle {

TmsPOPClient::TmsPOPClient(EventPump& pump) : TmsClientSocket(pump, kDefaultPort) {}

void TmsPOPClient::SetCurrentMessage(int value) {
    // With an empty mailbox the index is -1; otherwise it is clamped, so with 3 messages 5 becomes
    // 2 and -4 becomes 0.
    if (m_messageCount == 0) {
        m_currentMessage = -1;
    } else if (value < m_messageCount) {
        m_currentMessage = value < 0 ? 0 : value;
    } else {
        m_currentMessage = m_messageCount - 1;
    }
}

int TmsPOPClient::GetResponseCode(const std::string& line) const {
    if (line.empty()) {
        return 0;
    }
    if (line[0] == '+') {
        return 1;
    }
    return line[0] == '-' ? -1 : 0;
}

void TmsPOPClient::SendCommand(const std::string& command) {
    SendLine(command.substr(0, kMaxTextBytes));
}

void TmsPOPClient::Expect(int code) const {
    if (code == 1) {
        return;
    }
    // An empty reply on a closed connection is reported as a protocol error rather than as a
    // server refusal.
    if (m_lastResponse.empty() && Closed()) {
        throw EmsProtocolError("Connection closed by the server");
    }
    throw EmsServerError(m_lastResponse);
}

void TmsPOPClient::Login() {
    // A line break would smuggle a further command to the server.
    if (m_userName.find_first_of("\r\n") != std::string::npos ||
        m_password.find_first_of("\r\n") != std::string::npos) {
        throw EmsProtocolError("The user name or password holds a line break");
    }
    Connect();
    Expect(ReadMultiLineReply());
    SendCommand("USER " + m_userName);
    Expect(ReadReply());
    SendCommand("PASS " + m_password);
    Expect(ReadReply());
    RetrieveStatus();
    if (m_messageCount > 0) {
        m_currentMessage = 0;
    }
}

void TmsPOPClient::RetrieveStatus() {
    m_currentMessage = -1;
    SendCommand("STAT");
    Expect(ReadReply());
    // What follows "+OK ": the count, a blank, the size and perhaps more.
    m_lastResponse.erase(0, 4);
    const std::size_t blank = m_lastResponse.find(' ');
    if (blank == std::string::npos) {
        return;
    }
    m_messageCount = ConvertToInt(m_lastResponse.substr(0, blank));
    m_lastResponse.erase(0, blank + 1);
    m_mailboxSize = ConvertToInt(m_lastResponse.substr(0, m_lastResponse.find(' ')));
}

std::vector<std::string> TmsPOPClient::RetrieveHeaders() {
    if (m_mailMessage != nullptr) {
        m_mailMessage->ClearMessage();
    }
    // The index is zero-based and POP numbers messages from 1, so message 0 is requested as "TOP 1
    // 1".
    SendCommand("TOP " + std::to_string(m_currentMessage + 1) + " 1");
    Expect(ReadReply());
    std::string block;
    // An expected size of -1 means progress reports carry no percentage.
    ReadToStream(block, -1);
    std::vector<std::string> lines = SplitLines(block);
    if (m_mailMessage != nullptr) {
        m_mailMessage->ProcessHeaders(lines);
    }
    return lines;
}

void TmsPOPClient::Logout() {
    SendCommand("QUIT");
    Expect(ReadReply());
    Disconnect();
}

std::vector<std::string> TmsPOPClient::SplitLines(const std::string& block) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;
    for (std::size_t i = 0; i < block.size(); ++i) {
        const char c = block[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            pending = false;
            // CR LF counts as one break, but LF CR or two CRs in a row produce an empty line
            // between them.
            if (c == '\r' && i + 1 < block.size() && block[i + 1] == '\n') {
                ++i;
            }
            continue;
        }
        line.push_back(c);
        pending = true;
    }
    if (pending) {
        lines.push_back(std::move(line));
    }
    return lines;
}

}  // namespace vantle
