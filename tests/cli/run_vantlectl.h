#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/commands.h"

namespace vantle::testing {

struct VantlectlResult {
    int status;
    std::string out;
    std::string err;
};

// Runs vantlectl in-process with the given arguments and standard input.
inline VantlectlResult Vantlectl(const std::vector<std::string>& args, const std::string& input = "") {
    std::istringstream in(input);
    std::ostringstream out;
    std::ostringstream err;
    const int status = RunVantlectl(args, {in, out, err});
    return {status, out.str(), err.str()};
}

}  // namespace vantle::testing
