#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "mail/net_resolver.h"
#include "mail/socket.h"

namespace vantle {

// A TCP client over IPv4 with a line protocol: host and port, connect, lines and replies.
class TmsClientSocket : public TmsSocket {
public:
    explicit TmsClientSocket(EventPump& pump, int defaultPort = 0);

    std::function<void()> OnConnecting;

    // "name:995" sets Host to the name and Port to 995 (the default port when the tail is not a
    // number); a value without a colon sets Port to the default port when that is above 0.
    void SetHost(const std::string& value);
    const std::string& Host() const { return m_host; }
    // Only the low 16 bits are kept, as on the wire.
    void SetPort(int port);
    int Port() const { return m_port; }
    int DefaultPort() const { return m_defaultPort; }

    // Opens the connection to Host:Port and returns once it is established. A socket still open
    // from an earlier exchange is closed first.
    void Connect();

    // Sends the text's bytes followed by CR LF.
    void SendLine(const std::string& text);

    // One line without its line end (and without its first CR). Takes nothing from the
    // connection past the LF. When the peer closes first, the bytes received so far.
    std::string ReadLine();

    // Reads a line into LastResponse and judges it with GetResponseCode.
    int ReadReply();

    // A reply whose first line reads "ccc-..." goes on until a line "ccc ..." with the same code.
    int ReadMultiLineReply();

    // How a reply line is judged; 1 means success.
    virtual int GetResponseCode(const std::string& line) const;

    const std::string& LastResponse() const { return m_lastResponse; }

    // How host names are looked up (the system's resolver unless replaced).
    void SetResolver(NetLookup::Resolver resolver) { m_resolver = std::move(resolver); }

    // Longest line ReadLine accepts: 2047 bytes and a CR before the LF.
    static constexpr std::size_t kMaxLineBytes = 2048;
    // Hosts and other text fields keep at most this many bytes.
    static constexpr std::size_t kMaxTextBytes = 255;

protected:
    std::string m_lastResponse;

private:
    std::string m_host;
    int m_port = 0;
    int m_defaultPort = 0;
    NetLookup::Resolver m_resolver = NetLookup::SystemResolver;
};

}  // namespace vantle
