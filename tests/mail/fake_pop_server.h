#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/event_pump.h"

namespace vantle::testing {

// Counts the pumps of a wait and can act from inside one, as a timer or click would.
class CountingPump : public EventPump {
public:
    void Pump() override {
        ++count;
        if (onPump) {
            onPump(count);
        }
    }
    int count = 0;
    std::function<void(int)> onPump;
};

class FakeServer;

// One accepted connection, driven by a script on the server's thread.
class FakeConnection {
public:
    FakeConnection(int fd, FakeServer& server) : m_fd(fd), m_server(server) {}

    // False once the client has gone (or the server is stopping).
    bool Send(std::string_view bytes);
    // Separate writes of pieceSize bytes with a pause between them.
    bool SendInPieces(std::string_view bytes, std::size_t pieceSize, std::chrono::milliseconds gap);
    // The client's next line without its CR LF, recorded in the server's command list;
    // nothing when the client closed or the server is stopping.
    std::optional<std::string> ReadCommand();
    // Waits until the client closes; true if it did (false when the server is stopping).
    bool WaitForClose();
    bool Stopping() const;
    int Index() const { return m_index; }

private:
    friend class FakeServer;
    int m_fd;
    int m_index = 0;
    FakeServer& m_server;
    std::string m_pending;
};

// A TCP server on 127.0.0.1 that runs the script once per connection, one connection at a time.
class FakeServer {
public:
    using Script = std::function<void(FakeConnection&)>;

    explicit FakeServer(Script script) : m_script(std::move(script)) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listen < 0 || ::bind(m_listen, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(m_listen, 8) != 0 ||
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error("fake server cannot listen");
        }
        m_port = ntohs(address.sin_port);
        m_thread = std::thread([this] { Run(); });
    }
    ~FakeServer() {
        m_stop = true;
        m_thread.join();
        ::close(m_listen);
    }
    FakeServer(const FakeServer&) = delete;
    FakeServer& operator=(const FakeServer&) = delete;

    int Port() const { return m_port; }
    bool Stopping() const { return m_stop; }

    // Every line the clients sent, in order.
    std::vector<std::string> Commands() const {
        std::lock_guard lock(m_mutex);
        return m_commands;
    }
    // Connections whose client closed while the script waited for it.
    int ClosedByClient() const { return m_closedByClient; }
    int Connections() const { return m_connections; }

    void Record(const std::string& line) {
        std::lock_guard lock(m_mutex);
        m_commands.push_back(line);
    }
    void NoteClosed() { ++m_closedByClient; }

private:
    void Run() {
        while (!m_stop) {
            pollfd entry{m_listen, POLLIN, 0};
            if (::poll(&entry, 1, 20) <= 0) {
                continue;
            }
            const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) {
                continue;
            }
            const int one = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
            FakeConnection connection(fd, *this);
            connection.m_index = m_connections++;
            m_script(connection);
            ::close(fd);
        }
    }

    Script m_script;
    int m_listen = -1;
    int m_port = 0;
    std::atomic<bool> m_stop{false};
    std::atomic<int> m_closedByClient{0};
    std::atomic<int> m_connections{0};
    mutable std::mutex m_mutex;
    std::vector<std::string> m_commands;
    std::thread m_thread;
};

inline bool FakeConnection::Stopping() const {
    return m_server.Stopping();
}

inline bool FakeConnection::Send(std::string_view bytes) {
    while (!bytes.empty() && !Stopping()) {
        pollfd entry{m_fd, POLLOUT, 0};
        if (::poll(&entry, 1, 20) <= 0) {
            continue;
        }
        const ssize_t sent = ::send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent < 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
    return bytes.empty();
}

inline bool FakeConnection::SendInPieces(std::string_view bytes, std::size_t pieceSize,
                                         std::chrono::milliseconds gap) {
    while (!bytes.empty()) {
        const std::size_t n = std::min(pieceSize, bytes.size());
        if (!Send(bytes.substr(0, n))) {
            return false;
        }
        bytes.remove_prefix(n);
        if (!bytes.empty()) {
            std::this_thread::sleep_for(gap);
        }
    }
    return true;
}

inline std::optional<std::string> FakeConnection::ReadCommand() {
    for (;;) {
        const std::size_t lf = m_pending.find('\n');
        if (lf != std::string::npos) {
            std::string line = m_pending.substr(0, lf);
            m_pending.erase(0, lf + 1);
            if (!line.empty() && line.back() == '\r') {
                line.pop_back();
            }
            m_server.Record(line);
            return line;
        }
        if (Stopping()) {
            return std::nullopt;
        }
        pollfd entry{m_fd, POLLIN, 0};
        if (::poll(&entry, 1, 20) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::recv(m_fd, buffer, sizeof buffer, 0);
        if (got <= 0) {
            m_server.NoteClosed();
            return std::nullopt;
        }
        m_pending.append(buffer, static_cast<std::size_t>(got));
    }
}

inline bool FakeConnection::WaitForClose() {
    while (ReadCommand()) {
    }
    return !Stopping();
}

// A POP3 mailbox: the TOP answers of its messages and, per command word (or "GREETING"), a reply that
// replaces the normal one ("PASS" -> "-ERR [AUTH] Authentication failed.").
struct FakeMailbox {
    std::string greeting = "+OK Fake POP3 ready.";
    // What follows "+OK" for TOP n 1: header lines, blank line, first body line; the closing
    // ".\r\n" is added.
    std::vector<std::string> messages;
    std::map<std::string, std::string> replies;
};

// Answers like a POP3 server until QUIT or the client goes away.
inline void ServePop(FakeConnection& connection, const FakeMailbox& mailbox) {
    auto reply = [&](const std::string& verb, const std::string& normal) {
        const auto found = mailbox.replies.find(verb);
        return connection.Send((found != mailbox.replies.end() ? found->second : normal) + "\r\n");
    };
    if (!reply("GREETING", mailbox.greeting)) {
        return;
    }
    while (auto command = connection.ReadCommand()) {
        std::string verb = command->substr(0, command->find(' '));
        for (char& c : verb) {
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (verb == "USER" || verb == "PASS") {
            reply(verb, "+OK");
        } else if (verb == "STAT") {
            std::size_t size = 0;
            for (const std::string& m : mailbox.messages) {
                size += m.size();
            }
            reply(verb, "+OK " + std::to_string(mailbox.messages.size()) + " " + std::to_string(size));
        } else if (verb == "TOP") {
            const std::size_t n = std::strtoul(command->c_str() + 4, nullptr, 10);
            if (mailbox.replies.count(verb) != 0 || n < 1 || n > mailbox.messages.size()) {
                reply(verb, "-ERR There's no message " + std::to_string(n) + ".");
            } else {
                connection.Send("+OK\r\n" + mailbox.messages[n - 1] + ".\r\n");
            }
        } else if (verb == "QUIT") {
            reply(verb, "+OK Logging out.");
            if (mailbox.replies.count(verb) == 0) {
                return;
            }
        } else {
            connection.Send("-ERR Unknown command: " + verb + "\r\n");
        }
    }
}

}  // namespace vantle::testing
