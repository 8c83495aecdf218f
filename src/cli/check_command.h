#pragma once

#include <chrono>
#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace vantle {

// vantlectl check [--data-dir DIR] [--timeout SECONDS]
struct CheckRequest {
    std::string dataDir;  // empty: the program's data folder
    // Inactivity limit of every wait on a server, as the window's mail check has it.
    std::chrono::milliseconds timeOut{60000};
};

struct CheckUsageError {
    std::string problem;
};

struct CheckHelp {};

// Parses the arguments after "check".
std::variant<CheckRequest, CheckUsageError, CheckHelp> ParseCheckArgs(const std::vector<std::string>& args);

// One mail check over the active accounts of dataDir's accounts.dat, online or not: each account is
// checked as the window's check does it, and every listed message prints as one line, tab-separated:
// From, Subject, Received, Account (control bytes but ESC print as blanks, other bytes as they are). Unlike
// the window, a failing account does not end the check: it is reported on err as
// "vantlectl: <account>: <error text>" and the next account is checked. kExitFailure when any
// account failed or accounts.dat could not be read whole; a missing accounts.dat lists nothing.
int CheckCommand(const CheckRequest& request, std::ostream& out, std::ostream& err);

}  // namespace vantle
