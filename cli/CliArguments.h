#pragma once

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace digitrove::cli {

// Wrong usage: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Data that cannot be read or written: exit status 1.
struct DataError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// What a command accepts.
struct CommandSpec {
    std::string name;
    std::set<std::string> valueOptions;  // "--game" takes a value
    std::set<std::string> flags;         // "--csv" takes none
    int maxPositionals = 0;
};

// Command line split into the command, its options and positional arguments.
// Options may come before or after the command and may be written "--opt=value".
class CliArguments {
public:
    CliArguments(const std::vector<std::string>& args, const std::vector<CommandSpec>& commands,
                 const std::set<std::string>& globalValueOptions,
                 const std::set<std::string>& globalFlags);

    const std::string& Command() const { return command_; }
    bool Has(const std::string& option) const;
    std::optional<std::string> Value(const std::string& option) const;
    const std::vector<std::string>& Positionals() const { return positionals_; }

    // The option's value as a whole number; wrong usage when it is not one.
    std::optional<long long> Integer(const std::string& option) const;

private:
    std::string command_;
    std::map<std::string, std::string> values_;
    std::set<std::string> flags_;
    std::vector<std::string> positionals_;
};

}  // namespace digitrove::cli
