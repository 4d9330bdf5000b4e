/*
 * Runs the generate command. It checks every option into a GeneratorFilters first. It then takes
 * its source numbers from either every number of the game or the ten next-draw proposals. The
 * game's tables are loaded only when proposals or --not-last need them. GenerateNumbers receives
 * the source, the filters and the recent winning numbers, and the result is printed as JSON or as
 * plain lines of ten.
 */
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "CliCommands.h"
#include "NumberGenerator.h"

namespace digitrove::cli {
namespace {

// "A-B" or a single "A": the digit sum range of --sum.
void SumOption(const CliArguments& args, GeneratorFilters& filters) {
    const auto text = args.Value("--sum");
    if (!text) return;
    const auto number = [&](const std::string& part) {
        // Each part must be one to three decimal digits, so std::stoi cannot throw or overflow,
        // and signs, spaces and empty parts are refused. For example "10-" has an empty second
        // part, and "1-2-3" leaves "2-3" as its second part, which fails.
        if (part.empty() || part.size() > 3 || part.find_first_not_of("0123456789") != std::string::npos) {
            throw UsageError("--sum: '" + *text + "' is not a digit sum range A-B");
        }
        return std::stoi(part);
    };
    const auto dash = text->find('-');
    filters.sumMin = number(text->substr(0, dash));
    // Without a dash, substr(0, npos) takes the whole text and the range is a single sum. "12"
    // gives 12 to 12, and "5-20" gives 5 to 20.
    filters.sumMax = dash == std::string::npos ? *filters.sumMin : number(text->substr(dash + 1));
}

std::string Padded(int number, GameKind kind) {
    char text[16];
    // The width comes from DigitCount, so a leading zero is kept. With a width of 3, the number 7
    // prints as 007.
    std::snprintf(text, sizeof text, "%0*d", DigitCount(kind), number);
    return text;
}

}  // namespace

int GenerateCommand(const CliContext& c) {
    // Every option is checked before any file is read.
    const GameKind kind = GameOption(c.args);
    const std::string from = c.args.Value("--from").value_or("all");
    if (from != "all" && from != "proposals") {
        throw UsageError("--from must be all or proposals, not '" + from + "'");
    }
    const std::string method = MethodOption(c.args, kind);
    GeneratorFilters filters;
    filters.orders = c.args.Has("--orders");
    SumOption(c.args, filters);
    filters.oddEven = c.args.Value("--odd-even").value_or("");
    filters.highLow = c.args.Value("--high-low").value_or("");
    filters.noRepeat = c.args.Has("--no-repeat");
    filters.contains = c.args.Value("--contains").value_or("");
    if (const auto last = c.args.Integer("--not-last")) {
        if (*last < 0 || *last > kMaxDrawNumber) {
            throw UsageError("--not-last must be a number of draws from 0 to " + std::to_string(kMaxDrawNumber));
        }
        filters.notLast = static_cast<int>(*last);
    }
    if (const auto wrong = CheckGeneratorFilters(kind, filters)) throw UsageError(*wrong);

    std::vector<int> source;
    std::vector<int> recent;
    // The game's files are read only when proposals are the source or recent winners must be left
    // out. A plain "all" run touches no data file.
    if (from == "proposals" || filters.notLast > 0) {
        LotteryTables tables;
        LoadGame(c, tables, kind);
        recent = LastWinningNumbers(tables, filters.notLast);
        if (from == "proposals") {
            const std::array<int, 10> proposals = NextDrawProposals(c, tables, kind, method);
            source.assign(proposals.begin(), proposals.end());
        }
    }
    if (from == "all") source = AllNumbers(kind);
    const GeneratorResult result = GenerateNumbers(kind, source, filters, recent);

    const std::size_t count = result.numbers.size();
    if (c.args.Has("--json")) {
        c.out << "{\"numbers\":[";
        // Numbers go out as quoted strings so that their leading zeros survive in JSON.
        for (std::size_t i = 0; i < count; ++i) c.out << (i ? ",\"" : "\"") << Padded(result.numbers[i], kind) << '"';
        c.out << "],\"count\":" << count << "}\n";
        return kExitOk;
    }
    constexpr std::size_t kPerLine = 10;
    for (std::size_t i = 0; i < count; ++i) {
        // A newline follows every tenth number and the last one, and a space follows the others.
        // With 23 numbers the output has lines of 10, 10 and 3.
        c.out << Padded(result.numbers[i], kind) << (i % kPerLine == kPerLine - 1 || i + 1 == count ? '\n' : ' ');
    }
    c.out << count << (count == 1 ? " number\n" : " numbers\n");
    return kExitOk;
}

}  // namespace digitrove::cli
