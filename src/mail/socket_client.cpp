/*
 * Implements the line-protocol TCP client. SetHost and SetPort fix the target, and Connect
 * resolves the name on a lookup thread and completes a non-blocking connect. SendLine, ReadLine
 * and the reply readers then exchange CR LF lines. Every wait goes through the base class's
 * AwaitSocket, PumpAndCheck or AwaitOrRaise, so Cancel or the inactivity limit ends any of them
 * with an exception.
 */
#include "mail/socket_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>

#include "mail/net_convert.h"
#include "mail/socket_errors.h"

namespace vantle {

TmsClientSocket::TmsClientSocket(EventPump& pump, int defaultPort)
    : TmsSocket(pump), m_port(static_cast<std::uint16_t>(defaultPort)), m_defaultPort(defaultPort) {}

void TmsClientSocket::SetHost(const std::string& value) {
    const std::size_t colon = value.find(':');
    if (colon != std::string::npos) {
        m_host = value.substr(0, std::min(colon, kMaxTextBytes));
        // A tail that is not a number falls back to the default port: with default 110, "mail:abc"
        // gives port 110 and "mail:995" gives 995.
        SetPort(TryStrToInt(value.substr(colon + 1)).value_or(m_defaultPort));
        return;
    }
    m_host = value.substr(0, kMaxTextBytes);
    if (m_defaultPort > 0) {
        SetPort(m_defaultPort);
    }
}

void TmsClientSocket::SetPort(int port) {
    m_port = static_cast<std::uint16_t>(port);
}

void TmsClientSocket::Connect() {
    Disconnect();
    ResetConnectionState();
    if (OnConnecting) {
        OnConnecting();
    }

    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(m_port));
    if (!ParseDottedAddress(m_host, address.sin_addr)) {
        // The lookup runs on its own thread while the interface keeps running; an abandoned
        // one finishes by itself.
        NetLookup lookup(m_host, m_resolver);
        while (!lookup.WaitFor(std::min(std::chrono::milliseconds(50), Remaining()))) {
            PumpAndCheck();
        }
        address.sin_addr = lookup.Address();
    }

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd == -1) {
        RaiseWinsockError(WinsockCodeFromErrno(errno));
    }
    // Stored before connecting, so that if the wait below throws, the socket is still there for
    // the next Disconnect to close.
    m_fd = fd;

    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        if (errno != EINPROGRESS && errno != EINTR) {
            RaiseWinsockError(WinsockCodeFromErrno(errno));
        }
        // The socket is non-blocking, so connect normally reports EINPROGRESS. Each pass polls for
        // writability without waiting, or else spends one pumped slice in AwaitSocket, which
        // throws on Cancel or timeout.
        RestartCount();
        for (;;) {
            pollfd entry{fd, POLLOUT, 0};
            if (::poll(&entry, 1, 0) > 0) {
                break;
            }
            AwaitSocket(POLLOUT);
        }
        int error = 0;
        socklen_t length = sizeof error;
        // Writability only says the attempt has ended; SO_ERROR tells whether it failed, for
        // example because the connection was refused.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) {
            error = errno;
        }
        if (error != 0) {
            RaiseWinsockError(WinsockCodeFromErrno(error));
        }
    }
    m_connected = true;
    if (OnConnected) {
        OnConnected();
    }
}

void TmsClientSocket::SendLine(const std::string& text) {
    const std::string line = text + "\r\n";
    SendBuffer(line.data(), line.size());
}

std::string TmsClientSocket::ReadLine() {
    ThrowIfCanceled();
    RestartCount();
    std::string line;
    for (;;) {
        char byte = 0;
        // One byte at a time, so whatever follows the line stays on the connection.
        const ssize_t result = ::recv(m_fd, &byte, 1, 0);
        ThrowIfCanceled();
        if (result == 1) {
            RestartCount();
            if (byte == '\n') {
                break;
            }
            line.push_back(byte);
            if (line.size() > kMaxLineBytes) {
                throw EmsProtocolError("Reply line longer than 2047 bytes");
            }
            PumpIfDue();
            continue;
        }
        if (result == 0) {
            m_closed = true;
            break;
        }
        AwaitOrRaise(errno, POLLIN);
    }
    // Only the first CR is removed: "abc\r" becomes "abc", and "a\rb\r" becomes "ab\r".
    const std::size_t cr = line.find('\r');
    if (cr != std::string::npos) {
        line.erase(cr, 1);
    }
    return line;
}

int TmsClientSocket::ReadReply() {
    m_lastResponse = ReadLine();
    return GetResponseCode(m_lastResponse);
}

int TmsClientSocket::ReadMultiLineReply() {
    const int code = ReadReply();
    // A '-' in the fourth column, as in "250-first", opens a multi-line reply. It is read until a
    // line such as "250 last" whose judged code matches, or until the peer closes.
    if (code >= 1 && m_lastResponse.find('-') == 3) {
        for (;;) {
            const int next = ReadReply();
            if ((next == code && m_lastResponse.find(' ') == 3) || m_closed) {
                break;
            }
        }
    }
    return code;
}

// This base judgement counts every line as success (1); because it is virtual, a derived client
// can read the line's status instead.
int TmsClientSocket::GetResponseCode(const std::string& /*line*/) const {
    return 1;
}

}  // namespace vantle
