#pragma once

#include <iosfwd>
#include <string>
#include <variant>
#include <vector>

namespace vantle {

// vantlectl accounts [--data-dir DIR] [--show-passwords]
// vantlectl accounts add [--data-dir DIR] --description D --server S --user U [--port P] [--inactive]
struct AccountsRequest {
    bool add = false;
    std::string dataDir;  // empty: the program's data folder
    bool showPasswords = false;
    std::string description;
    std::string server;
    std::string user;
    std::string port = "110";
    bool active = true;
};

struct AccountsUsageError {
    std::string problem;
};

struct AccountsHelp {};

// Parses the arguments after "accounts".
std::variant<AccountsRequest, AccountsUsageError, AccountsHelp> ParseAccountsArgs(
    const std::vector<std::string>& args);

// Lists the accounts of dataDir's accounts.dat, one line each, tab-separated: description, server,
// user, port, active, and with showPasswords the plain password. Control bytes in a field print as
// blanks so that every account stays on one line. A missing file lists nothing; a damaged one
// lists the rows read before the damage, then fails.
int ListAccountsCommand(const std::string& dataDir, bool showPasswords, std::ostream& out, std::ostream& err);

// Reads the password (one line, its line end dropped) from in, appends the account as the account
// wizard does, sets its port and active flag as the edit dialog does, and writes accounts.dat as
// the Options dialog does. A blank or over-long field, or a damaged accounts.dat, leaves the file
// untouched.
int AddAccountCommand(const AccountsRequest& request, std::istream& in, std::ostream& err);

}  // namespace vantle
