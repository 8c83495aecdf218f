#pragma once

#include <stdexcept>
#include <string>

namespace vantle {

// A failure of the network layer, with the Winsock text users and scripts already know:
// "[10061] Connection refused".
class EWinsockError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// No data moved for the whole inactivity limit.
class EmsTimedOutError : public std::runtime_error {
public:
    EmsTimedOutError() : std::runtime_error("Operation timed out") {}
};

// The wait was cancelled through Cancel().
class EmsCanceledError : public std::runtime_error {
public:
    EmsCanceledError() : std::runtime_error("Operation has been canceled") {}
};

// The server broke the exchange: a reply too long to hold, or the connection closed mid-reply.
class EmsProtocolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Winsock codes for the platform's failures.
inline constexpr int kWsaHostNotFound = 11001;
inline constexpr int kWsaTryAgain = 11002;
inline constexpr int kWsaNoRecovery = 11003;
inline constexpr int kWsaNoData = 11004;

// "[10061] Connection refused", or "Winsock error no " + code for a code without a text.
std::string WinsockErrorText(int code);

// The Winsock code for a POSIX errno value; a value without an equivalent comes back unchanged.
int WinsockCodeFromErrno(int error);

// The Winsock code for a getaddrinfo() result (EAI_SYSTEM is read from errno).
int WinsockCodeFromLookup(int lookupError, int savedErrno);

[[noreturn]] void RaiseWinsockError(int code);

}  // namespace vantle
