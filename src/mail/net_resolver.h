#pragma once

#include <netinet/in.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

namespace vantle {

// Looks up a host's first IPv4 address on a helper thread, so the caller can keep the window
// responsive. A lookup abandoned by its owner finishes on its own and frees what it used.
class NetLookup {
public:
    // Fills in the address and returns 0, or returns a Winsock code. Runs on the helper thread.
    using Resolver = std::function<int(const std::string& host, in_addr& address)>;

    // The system's resolver (getaddrinfo), IPv4 only.
    static int SystemResolver(const std::string& host, in_addr& address);

    explicit NetLookup(const std::string& host, Resolver resolver = SystemResolver);
    ~NetLookup();
    NetLookup(const NetLookup&) = delete;
    NetLookup& operator=(const NetLookup&) = delete;

    // Waits at most `limit`; true once the answer is there.
    bool WaitFor(std::chrono::milliseconds limit);

    // The address found, or EWinsockError ("[11001] Host not found"). Only after WaitFor gave true.
    in_addr Address() const;

private:
    struct State;
    static void Run(const std::shared_ptr<State>& state, const std::string& host, const Resolver& resolver);

    std::shared_ptr<State> m_state;
};

// A dotted IPv4 address in any form inet_aton accepts, which needs no lookup.
bool ParseDottedAddress(const std::string& text, in_addr& address);

}  // namespace vantle
