/*
 * Tests the results screen's history tools: CSV import and export, the number check, the
 * past-prediction report, the import preview, the sample-data badge and the shared look of these
 * windows. The fixture writes a 20-draw calendar and three kNumbers3 results, opens the screen
 * from menu button 3, and clears what start-up logged. Questions are answered through rig.dialogs,
 * and file choosers are replaced through Shell().chooseOpenFile and chooseSaveFile. The modal
 * import window is driven by a polling timer, which must be set before the click that opens the
 * window. Each test then reloads the data files with LotteryTables, or reads their bytes, to check
 * what was written.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <functional>

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSpinBox>
#include <QTableWidget>

#include "HistoryTools.h"
#include "ImportWindow.h"
#include "LotteryFiles.h"
#include "MainForm.h"
#include "MainScreen.h"
#include "PastPredictions.h"
#include "SampleHistory.h"
#include "PredictionEngine.h"
#include "ScreenFactory.h"
#include "ShellRig.h"
#include "StatsEngine.h"
#include "TousenDsp3.h"
#include "WindowLook.h"

using namespace digitrove;

namespace {

constexpr double kFirstDate = 46327.0;  // draw k is dated kFirstDate + k: draw 1 on 2026-11-02

// Each test starts on the results screen (TousenDsp3) with draws 1..3 loaded and the question and
// beep log empty.
class HistoryTools : public testing::Test {
protected:
    void SetUp() override {
        const DataFolder folder(rig.temp.Path());
        std::vector<double> calendar;
        for (int k = 1; k <= 20; ++k) calendar.push_back(kFirstDate + k);
        ASSERT_FALSE(ReplaceDataFile(folder, "Tyusen.Dat", PackTyusenFile(calendar)));
        // Draws 1..3: 123 (straight 90000, box 15000, mini 9000), 321, 555.
        const std::vector<TousenRecord> rows = {{1, kFirstDate + 1, 123, 90000, 15000, 50000, 7500, 9000},
                                                {2, kFirstDate + 2, 321, 91000, 15100, 50100, 7600, 9100},
                                                {3, kFirstDate + 3, 555, 92000, 0, 0, 0, 9200}};
        ASSERT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(rows)));
        Shell().screenFactory = &MakeMainScreen;
        MainForm* menu = rig.StartUp();
        ClickChild(menu, "CmdButton3");
        screen = qobject_cast<TousenDsp3*>(menu->OpenScreen());
        ASSERT_NE(screen, nullptr);
        // The calendar ends before today, so the start-up offered a download
        // (answered No): no part of what these tests count.
        rig.dialogs.questions.clear();
        rig.dialogs.beeps = 0;
    }
    // Runs `act` on the import window once it is open and modal, then closes it.
    static void WhenImportWindowOpens(std::function<void(ImportWindow*)> act) {
        // Parented to qApp so that it lives on after this call. The 1 ms poll runs inside the
        // modal loop that the following click enters.
        auto* poll = new QTimer(qApp);
        QObject::connect(poll, &QTimer::timeout, [poll, act] {
            auto* window = qobject_cast<ImportWindow*>(QApplication::activeModalWidget());
            if (!window) return;
            // Stopped and released before act, so act runs only once even if it opens another
            // window.
            poll->stop();
            poll->deleteLater();
            act(window);
            // Closes the window if act left it open, so the modal click returns and the test goes
            // on.
            if (window->isVisible()) window->reject();
        });
        poll->start(1);
    }
    ShellRig rig;
    TousenDsp3* screen = nullptr;
};

TEST_F(HistoryTools, ImportFromTheResultsTableReportsAndWrites) {
    const std::string csv = "draw,date,number,straight,box,set_straight,set_box,mini\n"
                            "5,2026/11/06,777,100000,0,0,0,9000\n"
                            "6,2026/11/07,12,90000,1,2,3,4\n"  // two digits: refused
                            "4,2026/11/05,444,1,1,1,1,1\n"    // out of order: refused
                            "21,2026/12/20,888,1,1,1,1,1\n";  // after today: refused
    rig.temp.Write("import.csv", {csv.begin(), csv.end()});
    const QString path = QString::fromStdString((rig.temp.Path() / "import.csv").string());
    // The chooser returns the path at once, without showing a dialog.
    Shell().chooseOpenFile = [path](QWidget*, const QString&, const QString&) { return path; };
    const auto before = rig.temp.Read("Tousen.Dat");
    QString summary, refused;
    WhenImportWindowOpens([&](ImportWindow* window) {
        ClickChild(window, "OpenFileButton");
        summary = window->Summary->text();
        refused = window->RefusedLines->toPlainText();
        // Compared with the bytes read before the window opened.
        EXPECT_EQ(rig.temp.Read("Tousen.Dat"), before);  // the preview writes nothing
        ClickChild(window, "ImportButton");
    });
    // The click returns only after the poll has run the import and the window has closed.
    ClickChild(screen, "ImportButton");
    EXPECT_TRUE(summary.contains(QStringLiteral("追加 1回"))) << summary.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("3行目"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("4行目"))) << refused.toStdString();
    EXPECT_TRUE(refused.contains(QStringLiteral("5行目"))) << refused.toStdString();
    LotteryTables tables;
    tables.LoadResults(DataFolder(rig.temp.Path()), kNumbers3, TableSizing::FileSize);
    // Draws 1..3, a filler for draw 4 and draw 5 make five records.
    ASSERT_EQ(tables.TousenCount, 5);
    EXPECT_EQ(tables.TousenTable[3].Number, -1);  // the gap before draw 5
    EXPECT_EQ(tables.TousenTable[4].Number, 777);
    EXPECT_EQ(screen->VScroll1->maximum(), 0);
    // CellText takes the game, the row and the column. Row 4, column 2 holds draw 5's number.
    EXPECT_EQ(screen->CellText(kNumbers3, 4, 2), QStringLiteral("777"));  // the table shows it at once
}

TEST_F(HistoryTools, ExportWritesWhatImportReads) {
    const QString path = QString::fromStdString((rig.temp.Path() / "out.csv").string());
    Shell().chooseSaveFile = [path](QWidget*, const QString&, const QString&) { return path; };
    ClickChild(screen, "ExportButton");
    const auto bytes = rig.temp.Read("out.csv");
    const std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.substr(0, text.find('\n')), "draw,date,number,straight,box,set_straight,set_box,mini");
    // Draw 3's row carries the prizes written in SetUp, in the header's column order, with zeros
    // written out.
    EXPECT_NE(text.find("\n3,2026/11/04,555,92000,0,0,0,9200\n"), std::string::npos) << text;
}

TEST_F(HistoryTools, AResultFileThatCannotBeReadIsToldAndNothingChanges) {
    // A folder has taken the place of the results the table showed.
    const auto results = rig.temp.Path() / "Tousen.Dat";
    // Every read of the results now fails, because the path names a folder.
    std::filesystem::remove(results);
    std::filesystem::create_directory(results);
    const std::string old = "an earlier export\n";
    rig.temp.Write("out.csv", {old.begin(), old.end()});
    // One line: draw 5, number 777.
    rig.temp.Write("import.csv", {'5', ',', '2', '0', '2', '6', '/', '1', '1', '/', '0', '6', ',', '7', '7', '7',
                                  ',', '1', ',', '0', ',', '0', ',', '0', ',', '9', '\n'});
    const QString out = QString::fromStdString((rig.temp.Path() / "out.csv").string());
    const QString in = QString::fromStdString((rig.temp.Path() / "import.csv").string());
    Shell().chooseSaveFile = [out](QWidget*, const QString&, const QString&) { return out; };
    Shell().chooseOpenFile = [in](QWidget*, const QString&, const QString&) { return in; };
    // Yes answers are queued for any question the actions ask on the way.
    rig.dialogs.answers = {true, true};
    NumberCheckDialog check(kNumbers3, screen);
    check.NumbersText->setText(QStringLiteral("123"));

    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"the table refreshes", [&] { screen->DspResultInit(); }},
        {"export", [&] { ClickChild(screen, "ExportButton"); }},
        {"import", [&] {
             WhenImportWindowOpens([](ImportWindow* window) {
                 ClickChild(window, "OpenFileButton");
                 ClickChild(window, "ImportButton");
             });
             ClickChild(screen, "ImportButton");
         }},
        {"number check", [&] { EXPECT_FALSE(check.Check()); }},
    };
    // The warning log is cleared before each action, so each action must warn exactly once and
    // name the path.
    for (const auto& [name, action] : actions) {
        SCOPED_TRACE(name);
        rig.dialogs.warnings.clear();
        action();
        ASSERT_EQ(rig.dialogs.warnings.size(), 1);
        const QString warning = rig.dialogs.warnings[0];
        EXPECT_TRUE(warning.contains(QStringLiteral("ファイルではなくフォルダーです"))) << warning.toStdString();
        EXPECT_TRUE(warning.contains(QString::fromStdString(results.string()))) << warning.toStdString();
        EXPECT_TRUE(std::filesystem::is_directory(results));
        const auto bytes = rig.temp.Read("out.csv");
        // A failed export leaves the earlier file untouched.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), old);
        EXPECT_EQ(screen->CellText(kNumbers3, 0, 1).trimmed(), QString());  // no row of zeros
    }
    EXPECT_EQ(check.Hits->rowCount(), 0);
    // A failed import makes no backup folder.
    EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "Import_Backup"));
}

TEST_F(HistoryTools, NumberCheckFindsEachKindOfHit) {
    NumberCheckDialog dialog(kNumbers3, screen);
    dialog.NumbersText->setText(QStringLiteral("123, 555"));
    // The prize total 197,100 is 90,000 + 15,100 + 92,000. Each hit is paid only its one prize,
    // and the straight on draw 1 adds no box.
    ASSERT_TRUE(dialog.Check());
    // 123: straight on draw 1, box on draw 2 (321); 555: straight on draw 3.
    ASSERT_EQ(dialog.Hits->rowCount(), 3);
    // Each hit names the one prize it is paid, as the headless tool does.
    EXPECT_EQ(dialog.Hits->item(0, 4)->text(), QStringLiteral("ストレート"));
    EXPECT_EQ(dialog.Hits->item(0, 5)->text(), QStringLiteral("90,000円"));
    EXPECT_EQ(dialog.Hits->item(1, 4)->text(), QStringLiteral("ボックス"));
    EXPECT_EQ(dialog.Hits->item(1, 5)->text(), QStringLiteral("15,100円"));
    EXPECT_EQ(dialog.Hits->item(2, 3)->text(), QStringLiteral("555"));
    EXPECT_TRUE(dialog.Totals->text().contains(QStringLiteral("当せん金合計 197,100円"))) << dialog.Totals->text().toStdString();
    EXPECT_TRUE(dialog.Totals->text().contains(QStringLiteral("購入額 1,200円")));

    dialog.NumbersText->setText(QStringLiteral("12"));
    // A number of the wrong length fails the whole check with a warning.
    EXPECT_FALSE(dialog.Check());
    EXPECT_EQ(rig.dialogs.warnings.last(), QStringLiteral("「12」は3桁の数字ではありません。"));
}

TEST_F(HistoryTools, NumberCheckNamesThePaidPrizeAndReadsTheToolsSeparators) {
    NumberCheckDialog dialog(kNumbers3, screen);
    // 023 wins only mini on draw 1 (123); 213 wins box on draws 1 and 2.
    const QString lists[] = {QStringLiteral("023,213"), QStringLiteral("023 213"), QStringLiteral(" 023 ,  213 "),
                             QStringLiteral("023、213"), QStringLiteral("０２３　２１３")};
    for (const QString& list : lists) {
        SCOPED_TRACE(list.toStdString());
        dialog.NumbersText->setText(list);
        ASSERT_TRUE(dialog.Check());
        ASSERT_EQ(dialog.Hits->rowCount(), 3);
        const QString expected[3][3] = {{QStringLiteral("023"), QStringLiteral("ミニ"), QStringLiteral("9,000円")},
                                        {QStringLiteral("213"), QStringLiteral("ボックス"), QStringLiteral("15,000円")},
                                        {QStringLiteral("213"), QStringLiteral("ボックス"), QStringLiteral("15,100円")}};
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(dialog.Hits->item(r, 3)->text(), expected[r][0]);
            EXPECT_EQ(dialog.Hits->item(r, 4)->text(), expected[r][1]);
            EXPECT_EQ(dialog.Hits->item(r, 5)->text(), expected[r][2]);
        }
    }
    // An empty item, whether between two commas or after a trailing comma, fails the check.
    for (const QString& list : {QStringLiteral("023,,213"), QStringLiteral("023,")}) {
        SCOPED_TRACE(list.toStdString());
        dialog.NumbersText->setText(list);
        EXPECT_FALSE(dialog.Check());
        EXPECT_EQ(rig.dialogs.warnings.last(), QStringLiteral("区切りの間に数字がありません。"));
    }
}

// The rates are the draws with a hit out of the draws with a result, and
// the chance of ten random numbers out of the same draws.
TEST_F(HistoryTools, PastPredictionsRatesAreOutOfTheDrawsWithAResult) {
    const DataFolder folder(rig.temp.Path());
    std::vector<TousenRecord> rows;
    // Fifteen draws, each number (k * 379) % 1000, all with the same prizes.
    for (int k = 1; k <= 15; ++k)
        rows.push_back({static_cast<std::int16_t>(k), kFirstDate + k, static_cast<std::int16_t>((k * 379) % 1000),
                        90000, 15000, 50000, 7500, 9000});
    // Rewrites the file and runs RunPastPredictions over the last 6 draws, 10..15, by the straight
    // method.
    auto report = [&] {
        EXPECT_FALSE(ReplaceDataFile(folder, "Tousen.Dat", PackTousenFile(rows)));
        LotteryTables tables;
        tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
        StatsEngine stats(tables);
        PredictionEngine engine(tables, stats);
        return RunPastPredictions(engine, tables, kNumbers3, kMethodStraight, 6);
    };
    // Draw 11 is won by its own first proposal; draw 13 has no result.
    rows[10].Number = static_cast<std::int16_t>(report().rows[1].numbers[0]);
    // rows[12] is draw 13. With no result there, 5 of the 6 tested draws have one.
    rows[12].Number = -1;
    const PastPredictionReport r = report();
    ASSERT_EQ(r.tested, 6);
    ASSERT_EQ(r.withResult, 5);
    ASSERT_GE(r.straightDraws, 1);

    PastPredictionsDialog dialog(kNumbers3, screen);
    dialog.LastN->setValue(6);
    // Index 0 must give the same report as kMethodStraight, because the summary is compared with r
    // below.
    dialog.Method->setCurrentIndex(0);
    dialog.Run();
    // Rebuilds one rate line from the report. For example, 1 hit out of 5 draws reads 1回 (20.00%,
    // followed by the interval. The random chance is shown with one decimal and as a share of the
    // same 5 draws.
    auto rate = [](int hits, double chance) {
        char text[64];
        std::snprintf(text, sizeof text, "(%.2f%%", hits * 100.0 / 5);
        QString line = QString::number(hits) + QStringLiteral("回 ") + QString::fromLatin1(text) +
                       QStringLiteral("、95%区間 ") + IntervalText(hits, 5) + QStringLiteral(")");
        std::snprintf(text, sizeof text, "%.1f", chance);
        line += QStringLiteral("　ランダム10口なら ") + QString::fromLatin1(text);
        std::snprintf(text, sizeof text, "(%.2f%%)", chance * 100.0 / 5);
        return line + QStringLiteral("回 ") + QString::fromLatin1(text);
    };
    EXPECT_EQ(dialog.Summary->text(), QStringLiteral("検証 6回（結果のある回 5回）\nストレート: ") +
                                          rate(r.straightDraws, r.chanceStraight) + QStringLiteral("\nボックス: ") +
                                          rate(r.boxDraws, r.chanceBox) + QStringLiteral("\nミニ: ") +
                                          rate(r.miniDraws, r.chanceMini));
    // The sentence under the rates: the random rate inside each interval or not, and no foresight either way.
    const bool inside = CompareWithChance(r.straightDraws, r.chanceStraight, 5) == AgainstChance::Inside &&
                        CompareWithChance(r.boxDraws, r.chanceBox, 5) == AgainstChance::Inside &&
                        CompareWithChance(r.miniDraws, r.chanceMini, 5) == AgainstChance::Inside;
    EXPECT_EQ(dialog.Sentence->text().contains(QStringLiteral("どの95%区間にも入っている")), inside);
    EXPECT_TRUE(dialog.Sentence->text().contains(QStringLiteral("過去の当たりが今後の抽選を予知するもの")));
}

TEST_F(HistoryTools, PastPredictionsShowTheStatementAndTheRates) {
    PastPredictionsDialog dialog(kNumbers3, screen);
    EXPECT_EQ(dialog.findChild<QLabel*>(QStringLiteral("Statement"))->text(), DeterminismStatement());
    dialog.LastN->setValue(2);
    dialog.Run();
    // The last 2 draws tested are 2 and 3, so the second row is draw 3.
    EXPECT_EQ(dialog.Rows->rowCount(), 2);
    EXPECT_EQ(dialog.Rows->item(1, 0)->text(), QStringLiteral("3"));
    EXPECT_TRUE(dialog.Summary->text().contains(QStringLiteral("ランダム10口なら")));
}

// The preview of pasted text, before anything is written: lines read, lines
// refused with their line, registered results that would change, the
// overwrite choice and the hint of NUMBERS4 text under NUMBERS3.
TEST_F(HistoryTools, ImportWindowPreviewsPastedTextAndWritesNothing) {
    struct Case {
        const char* name;
        const char* text;
        GameKind game;
        bool overwrite;
        const char* summary;  // in the summary
        int rows;             // rows of the preview table
        const char* refused;  // in the refused lines
        const char* changed;  // in the changed draws
        bool importable;
        bool hint;
    } const cases[] = {
        {"new draws", "4,2026/11/05,444,1,1,1,1,1\n5,2026/11/06,555,90000,0,0,0,9000\n", kNumbers3, false,
         "読み取れた行 2行（追加 2回、上書き 0回、登録済みのまま 0回）　取り込めない行 0行", 2,
         "取り込めない行はありません。", "変わる回はありません", true, false},
        {"a refused line", "4,2026/11/05,444,1,1,1,1,1\n5,2026/11/06,12,1,1,1,1,1\n", kNumbers3, false,
         "取り込めない行 1行", 1, "2行目: ", "変わる回はありません", true, false},
        {"a different result kept", "1,2026/11/02,124,90000,15000,50000,7500,9000\n", kNumbers3, false,
         "登録済みのまま 1回", 0, "取り込めない行はありません。", "第1回 123（ストレート 90,000円） → 124", true, false},
        {"a different result overwritten", "1,2026/11/02,124,90000,15000,50000,7500,9000\n", kNumbers3, true,
         "上書き 1回", 1, "取り込めない行はありません。", "上書きで結果が変わる回（1回）", true, false},
        {"NUMBERS4 text under NUMBERS3", "1,2026/11/02,4444,1,1,1,1\n2,2026/11/03,0123,1,1,1,1\n", kNumbers3, false,
         "読み取れた行 0行", 0, "1行目: ", "変わる回はありません", false, true},
        {"NUMBERS4 text under NUMBERS4", "1,2026/11/02,4444,1,1,1,1\n2,2026/11/03,0123,1,1,1,1\n", kNumbers4, false,
         "追加 2回", 2, "取り込めない行はありません。", "変わる回はありません", true, false},
    };
    const auto before = rig.temp.Read("Tousen.Dat");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window for each case, so no earlier text or choice carries over.
        ImportWindow window(c.game, screen);
        window.show();
        QApplication::setActiveWindow(&window);
        window.OverwriteCheck->setChecked(c.overwrite);
        // Pasted with Ctrl+V while the focus is elsewhere in the window; the preview follows by itself.
        QApplication::clipboard()->setText(QString::fromUtf8(c.text));
        // The focus sits on the game choice, not the text box. The window must still put the
        // pasted text into SourceText.
        window.GameChoice->setFocus();
        QTest::keyClick(window.GameChoice, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(window.SourceText->toPlainText(), QString::fromUtf8(c.text));
        // The preview follows the paste on its own, so the test waits up to 5 s for the summary.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.Summary->text().contains(QStringLiteral("読み取れた行")); }, 5000));
        EXPECT_TRUE(window.Summary->text().contains(QString::fromUtf8(c.summary))) << window.Summary->text().toStdString();
        EXPECT_EQ(window.PreviewTable->rowCount(), c.rows);
        EXPECT_TRUE(window.RefusedLines->toPlainText().contains(QString::fromUtf8(c.refused)))
            << window.RefusedLines->toPlainText().toStdString();
        EXPECT_TRUE(window.ChangedDraws->toPlainText().contains(QString::fromUtf8(c.changed)))
            << window.ChangedDraws->toPlainText().toStdString();
        EXPECT_EQ(window.ImportButton->isEnabled(), c.importable);
        EXPECT_EQ(window.GameHint->isVisible(), c.hint);
        EXPECT_EQ(rig.temp.Read("Tousen.Dat"), before);
        // No case writes the results file or makes the backup folder.
        EXPECT_FALSE(std::filesystem::exists(rig.temp.Path() / "Import_Backup"));
    }
    // The first row of a preview: draw, date, number and the prizes.
    ImportWindow window(kNumbers3, screen);
    window.SourceText->setPlainText(QString::fromUtf8(cases[0].text));
    window.UpdatePreview();
    QStringList row;
    // Row 1 is draw 5. Its zero prizes show as empty cells: 90,000||||9,000.
    for (int c = 0; c < 8; ++c) row << window.PreviewTable->item(1, c)->text();
    EXPECT_EQ(row.join(QLatin1Char('|')), QStringLiteral("5|2026/11/06|555|90,000||||9,000"));
    // Then the import writes.
    ASSERT_TRUE(window.Import());
    LotteryTables tables;
    tables.LoadResults(DataFolder(rig.temp.Path()), kNumbers3, TableSizing::FileSize);
    ASSERT_EQ(tables.TousenCount, 5);
    EXPECT_EQ(tables.TousenTable[4].Number, 555);
    // The file as it was before the import is kept under Import_Backup.
    EXPECT_EQ(rig.temp.Read("Import_Backup/NUMBERS3_Tousen.Dat"), before);
}

// Over sample data the import asks first: No leaves everything as it was;
// Yes moves the samples into Sample_Backup and starts the history from the
// imported results, and the badge goes.
TEST_F(HistoryTools, ImportOverSampleDataAsksThenMovesTheSamplesAside) {
    const DataFolder folder(rig.temp.Path());
    const std::string text = "1,1994/10/07,417,98600,16400,57500,8200,5100\n2,1994/10/10,808,1,1,1,1,1\n";
    // No runs first, so the samples written for it are still there when Yes runs. Each round
    // writes 30 sample draws again.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes ? "yes" : "no");
        ASSERT_FALSE(WriteSampleHistory(folder, MakeSampleHistory(SampleOptionsForDraws(30, 3))));
        const auto sample = rig.temp.Read("Tousen.Dat");
        screen->RefreshSampleBadge();
        auto* badge = screen->findChild<QWidget*>(QStringLiteral("SampleBadge"));
        ASSERT_NE(badge, nullptr);
        EXPECT_TRUE(badge->isVisible());
        rig.dialogs.questions.clear();
        // One answer is queued for the one question expected.
        rig.dialogs.answers = {yes};
        bool imported = false;
        WhenImportWindowOpens([&](ImportWindow* window) {
            window->SourceText->setPlainText(QString::fromStdString(text));
            window->UpdatePreview();
            EXPECT_TRUE(window->Summary->text().contains(QStringLiteral("Sample_Backup"))) << window->Summary->text().toStdString();
            // Import returns false when the question is answered No.
            imported = window->Import();
        });
        ClickChild(screen, "ImportButton");
        ASSERT_EQ(rig.dialogs.questions.size(), 1);
        EXPECT_TRUE(rig.dialogs.questions[0].contains(QStringLiteral("Sample_Backup")));
        EXPECT_EQ(imported, yes);
        EXPECT_EQ(IsSampleFolder(folder), !yes);
        EXPECT_EQ(badge->isVisible(), !yes);
        EXPECT_EQ(std::filesystem::exists(rig.temp.Path() / "Sample_Backup"), yes);
        LotteryTables tables;
        tables.LoadResults(folder, kNumbers3, TableSizing::FileSize);
        if (yes) {
            EXPECT_EQ(rig.temp.Read("Sample_Backup/Tousen.Dat"), sample);
            ASSERT_EQ(tables.TousenCount, 2);
            EXPECT_EQ(tables.TousenTable[0].Number, 417);
            // With Yes, no Tousen4.Dat is left in the folder, and the table shows draw 2 at once.
            EXPECT_FALSE(folder.Contains("Tousen4.Dat"));
            EXPECT_EQ(screen->CellText(kNumbers3, 1, 2), QStringLiteral("808"));
        } else {
            EXPECT_EQ(rig.temp.Read("Tousen.Dat"), sample);
        }
    }
}

// The badge shows on the menu and on each main screen while the folder holds
// sample data, and is gone the next time a window shows after the marker went.
TEST_F(HistoryTools, SampleBadgeShowsWhileTheMarkerIsThere) {
    MainForm* menu = Shell().mainForm;
    auto badgeOf = [](QWidget* window) {
        auto* badge = window->findChild<QWidget*>(QStringLiteral("SampleBadge"));
        return badge && badge->isVisible();
    };
    // Without the marker the fixture's screen shows no badge.
    EXPECT_FALSE(badgeOf(screen));
    ASSERT_FALSE(WriteSampleHistory(DataFolder(rig.temp.Path()), MakeSampleHistory(SampleOptionsForDraws(30, 3))));
    // Returning to the menu makes the next window that shows read the folder again.
    ClickChild(screen, "ReturnButton");
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked ? "marked" : "marker gone");
        // Removing the marker file alone must clear the badge on the next windows that show.
        if (!marked) std::filesystem::remove(rig.temp.Path() / "SAMPLE-DATA.txt");
        for (int area = 0; area < 4; ++area) {
            SCOPED_TRACE(area);
            // Waits for the menu to be back with no screen open before clicking the next button.
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible() && !menu->OpenScreen(); }, 5000));
            ClickChild(menu, QStringLiteral("CmdButton%1").arg(area).toLatin1().constData());
            MainScreen* opened = menu->OpenScreen();
            ASSERT_NE(opened, nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !menu->isVisible(); }, 5000));
            EXPECT_EQ(badgeOf(opened), marked);
            // RunUntilIdle lets the return finish before the menu is checked.
            opened->ReturnToMenu();
            RunUntilIdle();
            ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 5000));
            EXPECT_EQ(badgeOf(menu), marked);
        }
    }
}

}  // namespace

namespace {

// A break inside a phrase: a line (not the last of its paragraph) that ends
// neither after 、。）」 nor a space, nor in kana before a kanji or katakana
// word, while the next does not start a bracket.
bool BreaksMidClause(const QStringList& lines) {
    // Hiragana code points.
    auto kana = [](QChar c) { return c.unicode() >= 0x3041 && c.unicode() <= 0x309F; };
    // CJK unified ideographs, or katakana.
    auto word = [](QChar c) { return (c.unicode() >= 0x4E00 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0x30A1 && c.unicode() <= 0x30FA); };
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        // An empty line ends a paragraph, so a break next to it is allowed.
        if (lines[i].isEmpty() || lines[i + 1].isEmpty()) continue;
        const QChar last = lines[i].back(), next = lines[i + 1].front();
        // A break after a kana ending and before a kanji or katakana word counts as a clause
        // break.
        if (kana(last) && word(next)) continue;
        // Any other break must follow a punctuation mark or a space, or come before an opening
        // bracket or a space.
        if (!QStringLiteral("、。，,）」！？：・ 　").contains(last) && !QStringLiteral("（「 ").contains(next)) return true;
    }
    return false;
}

}  // namespace

TEST_F(HistoryTools, WindowsTakeTheProgramsLookWithFullTablesAndClauseWrappedTexts) {
    struct Window {
        const char* name;
        // Each opener builds its window with new. The unique_ptr below owns it and deletes it at
        // the end of the loop pass.
        std::function<QDialog*()> open;  // shown and filled
        const char* table;
        const char* text;                // a wrapped text of the window
    };
    const Window windows[] = {
        {"number check",
         [this] {
             auto* d = new NumberCheckDialog(kNumbers3, screen);
             d->NumbersText->setText(QStringLiteral("123, 555"));
             d->show();
             d->Check();
             return d;
         },
         "Hits", "Totals"},
        {"past predictions",
         [this] {
             auto* d = new PastPredictionsDialog(kNumbers3, screen);
             d->LastN->setValue(3);
             d->show();
             d->Run();
             return d;
         },
         "Rows", "Statement"},
        {"import",
         [this] {
             auto* d = new ImportWindow(kNumbers3, screen);
             d->SourceText->setPlainText(QStringLiteral("4,2026/11/05,456,1000,200,600,100,50"));
             d->show();
             d->UpdatePreview();
             return d;
         },
         "PreviewTable", "Summary"},
    };
    for (const Window& w : windows) {
        SCOPED_TRACE(w.name);
        std::unique_ptr<QDialog> dialog(w.open());
        // Lets layout and sizing settle before widths are read.
        QApplication::processEvents();
        // A header with the window's title picture, as the main screens have.
        const auto* title = dialog->findChild<QLabel*>(QStringLiteral("WindowTitle"));
        EXPECT_TRUE(title && title->isVisible() && !title->pixmap().isNull());
        // The window font must come from a family whose name starts with IPA.
        EXPECT_TRUE(dialog->font().family().startsWith(QStringLiteral("IPA")));
        // The columns fill the table: no empty band beside them.
        auto* table = dialog->findChild<QTableWidget*>(QString::fromLatin1(w.table));
        ASSERT_NE(table, nullptr);
        ASSERT_GT(table->rowCount(), 0);
        int columns = 0;
        for (int c = 0; c < table->columnCount(); ++c) {
            // Only visible columns count. Their widths must add up to the viewport width exactly.
            if (!table->isColumnHidden(c)) columns += table->columnWidth(c);
        }
        EXPECT_EQ(columns, table->viewport()->width());
        // Japanese text breaks between clauses, at a narrow width as well.
        auto* text = dialog->findChild<QLabel*>(QString::fromLatin1(w.text));
        ASSERT_NE(text, nullptr);
        // The text must be a ClauseLabel, not a QLabel with word wrap.
        auto* clauses = qobject_cast<ClauseLabel*>(text);
        ASSERT_NE(clauses, nullptr) << "wraps with Qt's word wrap, anywhere in Japanese";
        for (const int width : {200, 320, 480}) {
            // Resized to the height the label asks for at each width, then read back as lines.
            clauses->resize(width, clauses->heightForWidth(width));
            const QStringList lines = clauses->Lines();
            EXPECT_GE(lines.size(), 1);
            EXPECT_FALSE(BreaksMidClause(lines)) << width << ": " << lines.join(QStringLiteral(" | ")).toStdString();
            // Joining the lines, with spaces and line breaks removed, must give back the label's
            // whole text, so wrapping drops no characters.
            EXPECT_EQ(lines.join(QString()).remove(QLatin1Char(' ')), text->text().remove(QLatin1Char('\n')).remove(QLatin1Char(' ')));
        }
    }
}
