#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace vantle {

class EventPump;

// The socket handle and the inactivity limit shared by every socket component.
class TmsSocketBase {
public:
    explicit TmsSocketBase(EventPump& pump);
    virtual ~TmsSocketBase();
    TmsSocketBase(const TmsSocketBase&) = delete;
    TmsSocketBase& operator=(const TmsSocketBase&) = delete;

    // Inactivity limit of every wait, in whole seconds (60 at first).
    int TimeOut() const;
    void SetTimeOut(int seconds);
    // The same limit at a finer grain, for callers that need less than a second.
    std::chrono::milliseconds TimeOutLimit() const { return m_timeOut; }
    void SetTimeOut(std::chrono::milliseconds limit);

    // The platform socket, or -1 when none is open.
    int Handle() const { return m_fd; }

protected:
    // Starts the inactivity limit afresh; every byte moved calls it.
    void RestartCount();
    bool TimedOut() const;
    std::chrono::milliseconds Remaining() const;

    EventPump& m_pump;
    int m_fd = -1;

private:
    std::chrono::milliseconds m_timeOut{60000};
    std::chrono::steady_clock::time_point m_deadline;
};

// Transfers with waits that keep the user interface running, cancellation and progress.
class TmsSocket : public TmsSocketBase {
public:
    using ProgressEvent = std::function<void(int perc, int byteCount, int lineCount)>;

    explicit TmsSocket(EventPump& pump);
    ~TmsSocket() override;

    std::function<void()> OnConnected;
    std::function<void()> OnDisconnected;
    ProgressEvent OnTransferProgress;

    // Makes the current wait, and every later one until the next Connect, throw EmsCanceledError.
    // Safe to call from inside the event pump.
    void Cancel() { m_canceled = true; }
    bool Canceled() const { return m_canceled; }
    bool Connected() const { return m_connected; }
    // The peer has closed its side (a receive returned nothing).
    bool Closed() const { return m_closed; }

    // Sends exactly count bytes.
    void SendBuffer(const void* bytes, std::size_t count);

    // Reads a block that ends with the line "." into stream, the raw bytes, terminating line
    // included. expectedSize > 0 only scales the progress reports.
    void ReadToStream(std::string& stream, int expectedSize);

    // Closes the socket; does nothing when none is open.
    void Disconnect();

    // Longest block ReadToStream accepts, so a hostile server cannot exhaust memory.
    static constexpr std::size_t kMaxBlockBytes = 1024 * 1024;

protected:
    // Clears the per-connection flags for a new connection.
    void ResetConnectionState();
    // One pass of a wait: at most ~50 ms on the socket, then the user-interface events; throws
    // once the wait is cancelled or nothing has moved for the whole limit.
    void AwaitSocket(short events);
    // Runs the user-interface events, then throws when cancelled or timed out.
    void PumpAndCheck();
    // Keeps the interface alive during a long uninterrupted transfer.
    void PumpIfDue();
    void ThrowIfCanceled() const;
    [[noreturn]] void RaiseTransferError(int error);
    // After a failed send or receive: an interrupted call is simply retried, a would-block waits
    // for the socket (pumping events), anything else is raised.
    void AwaitOrRaise(int error, short events);

    bool m_canceled = false;
    bool m_connected = false;
    bool m_closed = false;

private:
    std::chrono::steady_clock::time_point m_lastPump;
};

}  // namespace vantle
