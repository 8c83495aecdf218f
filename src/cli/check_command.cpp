/*
 * Runs the check command. ParseCheckArgs turns the words after "check" into a CheckRequest.
 * CheckCommand loads accounts.dat into a RecordTable and walks its rows, handing each active
 * account to CheckOne. CheckOne drives CheckAccount with a new POP client and a pump that does
 * nothing. One TmsMessage and one message table serve the whole loop; the table is cleared before
 * each account, so each printout holds only that account's messages, and a failure is reported
 * before the next account is tried.
 */
#include "cli/check_command.h"

#include <filesystem>
#include <optional>
#include <ostream>
#include <system_error>

#include "accounts/account_table.h"
#include "app/event_pump.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "mail/check_mail.h"
#include "mail/message.h"
#include "mail/pop_client.h"
#include "table/record_table.h"
#include "table/table_file.h"

namespace vantle {
namespace {

// Upper bound for --timeout, one day in seconds.
constexpr int kMaxTimeOutSeconds = 86400;

// Nothing to keep alive while a wait polls its socket.
class NoEvents : public EventPump {
public:
    void Pump() override {}
};

// Only one to five ASCII digits pass the first test, so std::stoi sees at most 99999 and cannot
// throw; then the 1 to kMaxTimeOutSeconds range applies. For example "600" gives 600, while "0",
// "90000", "+5" and " 5" give nullopt.
std::optional<int> ParseSeconds(const std::string& text) {
    if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) {
        return std::nullopt;
    }
    const int seconds = std::stoi(text);
    if (seconds < 1 || seconds > kMaxTimeOutSeconds) {
        return std::nullopt;
    }
    return seconds;
}

// Columns 0 to 3 of the message table, each passed through ListingField, make one tab-separated
// line per row.
void PrintRows(const RecordTable& tlEmail, std::ostream& out) {
    for (int32_t i = 0; i < tlEmail.Count(); ++i) {
        const RecordRow& row = *tlEmail.Row(i);
        out << ListingField(row.Value(0), true) << '\t' << ListingField(row.Value(1), true) << '\t'
            << ListingField(row.Value(2), true) << '\t' << ListingField(row.Value(3), true) << '\n';
    }
}

// Checks one account as the window does; the error text when it fails.
std::optional<std::string> CheckOne(const RecordRow& account, std::chrono::milliseconds timeOut,
                                    TmsMessage& message, RecordTable& tlEmail) {
    // Declared before the client, so it is destroyed after it.
    NoEvents pump;
    // A client per account: nothing of one mailbox (such as the counts a figure-less STAT keeps)
    // carries over to the next, and a connection a failure left open closes here.
    TmsPOPClient client(pump);
    client.SetTimeOut(timeOut);
    try {
        // The lambda hands each text back unchanged. Every exception, standard or not, becomes the
        // returned error text, so the caller can go on to the next account.
        CheckAccount(account, client, message, tlEmail, [](const std::string& text) { return text; });
    } catch (const std::exception& e) {
        return std::string(e.what());
    } catch (...) {
        return std::string("unknown error");
    }
    return std::nullopt;
}

}  // namespace

// Every argument must be an option: a bare word, a lone "-" or anything after "--" is a usage
// error. A value comes after '=' or from the next argument, and a repeated option overrides the
// earlier one. For example {"--timeout=30"} gives 30000 ms, and a lone {"--timeout"} gives
// "--timeout needs a value".
std::variant<CheckRequest, CheckUsageError, CheckHelp> ParseCheckArgs(const std::vector<std::string>& args) {
    CheckRequest request;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            return CheckUsageError{"unexpected argument '" + arg + "' for check"};
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            return CheckHelp{};
        }
        // Options with a value: "--name VALUE" or "--name=VALUE".
        const std::size_t eq = arg.find('=');
        // Without '=', eq is npos and the whole argument is the name.
        const std::string name = arg.substr(0, eq);
        if (name != "--data-dir" && name != "--timeout") {
            return CheckUsageError{"unknown option '" + arg + "' for check"};
        }
        std::string value;
        if (eq != std::string::npos) {
            value = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            value = args[++i];
        } else {
            return CheckUsageError{name + " needs a value"};
        }
        if (name == "--data-dir") {
            if (value.empty()) {
                return CheckUsageError{"--data-dir needs a folder"};
            }
            request.dataDir = value;
        } else if (const auto seconds = ParseSeconds(value)) {
            request.timeOut = std::chrono::seconds(*seconds);
        } else {
            return CheckUsageError{"--timeout needs whole seconds from 1 to " +
                                   std::to_string(kMaxTimeOutSeconds) + ", not '" + value + "'"};
        }
    }
    return request;
}

int CheckCommand(const CheckRequest& request, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // With ec given, a filesystem error yields false instead of throwing, so it reads as "no such
    // folder".
    if (!std::filesystem::is_directory(request.dataDir, ec)) {
        err << "vantlectl: no such folder " << request.dataDir << '\n';
        return kExitFailure;
    }
    RecordTable accounts(AccountColumns());
    bool failed = false;
    try {
        LoadAccounts(accounts, request.dataDir);
    } catch (const EFOpenError& e) {
        err << "vantlectl: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        // The accounts read before the damage are still checked.
        err << "vantlectl: " << e.what() << '\n';
        failed = true;
    }

    TmsMessage message;
    RecordTable tlEmail;
    for (int32_t i = 0; i < accounts.Count(); ++i) {
        const RecordRow& account = *accounts.Row(i);
        // Any value other than account::kTrue, the empty one included, skips the row.
        if (account.Value(account::kActive) != account::kTrue) {
            continue;
        }
        tlEmail.Clear();
        const std::optional<std::string> error = CheckOne(account, request.timeOut, message, tlEmail);
        PrintRows(tlEmail, out);  // with a failure, the messages listed before it
        // Flushing after each account shows results as they come and catches a write failure
        // before another server is contacted.
        out.flush();
        if (!out) {
            err << "vantlectl: cannot write to standard output\n";
            return kExitFailure;
        }
        if (error) {
            err << "vantlectl: " << ListingField(account.Value(account::kAccount), true) << ": "
                << ListingField(*error, true) << '\n';
            failed = true;
        }
    }
    return failed ? kExitFailure : kExitOk;
}

}  // namespace vantle
