/*
 * Resolves a host name to one IPv4 address on a detached thread and lets the owner poll for the
 * answer. The constructor and the worker share a State through shared_ptr, so the thread keeps
 * that State alive after the NetLookup is destroyed. Run stores the result under the mutex and
 * signals the condition variable. WaitFor waits on that variable, and Address reads the stored
 * result.
 */
#include "mail/net_resolver.h"

#include <arpa/inet.h>
#include <netdb.h>
#include <sys/socket.h>

#include <cerrno>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>

#include "mail/socket_errors.h"

namespace vantle {

struct NetLookup::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    int winsockCode = 0;
    in_addr address{};
};

int NetLookup::SystemResolver(const std::string& host, in_addr& address) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const int result = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    // The code is derived before the result is checked, so a failed getaddrinfo returns it
    // unchanged.
    int code = WinsockCodeFromLookup(result, errno);
    if (result == 0) {
        if (found != nullptr && found->ai_addr != nullptr && found->ai_family == AF_INET) {
            address = reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr;
        } else {
            // A successful lookup whose first entry is not IPv4 counts as having no data.
            code = kWsaNoData;
        }
    }
    if (found != nullptr) {
        freeaddrinfo(found);
    }
    return code;
}

void NetLookup::Run(const std::shared_ptr<State>& state, const std::string& host, const Resolver& resolver) {
    in_addr address{};
    const int code = resolver(host, address);
    // The resolver runs before the lock is taken, so a slow lookup never blocks WaitFor or
    // Address.
    std::lock_guard lock(state->mutex);
    state->address = address;
    state->winsockCode = code;
    state->done = true;
    state->changed.notify_all();
}

NetLookup::NetLookup(const std::string& host, Resolver resolver) : m_state(std::make_shared<State>()) {
    try {
        // The thread gets its own copies of the shared pointer and the host, so Run never touches
        // the NetLookup object itself.
        std::thread(Run, m_state, host, std::move(resolver)).detach();
    } catch (const std::system_error& error) {
        // A thread that cannot be started becomes a Winsock-style error taken from its error
        // value.
        RaiseWinsockError(WinsockCodeFromErrno(error.code().value()));
    }
}

NetLookup::~NetLookup() = default;

bool NetLookup::WaitFor(std::chrono::milliseconds limit) {
    std::unique_lock lock(m_state->mutex);
    return m_state->changed.wait_for(lock, limit, [this] { return m_state->done; });
}

in_addr NetLookup::Address() const {
    std::lock_guard lock(m_state->mutex);
    if (m_state->winsockCode != 0) {
        RaiseWinsockError(m_state->winsockCode);
    }
    return m_state->address;
}

bool ParseDottedAddress(const std::string& text, in_addr& address) {
    return inet_aton(text.c_str(), &address) != 0;
}

}  // namespace vantle
