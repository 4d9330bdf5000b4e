/*
 * Prints a one-page prediction sheet onto a recording surface and checks the placement of every
 * part. PrintYosoPage draws the title with draw number and date at 16 points at (0, 170), a method
 * line at y 567 for codes 1 to 4 only, a 16-point table header, and the ten numbers zero-padded to
 * three digits for codes 0 to 3 and to four for codes 4 and 9. A draw without a date must fail
 * before anything reaches the surface: PrintYosoPage throws, and PrintYosoSheet returns false with
 * one warning. The last test runs the whole path through the shell into a PDF file.
 */
#include <gtest/gtest.h>

#include "LotteryFiles.h"
#include "PrintOutlet.h"
#include "PrintYosoSheet.h"
#include "RecordingSurface.h"
#include "ShellRig.h"

using namespace digitrove;

namespace {

constexpr double kDate = 45658.0;  // 2025-01-01

TEST(PrintYosoSheet, PageLayoutAndTexts) {
    struct Case {
        int code;
        QString methodLine;
        int number;
        QString printed;
    };
    const Case cases[] = {
        {1, QStringLiteral("ＮＵＭＢＥＲＳ３　ストレート＆ミニ"), 7, QStringLiteral("007")},
        {2, QStringLiteral("ＮＵＭＢＥＲＳ３　ボックス（ゾロ目以外）"), 123, QStringLiteral("123")},
        {3, QStringLiteral("ＮＵＭＢＥＲＳ３　ボックス（ゾロ目のみ）"), 7, QStringLiteral("007")},
        {4, QStringLiteral("ＮＵＭＢＥＲＳ４"), 42, QStringLiteral("0042")},
        {0, QString(), 42, QStringLiteral("042")},
        {9, QString(), 42, QStringLiteral("0042")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        RecordingSurface surface;
        PrintPage page(surface);
        // All ten numbers are equal, so the rows can be found by matching the printed text and
        // counting ten.
        std::array<int, 10> numbers{};
        numbers.fill(c.number);
        PrintYosoPage(page, 1234, kDate, c.code, numbers);

        const auto* title = surface.Find(1, QStringLiteral("第1234回（2025/01/01）    予想"));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->x, 0);
        EXPECT_EQ(title->y, 170);
        EXPECT_EQ(title->size, 16);
        if (!c.methodLine.isEmpty()) {
            const auto* method = surface.Find(1, c.methodLine);
            ASSERT_NE(method, nullptr);
            EXPECT_EQ(method->x, 0);
            EXPECT_EQ(method->y, 567);
            EXPECT_EQ(method->size, 16);
        }
        const auto* header = surface.Find(1, QStringLiteral("予想数字"));
        ASSERT_NE(header, nullptr);
        EXPECT_EQ(header->size, 16);  // the table at 16 points, not 11

        // Ten numbers centred in the 180 mm column, top to bottom.
        std::vector<RecordingSurface::Text> rows;
        for (const auto& t : surface.PageTexts(1)) {
            if (t.text == c.printed) rows.push_back(t);
        }
        ASSERT_EQ(rows.size(), 10u);
        // The rows go strictly downward and share one x, so all ten numbers sit in a single
        // column.
        for (std::size_t i = 1; i < rows.size(); ++i) EXPECT_GT(rows[i].y, rows[i - 1].y);
        EXPECT_EQ(rows[0].x, rows[9].x);
        EXPECT_GT(rows[0].x, 4000);  // centred in 10206 twips
        EXPECT_LT(rows[0].x, 5500);

        // One dashed rule, between the fifth and sixth numbers; the page ends.
        std::vector<RecordingSurface::Line> dashed;
        for (const auto& l : surface.PageLines(1)) {
            if (l.style == LineStyle::Dashed) dashed.push_back(l);
        }
        ASSERT_EQ(dashed.size(), 1u);
        EXPECT_GT(dashed[0].y1, rows[4].y);
        EXPECT_LT(dashed[0].y1, rows[5].y);
        // The rule spans the full column width, which is MmToTwips(180).
        EXPECT_EQ(dashed[0].x2 - dashed[0].x1, 10206);
        EXPECT_EQ(surface.ends, 1);
        // No new page is started, so the whole sheet fits on page 1.
        EXPECT_EQ(surface.newPages, 0);
    }
}

TEST(PrintYosoSheet, ADrawWithoutADateStopsBeforeAnythingIsPrinted) {
    RecordingSurface surface;
    PrintPage page(surface);
    // The NaN date throws before any text or line is recorded.
    EXPECT_THROW(PrintYosoPage(page, 5000, std::numeric_limits<double>::quiet_NaN(), 1, {}), PrintError);
    EXPECT_TRUE(surface.texts.empty());
    EXPECT_TRUE(surface.lines.empty());

    ShellRig rig;
    Shell().tables.LoadCalendar(Shell().folder);  // no calendar: no date for any draw
    // With no calendar loaded, PrintYosoSheet returns false and raises exactly one warning that
    // names the draw.
    EXPECT_FALSE(PrintYosoSheet(nullptr, 5000, 1, {}));
    ASSERT_EQ(rig.dialogs.warnings.size(), 1);
    EXPECT_EQ(rig.dialogs.warnings.front(), QStringLiteral("第5000回の抽選日がカレンダーにありません。"));
}

TEST(PrintYosoSheet, PrintsToAPdfFile) {
    ShellRig rig;
    const DataFolder folder(rig.temp.Path());
    // Writes a calendar of two dates, which gives draws 1 and 2, and loads it so that draw 2 has a
    // date. printToPdf then sends the output to a file.
    ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(std::vector<double>{kDate, kDate + 1})));
    Shell().tables.LoadCalendar(folder);
    Shell().printToPdf = QString::fromStdString((rig.temp.Path() / "yoso.pdf").string());
    std::array<int, 10> numbers{};
    for (int i = 0; i < 10; ++i) numbers[static_cast<std::size_t>(i)] = 100 * i + 7;
    EXPECT_TRUE(PrintYosoSheet(nullptr, 2, 1, numbers));
    EXPECT_TRUE(rig.dialogs.warnings.isEmpty());
    // A size above 1000 bytes shows that a page was written to the file.
    EXPECT_GT(std::filesystem::file_size(rig.temp.Path() / "yoso.pdf"), 1000u);
    // To look at the page: DIGITROVE_KEEP_PDF=/some/file.pdf keeps a copy.
    if (const char* keep = std::getenv("DIGITROVE_KEEP_PDF")) {
        // Any existing file at the target path is overwritten.
        std::filesystem::copy_file(rig.temp.Path() / "yoso.pdf", keep, std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
