#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "CliCommands.h"

namespace digitrove {

// What a run of the headless tool's commands gave: its exit status and what
// it wrote to standard output and standard error.
struct CliResult {
    int status;
    std::string out;
    std::string err;
};

// Runs the tool's commands in this process, as `digitrove-cli ARGS` would.
inline CliResult RunCli(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int status = cli::Run(args, out, err);
    return {status, out.str(), err.str()};
}

}  // namespace digitrove
