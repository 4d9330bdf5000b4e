/*
 * Splits a command line into the command, option values, flags and positional words in two passes.
 * The first pass only finds the command: it steps over options, also over the next word when an
 * option that takes a value has no "=", and takes the first other word as the command. The second
 * pass uses that command's own option sets to sort every word. Has, Value and Integer then answer
 * from the stored values and flags.
 */
#include "CliArguments.h"

#include <algorithm>
#include <charconv>

namespace digitrove::cli {

CliArguments::CliArguments(const std::vector<std::string>& args,
                           const std::vector<CommandSpec>& commands,
                           const std::set<std::string>& globalValueOptions,
                           const std::set<std::string>& globalFlags) {
    // First pass: find the command, so its own options are known.
    const CommandSpec* definition = nullptr;
    // The command is not known yet, so an option counts as taking a value if any command takes it.
    // For example, in "--game 3 results" the word "3" is stepped over and "results" becomes the
    // command.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.rfind("--", 0) == 0) {
            const std::string name = arg.substr(0, arg.find('='));
            const bool takesValue = globalValueOptions.count(name) ||
                                    std::any_of(commands.begin(), commands.end(), [&](auto& c) {
                                        return c.valueOptions.count(name) > 0;
                                    });
            // Stepping over the separate value keeps a value such as the folder after "--data-dir"
            // from being taken for the command.
            if (takesValue && arg.find('=') == std::string::npos) ++i;
            continue;
        }
        const auto it = std::find_if(commands.begin(), commands.end(),
                                     [&](const CommandSpec& c) { return c.name == arg; });
        // The first word that is not an option must name a command. There is no fallback to
        // positionals here.
        if (it == commands.end()) throw UsageError("unknown command '" + arg + "'");
        definition = &*it;
        command_ = arg;
        break;
    }

    bool commandSeen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A bare "--" is sorted here with plain words, so it is a positional unless the command
        // takes none.
        if (arg.rfind("--", 0) != 0 || arg == "--") {
            // Only the first word equal to the command is passed over. A later identical word is a
            // positional.
            if (!commandSeen && arg == command_) {
                commandSeen = true;
                continue;
            }
            // Positionals need a known command and are capped by its maxPositionals. For example,
            // publish allows 1, so in "publish a b" the word "b" is refused.
            if (!definition || static_cast<int>(positionals_.size()) >= definition->maxPositionals) {
                throw UsageError("unexpected argument '" + arg + "'");
            }
            positionals_.push_back(arg);
            continue;
        }
        // The split is at the first "=", so "--news=a=b" gives the value "a=b".
        const auto eq = arg.find('=');
        const std::string name = arg.substr(0, eq);
        const bool isValue = globalValueOptions.count(name) || (definition && definition->valueOptions.count(name));
        const bool isFlag = globalFlags.count(name) || (definition && definition->flags.count(name));
        if (isValue) {
            std::string value;
            if (eq != std::string::npos) {
                value = arg.substr(eq + 1);
            } else if (i + 1 < args.size()) {
                value = args[++i];
            } else {
                throw UsageError("option " + name + " needs a value");
            }
            // A repeated value option keeps its last value.
            values_[name] = value;
        } else if (isFlag) {
            if (eq != std::string::npos) throw UsageError("option " + name + " takes no value");
            flags_.insert(name);
        } else {
            throw UsageError("unknown option " + name +
                             (definition ? " for command '" + definition->name + "'" : std::string()));
        }
    }
}

// True for a given flag and for a given value option alike.
bool CliArguments::Has(const std::string& option) const {
    return flags_.count(option) > 0 || values_.count(option) > 0;
}

std::optional<std::string> CliArguments::Value(const std::string& option) const {
    const auto it = values_.find(option);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// Parses the whole text as a base-10 number with std::from_chars. A leading "-" is accepted, but
// "+", blanks, trailing text such as "12x" and values that overflow long long are refused. An
// option that was not given yields nullopt, not an error.
std::optional<long long> CliArguments::Integer(const std::string& option) const {
    const auto text = Value(option);
    if (!text) return std::nullopt;
    long long value = 0;
    const char* first = text->data();
    const char* last = first + text->size();
    const auto [end, ec] = std::from_chars(first, last, value);
    if (text->empty() || ec != std::errc() || end != last) {
        throw UsageError("option " + option + " needs a whole number, not '" + *text + "'");
    }
    return value;
}

}  // namespace digitrove::cli
