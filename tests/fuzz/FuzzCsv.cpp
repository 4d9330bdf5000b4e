// Feeds arbitrary bytes to the results-text reader as a file to import into an
// empty folder, and checks that the plan stays bounded and well formed, and that
// what it would write exports and imports again to the same text.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "CsvHistory.h"
#include "LotteryTables.h"

using namespace digitrove;

namespace {

void Check(bool condition, const char* what) {
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The tables a load would give after the plan had been written: each file's
// entries plus the spare slot a load adds.
LotteryTables Written(const ImportPlan& plan) {
    LotteryTables tables;
    tables.TyusenDates = plan.calendar;
    tables.TyusenDates.push_back(0.0);
    tables.TyusenCount = static_cast<std::int32_t>(plan.calendar.size());
    tables.TousenTable = plan.records;
    tables.TousenTable.push_back(TousenRecord{});
    tables.TousenCount = static_cast<std::int32_t>(plan.records.size());
    return tables;
}

LotteryTables Empty() {
    LotteryTables tables;
    tables.TyusenDates = {0.0};
    tables.TousenTable = {TousenRecord{}};
    return tables;
}

void CheckPlan(const ImportPlan& plan) {
    Check(plan.problems.size() <= kListedProblems, "listed problems bounded");
    Check(plan.rejected >= static_cast<int>(plan.problems.size()), "every listed problem counted");
    for (const ImportProblem& p : plan.problems) {
        Check(p.line >= 1, "problem line number");
        Check(p.reason.size() < 400, "problem text bounded");
        for (const char c : p.reason) Check(static_cast<unsigned char>(c) >= 0x20, "no raw control character");
    }
    Check(plan.records.size() <= static_cast<std::size_t>(kMaxDrawNumber), "records within the draw range");
    for (std::size_t k = 0; k < plan.records.size(); ++k) {
        Check(plan.records[k].Kaisu == static_cast<int>(k) + 1, "record k holds draw k + 1");
    }
    Check(plan.records.empty() || plan.calendar.size() >= 1, "a calendar beside the results");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // First byte: game, overwrite and whether a today is given; the rest: the file.
    if (size == 0) return 0;
    const std::uint8_t mode = data[0];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const GameKind kind = (mode & 1) ? 3 : 4;
    const bool overwrite = (mode & 2) != 0;
    const std::optional<double> today =
        (mode & 4) ? std::optional<double>(40000.0 + 97.0 * (mode >> 3)) : std::nullopt;

    const LotteryTables empty = Empty();
    const ImportPlan plan = PlanImport(kind, text, empty, overwrite, today);
    CheckPlan(plan);
    if (!plan.HasUsableLine()) return 0;

    const std::string exported = ExportCsv(kind, Written(plan));
    const ImportPlan again = PlanImport(kind, exported, empty, false);
    CheckPlan(again);
    Check(again.problems.empty() && again.rejected == 0, "an export imports without a rejected line");
    Check(ExportCsv(kind, Written(again)) == exported, "export, import, export gives the same text");
    return 0;
}
