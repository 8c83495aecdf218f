/*
 * Dispatches vantlectl command lines. RunVantlectl finds the first argument by name in kCommands.
 * A command that parses its own arguments gets the rest of the line unchanged; for any other
 * command, RunVantlectl itself parses --data-dir, --now, --help and the operands into a
 * CommandArgs and then calls the entry's run function. The Run* adapters unpack CommandArgs for
 * each command and fill an empty data folder from DataFolder(ProgramFolder()). PrintUsage builds
 * its text from the same table, so a new entry also gets a usage line.
 */
#include "cli/commands.h"
#include "cli/output.h"

#include "app/clock.h"
#include "app/data_folder.h"
#include "cli/accounts_command.h"
#include "cli/check_command.h"
#include "cli/json.h"
#include "cli/reminders_command.h"
#include "cli/table_json.h"
#include "table/record_table.h"
#include "table/table_file.h"

#include <algorithm>
#include <istream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string_view>
#include <variant>

namespace vantle {

namespace {

// io is a reference, so a CommandArgs must not outlive the CliStreams it was built from.
struct CommandArgs {
    std::vector<std::string> operands;
    std::string dataDir;  // empty unless --data-dir was given
    const CliStreams& io;
    std::optional<LocalDateTime> now = {};  // empty unless --now was given
};

// One row of the command table, used both for dispatch and for the usage text. When ownArgs is
// set, RunVantlectl does not check usesDataDir, usesNow or operandCount.
struct Command {
    std::string_view name;
    std::string_view operands;  // as shown in the usage text
    std::string_view summary;
    bool usesDataDir;  // takes --data-dir DIR
    std::size_t operandCount;
    // A plain function pointer keeps Command a literal type, which the constexpr kCommands table
    // needs.
    int (*run)(const CommandArgs&);
    bool usesNow = false;  // takes --now "YYYY-MM-DD HH:MM:SS"
    // Parses its own arguments: run gets them all as operands. A command with several forms has
    // one entry per form, each with its synopsis.
    bool ownArgs = false;
    std::string_view synopsis = {};  // replaces the generated synopsis when set
};

// operands[0] exists because run is only called once operands.size() equals operandCount, which is
// 1 for dump and write.
int RunDump(const CommandArgs& a) {
    return DumpCommand(a.operands[0], a.io.out, a.io.err);
}

int RunWrite(const CommandArgs& a) {
    return WriteCommand(a.operands[0], a.io.in, a.io.err);
}

// A --now moment replaces the system clock, so the listing is worked out for that fixed moment.
int RunReminders(const CommandArgs& a) {
    const std::string dataDir = a.dataDir.empty() ? DataFolder(ProgramFolder()) : a.dataDir;
    return RemindersCommand(dataDir, a.now ? *a.now : SystemClock().Now(), a.io.out, a.io.err);
}

// Declared ahead because the adapters below report help and usage errors through functions defined
// after kCommands.
void PrintUsage(std::ostream& os);
int UsageError(const CliStreams& io, const std::string& problem);

// Help prints the whole usage, not just the accounts forms; it succeeds only if out flushes.
int RunAccounts(const CommandArgs& a) {
    const auto parsed = ParseAccountsArgs(a.operands);
    if (const auto* usage = std::get_if<AccountsUsageError>(&parsed))
        return UsageError(a.io, usage->problem);
    if (std::holds_alternative<AccountsHelp>(parsed)) {
        PrintUsage(a.io.out);
        return a.io.out.flush() ? kExitOk : kExitFailure;
    }
    AccountsRequest request = std::get<AccountsRequest>(parsed);
    if (request.dataDir.empty())
        request.dataDir = DataFolder(ProgramFolder());
    if (request.add)
        return AddAccountCommand(request, a.io.in, a.io.err);
    return ListAccountsCommand(request.dataDir, request.showPasswords, a.io.out, a.io.err);
}

int RunCheck(const CommandArgs& a) {
    const auto parsed = ParseCheckArgs(a.operands);
    if (const auto* usage = std::get_if<CheckUsageError>(&parsed))
        return UsageError(a.io, usage->problem);
    if (std::holds_alternative<CheckHelp>(parsed)) {
        PrintUsage(a.io.out);
        return a.io.out.flush() ? kExitOk : kExitFailure;
    }
    CheckRequest request = std::get<CheckRequest>(parsed);
    if (request.dataDir.empty())
        request.dataDir = DataFolder(ProgramFolder());
    return CheckCommand(request, a.io.out, a.io.err);
}

// The two "accounts" entries give one usage line per form. The lookup in RunVantlectl keeps the
// last entry whose name matches. Either entry would do, since both run RunAccounts with ownArgs
// set.
constexpr Command kCommands[] = {
    {"dump", "FILE", "print a table file as JSON on standard output", false, 1, RunDump},
    {"write", "FILE", "replace a table file with the JSON table read from standard input", false, 1,
     RunWrite},
    {"reminders", "", "list the reminders with the next moment each one fires", true, 0, RunReminders, true},
    {"accounts", "", "list the mail accounts, one per line, tab-separated", true, 0, RunAccounts, false, true,
     "accounts [--data-dir DIR] [--show-passwords]"},
    {"accounts", "", "add a mail account; the password is read from standard input", true, 0, RunAccounts,
     false, true,
     "accounts add [--data-dir DIR] --description D --server S --user U [--port P] [--inactive]"},
    {"check", "", "list the messages waiting in the active mail accounts, tab-separated", true, 0, RunCheck,
     false, true, "check [--data-dir DIR] [--timeout SECONDS]"},
};

// For example, dump gives "dump FILE" and reminders gives "reminders [--data-dir DIR] [--now
// "YYYY-MM-DD HH:MM:SS"]".
std::string Synopsis(const Command& c) {
    if (!c.synopsis.empty())
        return std::string(c.synopsis);
    std::string s(c.name);
    if (c.usesDataDir)
        s += " [--data-dir DIR]";
    if (c.usesNow)
        s += " [--now \"YYYY-MM-DD HH:MM:SS\"]";
    if (!c.operands.empty())
        s += " " + std::string(c.operands);
    return s;
}

void PrintUsage(std::ostream& os) {
    os << "usage: vantlectl COMMAND [ARGS...]\n"
          "       vantlectl --help\n"
          "\n"
          "commands:\n";
    // Summaries line up after the synopses; a synopsis too long for that gets a line of its own.
    constexpr std::size_t kMaxAligned = 60;
    // width is the longest synopsis of at most 60 characters. A longer synopsis gets its own line,
    // and its summary goes below, indented width + 5. That is 2 for the indent and 3 for the gap,
    // the same column the aligned summaries start at. If every synopsis were longer, width would
    // stay 0.
    std::size_t width = 0;
    for (const Command& c : kCommands) {
        if (Synopsis(c).size() <= kMaxAligned)
            width = std::max(width, Synopsis(c).size());
    }
    for (const Command& c : kCommands) {
        const std::string synopsis = Synopsis(c);
        if (synopsis.size() > width)
            os << "  " << synopsis << '\n' << std::string(width + 5, ' ') << c.summary << '\n';
        else
            os << "  " << synopsis << std::string(width - synopsis.size() + 3, ' ') << c.summary << '\n';
    }
}

// Prints the problem and then the full usage, both on err.
int UsageError(const CliStreams& io, const std::string& problem) {
    io.err << "vantlectl: " << problem << '\n';
    PrintUsage(io.err);
    return kExitUsage;
}

bool IsHelp(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

}  // namespace

// An empty line or an unknown name is a usage error. A leading --help prints the usage before any
// command is looked up.
int RunVantlectl(const std::vector<std::string>& args, const CliStreams& io) {
    if (args.empty())
        return UsageError(io, "no command given");
    if (IsHelp(args[0])) {
        PrintUsage(io.out);
        return io.out.flush() ? kExitOk : kExitFailure;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (c.name == args[0])
            command = &c;
    }
    if (command == nullptr)
        return UsageError(io, "unknown command '" + args[0] + "'");

    // now starts empty through its member initializer.
    CommandArgs parsed{{}, {}, io};
    // Everything after the name, even --help, goes through unparsed; these commands answer help
    // themselves.
    if (command->ownArgs) {
        parsed.operands.assign(args.begin() + 1, args.end());
        return command->run(parsed);
    }
    bool optionsEnded = false;
    // Words that don't start with '-', a lone "-", and everything after "--" are operands. An
    // option the command does not declare is rejected by name.
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || arg[0] != '-') {
            parsed.operands.push_back(arg);
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (IsHelp(arg)) {
            PrintUsage(io.out);
            return io.out.flush() ? kExitOk : kExitFailure;
        } else if (command->usesDataDir && arg == "--data-dir") {
            // An empty folder is refused, so an empty dataDir keeps meaning that none was given.
            if (i + 1 == args.size() || args[i + 1].empty())
                return UsageError(io, "--data-dir needs a folder");
            parsed.dataDir = args[++i];
        } else if (command->usesDataDir && arg.rfind("--data-dir=", 0) == 0) {
            // Skips the 11 characters of "--data-dir=".
            parsed.dataDir = arg.substr(11);
            if (parsed.dataDir.empty())
                return UsageError(io, "--data-dir needs a folder");
        } else if (command->usesNow && (arg == "--now" || arg.rfind("--now=", 0) == 0)) {
            std::string value;
            if (arg == "--now") {
                if (i + 1 == args.size())
                    return UsageError(io, "--now needs a moment");
                value = args[++i];
            } else {
                // Skips the 6 characters of "--now=".
                value = arg.substr(6);
            }
            parsed.now = ParseMoment(value);
            if (!parsed.now)
                return UsageError(io, "--now needs a moment as \"YYYY-MM-DD HH:MM:SS\", not '" + value + "'");
        } else {
            return UsageError(io, "unknown option '" + arg + "' for " + std::string(command->name));
        }
    }
    // The count is checked only after all arguments are read, so options and operands may come in
    // any order. For example, dump with no file or with two files fails here and shows that
    // command's synopsis.
    if (parsed.operands.size() != command->operandCount)
        return UsageError(io, "usage: vantlectl " + Synopsis(*command));
    return command->run(parsed);
}

// An EFOpenError prints no JSON. Any other load error still prints the rows read so far, and its
// text goes to FinishListing once the JSON is written.
int DumpCommand(const std::string& file, std::ostream& out, std::ostream& err) {
    RecordTable table;
    std::string loadError;
    try {
        table.LoadFromFile(file);
    } catch (const EFOpenError& e) {
        err << "vantlectl: " << e.what() << '\n';
        return kExitFailure;
    } catch (const std::exception& e) {
        loadError = e.what();  // what was read before the damage is still shown
    }
    out << TableToJson(table) << '\n';
    return FinishListing(out, err, loadError);
}

int WriteCommand(const std::string& file, std::istream& in, std::ostream& err) {
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        err << "vantlectl: cannot read standard input\n";
        return kExitFailure;
    }
    RecordTable table;
    try {
        // The whole input is parsed before SaveToFile runs, so bad JSON never reaches the file.
        TableFromJson(text, table);
    } catch (const JsonError& e) {
        err << "vantlectl: bad table JSON: " << e.what() << '\n';
        return kExitFailure;
    }
    try {
        table.SaveToFile(file);
    } catch (const std::exception& e) {
        err << "vantlectl: " << e.what() << '\n';
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vantle
