/*
 * Builds blocking-style transfers on a socket while keeping the interface alive: each wait polls
 * for at most 50 ms, then runs the event pump and checks for cancellation and the deadline.
 * TmsSocketBase keeps the timeout and a deadline that is restarted on every sign of progress, so
 * the limit measures idle time rather than whole transfers. TmsSocket adds sending, receiving of
 * dot-terminated multi-line blocks and disconnecting, and turns errno values into its error types.
 */
#include "mail/socket.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

#include "app/event_pump.h"
#include "mail/socket_errors.h"

namespace vantle {

namespace {

using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A wait looks at its socket this long at most before the interface gets its turn.
constexpr milliseconds kPollSlice{50};

bool BlockComplete(const std::string& stream) {
    static constexpr std::string_view kEnd = "\r\n.\r\n";
    // A bare "." CR LF is an empty block; any other block must end with CR LF, a dot and CR LF.
    return stream == ".\r\n" || (stream.size() >= kEnd.size() && std::string_view(stream).ends_with(kEnd));
}

}  // namespace

TmsSocketBase::TmsSocketBase(EventPump& pump) : m_pump(pump) {
    // Sets a first deadline so TimedOut has a value before any transfer starts.
    RestartCount();
}

TmsSocketBase::~TmsSocketBase() {
    if (m_fd != -1) {
        ::close(m_fd);
    }
}

int TmsSocketBase::TimeOut() const {
    // Whole seconds only, so a 1500 ms limit reads back as 1.
    return static_cast<int>(std::chrono::duration_cast<std::chrono::seconds>(m_timeOut).count());
}

void TmsSocketBase::SetTimeOut(int seconds) {
    m_timeOut = std::chrono::seconds(seconds);
}

void TmsSocketBase::SetTimeOut(milliseconds limit) {
    m_timeOut = limit;
}

void TmsSocketBase::RestartCount() {
    m_deadline = steady_clock::now() + m_timeOut;
}

bool TmsSocketBase::TimedOut() const {
    return steady_clock::now() >= m_deadline;
}

milliseconds TmsSocketBase::Remaining() const {
    const auto left = m_deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero()) {
        return milliseconds::zero();
    }
    // Rounded up, so 0.2 ms left still gives a 1 ms wait rather than 0.
    return std::chrono::ceil<milliseconds>(left);
}

TmsSocket::TmsSocket(EventPump& pump) : TmsSocketBase(pump), m_lastPump(steady_clock::now()) {}

TmsSocket::~TmsSocket() = default;

void TmsSocket::ResetConnectionState() {
    m_canceled = false;
    m_connected = false;
    m_closed = false;
    RestartCount();
}

void TmsSocket::ThrowIfCanceled() const {
    if (m_canceled) {
        throw EmsCanceledError();
    }
}

void TmsSocket::PumpAndCheck() {
    m_lastPump = steady_clock::now();
    m_pump.Pump();
    ThrowIfCanceled();
    if (TimedOut()) {
        throw EmsTimedOutError();
    }
}

void TmsSocket::AwaitSocket(short events) {
    // The wait is the smaller of 50 ms and the time left. Once the deadline has passed it is 0, so
    // poll returns at once and PumpAndCheck throws EmsTimedOutError.
    const int slice = static_cast<int>(std::min(kPollSlice, Remaining()).count());
    pollfd entry{m_fd, events, 0};
    if (m_fd == -1 || ::poll(&entry, 1, slice) < 0) {
        // Nothing to watch (closed from inside the pump) or a signal: still never spin.
        ::usleep(static_cast<useconds_t>(slice) * 1000);
    }
    PumpAndCheck();
}

void TmsSocket::PumpIfDue() {
    // Long runs of successful reads or writes still let the pump run every 50 ms.
    if (steady_clock::now() - m_lastPump >= kPollSlice) {
        PumpAndCheck();
    }
}

void TmsSocket::RaiseTransferError(int error) {
    // Cancellation and timeout are reported ahead of the errno value.
    ThrowIfCanceled();
    if (TimedOut()) {
        throw EmsTimedOutError();
    }
    RaiseWinsockError(WinsockCodeFromErrno(error));
}

void TmsSocket::SendBuffer(const void* bytes, std::size_t count) {
    ThrowIfCanceled();
    RestartCount();
    const char* data = static_cast<const char*>(bytes);
    std::size_t sent = 0;
    while (sent < count) {
        const ssize_t result = ::send(m_fd, data + sent, count - sent, MSG_NOSIGNAL);
        if (result >= 0) {
            sent += static_cast<std::size_t>(result);
            // Each partial send restarts the deadline, so only a stall, not a long send, times
            // out.
            RestartCount();
            if (sent < count) {
                PumpIfDue();
            }
            continue;
        }
        AwaitOrRaise(errno, POLLOUT);
    }
}

void TmsSocket::ReadToStream(std::string& stream, int expectedSize) {
    ThrowIfCanceled();
    stream.clear();
    int crCount = 0;
    RestartCount();
    std::string chunk(32768, '\0');
    for (;;) {
        const ssize_t result = ::recv(m_fd, chunk.data(), chunk.size(), 0);
        ThrowIfCanceled();
        if (result > 0) {
            const std::string_view got(chunk.data(), static_cast<std::size_t>(result));
            stream.append(got);
            crCount += static_cast<int>(std::count(got.begin(), got.end(), '\r'));
            if (OnTransferProgress) {
                int perc = -1;
                if (expectedSize > 0) {
                    // With 400 bytes expected and 100 received this is 25; a total past the
                    // expected size, such as 120 percent, is reported as 0.
                    perc = static_cast<int>(std::lround(static_cast<double>(stream.size()) * 100.0 /
                                                        static_cast<double>(expectedSize)));
                    if (perc > 100) {
                        perc = 0;
                    }
                }
                OnTransferProgress(perc, static_cast<int>(stream.size()), crCount);
            }
            RestartCount();
            // This check comes before the end test, so a block over the limit throws even when it
            // is complete.
            if (stream.size() > kMaxBlockBytes) {
                throw EmsProtocolError("Multi-line reply larger than 1 MiB");
            }
            if (BlockComplete(stream)) {
                return;
            }
            PumpIfDue();
            continue;
        }
        if (result == 0) {
            // The closure is recorded in m_closed before the throw.
            m_closed = true;
            throw EmsProtocolError("Connection closed by the server");
        }
        AwaitOrRaise(errno, POLLIN);
    }
}

void TmsSocket::AwaitOrRaise(int error, short events) {
    if (error == EINTR) {
        // An interrupted call returns to the caller's loop, which retries it.
        return;
    }
    if (error == EAGAIN || error == EWOULDBLOCK) {
        AwaitSocket(events);
        return;
    }
    RaiseTransferError(error);
}

void TmsSocket::Disconnect() {
    if (m_fd == -1) {
        return;
    }
    ::close(m_fd);
    // Setting -1 stops the destructor or a second Disconnect from closing the descriptor again.
    m_fd = -1;
    m_connected = false;
    if (OnDisconnected) {
        OnDisconnected();
    }
}

}  // namespace vantle
