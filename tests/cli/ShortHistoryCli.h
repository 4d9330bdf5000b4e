#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CliRun.h"
#include "LotteryFiles.h"
#include "ShortHistory.h"
#include "TempFolder.h"

namespace digitrove {

// The tool run on a data folder of short histories of both games: draws 1 to 6
// dated 2023/03/16 to 2023/03/21, draw 3 without a result (WriteShort); or
// histories of one's own, or empty result files (Write({}, {})).
class ShortHistoryCli : public testing::Test {
protected:
    void Write(const std::vector<int>& three, const std::vector<int>& four) {
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen.Dat", PackShortHistory(three)));
        ASSERT_FALSE(ReplaceDataFile(DataFolder(temp.Path()), "Tousen4.Dat", PackShortHistory(four)));
    }
    void WriteShort() { Write({123, 321, -1, 123, 555, 213}, {123, 3210, -1, 1230, 123, 9999}); }

    // Runs the tool with --data-dir, then `leading` (options before the command), then `args`.
    CliResult Cli(std::vector<std::string> args) {
        args.insert(args.begin(), leading.begin(), leading.end());
        args.insert(args.begin(), {"--data-dir", temp.Path().string()});
        return RunCli(args);
    }

    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    // Each case ends well and prints exactly its output.
    void ExpectOutputs(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            std::string line;
            for (const auto& a : c.args) line += a + " ";
            SCOPED_TRACE(line);
            const CliResult r = Cli(c.args);
            EXPECT_EQ(r.status, 0) << r.err;
            EXPECT_EQ(r.out, c.out);
        }
    }

    std::vector<std::string> leading;
    TempFolder temp;
};

}  // namespace digitrove
