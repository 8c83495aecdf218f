/*
 * Implements the accounts command. It parses arguments into either a listing or an add request,
 * lists account rows as tab-separated lines, and adds one account whose password is read from
 * standard input. Adding runs the dialogs' blank-field checks, then the length limits, then the
 * folder check. It then loads, appends, fills and saves the table in that order, and any exception
 * stops it before saving. Listing prints the rows read before a load error and passes that error
 * on to FinishListing, whose result becomes the exit status.
 */
#include "cli/accounts_command.h"

#include <filesystem>
#include <istream>
#include <ostream>
#include <system_error>

#include "accounts/account_table.h"
#include "cli/commands.h"
#include "cli/output.h"
#include "table/record_table.h"
#include "table/table_file.h"

namespace vantle {
namespace {

// Characters as the dialogs count them: UTF-8 continuation bytes do not start a character.
std::size_t CharacterCount(std::string_view text) {
    // Counts every byte that is not of the form 10xxxxxx, so "é" (C3 A9) counts as one character.
    std::size_t n = 0;
    for (const char c : text) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++n;
    }
    return n;
}

// The error_code overload makes a missing or unreachable folder return false instead of throwing.
bool CheckFolder(const std::string& dataDir, std::ostream& err) {
    std::error_code ec;
    if (std::filesystem::is_directory(dataDir, ec))
        return true;
    err << "vantlectl: no such folder " << dataDir << '\n';
    return false;
}

// The dialogs' field limits, and the 255 bytes a table cell keeps.
std::optional<std::string> TooLong(const AccountFields& f) {
    // The text members are references into f, so this array is only valid for the duration of the
    // call.
    const struct {
        const char* option;
        const std::string& text;
        std::size_t limit;
    } fields[] = {
        {"--description", f.description, account::kMaxDescription},
        {"--server", f.server, account::kMaxServer},
        {"--user", f.username, account::kMaxUsername},
        {"the password", f.password, account::kMaxPassword},
        {"--port", f.port, account::kMaxPort},
    };
    for (const auto& field : fields) {
        // Both limits apply: text made of many multi-byte characters can stay under the character
        // limit yet pass kMaxCellBytes. The message names only the character limit.
        if (CharacterCount(field.text) > field.limit || field.text.size() > kMaxCellBytes)
            return std::string(field.option) + " is longer than " + std::to_string(field.limit) +
                   " characters";
    }
    return std::nullopt;
}

}  // namespace

std::variant<AccountsRequest, AccountsUsageError, AccountsHelp> ParseAccountsArgs(
    const std::vector<std::string>& args) {
    AccountsRequest request;
    bool haveDescription = false, haveServer = false, haveUser = false;
    bool listOnly = false, addOnly = false;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-", any word not starting with '-', and everything after "--" are operands.
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h")
            return AccountsHelp{};
        if (arg == "--show-passwords") {
            // listOnly records an option that only makes sense when listing, so it can be refused
            // together with add.
            request.showPasswords = listOnly = true;
            continue;
        }
        if (arg == "--inactive") {
            request.active = false;
            addOnly = true;
            continue;
        }
        // Options with a value: "--name VALUE" or "--name=VALUE".
        const std::size_t eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        std::string* target = nullptr;
        bool* seen = nullptr;
        if (name == "--data-dir") {
            target = &request.dataDir;
        } else if (name == "--description") {
            target = &request.description;
            seen = &haveDescription;
        } else if (name == "--server") {
            target = &request.server;
            seen = &haveServer;
        } else if (name == "--user") {
            target = &request.user;
            seen = &haveUser;
        } else if (name == "--port") {
            target = &request.port;
        } else {
            return AccountsUsageError{"unknown option '" + arg + "' for accounts"};
        }
        // "--name=" sets an empty value. In the spaced form the next argument is taken even if it
        // starts with '-'.
        if (eq != std::string::npos) {
            *target = arg.substr(eq + 1);
        } else if (i + 1 < args.size()) {
            *target = args[++i];
        } else {
            return AccountsUsageError{name + " needs a value"};
        }
        // Only --data-dir refuses an empty value; the other fields are checked later by
        // AddAccountCommand.
        if (name == "--data-dir" && target->empty())
            return AccountsUsageError{"--data-dir needs a folder"};
        if (seen != nullptr)
            *seen = true;
        // Any value option except --data-dir ties the request to add, so a bare listing with
        // --server is refused.
        if (name != "--data-dir")
            addOnly = true;
    }

    // More than one operand, or a single operand other than "add", is refused; for "add x" the
    // message names 'x'.
    if (operands.size() > 1 || (operands.size() == 1 && operands[0] != "add"))
        return AccountsUsageError{"unexpected argument '" + operands.back() + "' for accounts"};
    request.add = operands.size() == 1;
    if (request.add) {
        if (listOnly)
            return AccountsUsageError{"--show-passwords lists accounts; it does not go with add"};
        // --port and --inactive are optional with add, but the three options checked here are
        // required.
        if (!haveDescription || !haveServer || !haveUser)
            return AccountsUsageError{"accounts add needs --description, --server and --user"};
    } else if (addOnly) {
        return AccountsUsageError{
            "--description, --server, --user, --port and --inactive go with accounts add"};
    }
    return request;
}

int ListAccountsCommand(const std::string& dataDir, bool showPasswords, std::ostream& out,
                        std::ostream& err) {
    if (!CheckFolder(dataDir, err))
        return kExitFailure;
    RecordTable table(AccountColumns());
    std::string loadError;
    try {
        LoadAccounts(table, dataDir);
    } catch (const EFOpenError& e) {
        err << "vantlectl: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        loadError = e.what();  // the rows read before the damage are still listed
    }
    for (int32_t i = 0; i < table.Count(); ++i) {
        const RecordRow& row = *table.Row(i);
        out << ListingField(row.Value(account::kAccount)) << '\t' << ListingField(row.Value(account::kServer))
            << '\t' << ListingField(row.Value(account::kUsername)) << '\t'
            << ListingField(row.Value(account::kPort)) << '\t' << ListingField(row.Value(account::kActive));
        if (showPasswords)
            out << '\t' << ListingField(row.Value(account::kPassword));
        out << '\n';
    }
    return FinishListing(out, err, loadError);
}

int AddAccountCommand(const AccountsRequest& request, std::istream& in, std::ostream& err) {
    std::string password;
    // Only the first line of input is the password; input with no newline at all is still read up
    // to end of file.
    std::getline(in, password);
    if (in.bad()) {
        err << "vantlectl: cannot read standard input\n";
        return kExitFailure;
    }
    // Removes the CR left by CRLF line endings, so the password does not end in '\r'.
    if (!password.empty() && password.back() == '\r')
        password.pop_back();

    const AccountFields fields{request.description, request.server, request.user, password,
                               request.port,        request.active};
    // The wizard's checks first, then the one only the edit dialog makes.
    std::optional<BlankField> blank = FirstBlankOnWizardStep1(fields.description);
    if (!blank)
        blank = FirstBlankOnWizardStep2(fields.server, fields.username, fields.password);
    // The editor's extra check runs only when no port was given.
    if (!blank && fields.port.empty())
        blank = FirstBlankInEditor(fields);
    if (blank) {
        err << "vantlectl: " << blank->message << '\n';
        return kExitFailure;
    }
    if (const auto problem = TooLong(fields)) {
        err << "vantlectl: " << *problem << '\n';
        return kExitFailure;
    }
    // The folder is checked only after the field checks, so a bad field is reported even when the
    // folder is wrong.
    if (!CheckFolder(request.dataDir, err))
        return kExitFailure;

    RecordTable table(AccountColumns());
    try {
        LoadAccounts(table, request.dataDir);
        AppendNewAccount(table, fields.description, fields.server, fields.username, fields.password);
        // Writes every field, port and active included, into the last row, index Count() - 1.
        WriteAccountFields(table, table.Count() - 1, fields);
        SaveAccounts(table, request.dataDir);
    } catch (const std::exception& e) {
        err << "vantlectl: " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vantle
