#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace vantle {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

struct CliStreams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Runs vantlectl; args are the command line without the program name. Returns the exit status.
int RunVantlectl(const std::vector<std::string>& args, const CliStreams& io);

// vantlectl dump FILE: the table file as one line of JSON. When the file is damaged, the rows read
// before the damage are still printed, then the error goes to err and the result is kExitFailure.
int DumpCommand(const std::string& file, std::ostream& out, std::ostream& err);

// vantlectl write FILE: replaces the table file with the JSON table read from in. Bad JSON leaves
// the file untouched.
int WriteCommand(const std::string& file, std::istream& in, std::ostream& err);

}  // namespace vantle
