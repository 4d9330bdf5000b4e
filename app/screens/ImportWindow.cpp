/*
 * Implements the import window: it builds the controls, keeps a preview of what the pasted or
 * loaded text would do to the stored results, and on request writes that import. Text flows from
 * the text box as UTF-8 into PlanText, which plans it against tables read by LoadCurrent; the plan
 * fills the summary, the preview table and the two lists of refused lines and changed draws. Edits
 * restart a single-shot timer, so the preview runs only after typing pauses, while the game choice
 * and the overwrite box refresh it at once. Import plans twice: first without the folder lock, to
 * refuse unusable text before anything is asked, then again on the files read under the lock
 * before ApplyImport writes. imported_ records whether the folder changed.
 */
#include "ImportWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "CalendarAhead.h"
#include "CsvHistory.h"
#include "Dialogs.h"
#include "DrawCalendar.h"
#include "FolderLock.h"
#include "OleDate.h"
#include "ResultsFormat.h"
#include "SampleHistory.h"
#include "ShellContext.h"
#include "TextEncoding.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

// Only the first rows that would be written are shown; the summary above the table still counts
// every line of the plan.
constexpr int kPreviewRows = 10;      // rows of the preview table
// Each text change restarts the timer, so continuous typing delays the preview until 300 ms pass
// with no edit.
constexpr int kPreviewDelayMs = 300;  // after the last key, before the preview is worked out again

QString Text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// The tables an import plans on: nothing when the samples go first.
DataFileError LoadCurrent(LotteryTables& tables, GameKind kind, bool sample) {
    // With sample data the plan is made against empty tables, because the samples are moved aside
    // before writing; every line then counts as new rather than being compared to sample results.
    if (sample) {
        tables = TablesWithoutData();
        return {};
    }
    // Both files are read even when the calendar fails; if both fail, the calendar error is the
    // one returned.
    DataFileError error = tables.LoadCalendar(Shell().folder);
    const DataFileError results = tables.LoadResults(Shell().folder, kind, TableSizing::FileSize);
    return error ? error : results;
}

// The plan of `text` on `current`; a result for a draw past the calendar's end
// may take the calendar rule's dates.
ImportPlan PlanText(GameKind kind, std::string_view text, const LotteryTables& current, bool overwrite) {
    // The same today value goes to the calendar planning and to the inner PlanImport, so both work
    // from one date.
    const ShellContext& shell = Shell();
    const double today = static_cast<double>(shell.today);
    return PlanImportOnCalendar(current, today, ReadCalendarExceptions(shell.folder),
                                [&](const LotteryTables& tables) { return PlanImport(kind, text, tables, overwrite, today); });
}

// Rejected lines are not counted: 5 added, 2 overwritten and 3 kept give 10 lines read.
int LinesRead(const ImportPlan& plan) {
    return plan.added + plan.overwritten + plan.kept;
}

// The draws of `plan` whose registered result in `current` it changes.
std::vector<int> ChangedSlots(const ImportPlan& plan, const LotteryTables& current) {
    std::vector<int> changed;
    // Only slots that are both registered and planned are compared; plan records past TousenCount
    // are new draws, not changes.
    const int end = std::min<int>(current.TousenCount, static_cast<int>(plan.records.size()));
    for (int s = 0; s < end; ++s) {
        const TousenRecord& old = current.TousenTable[static_cast<std::size_t>(s)];
        // A registered slot with a negative Number holds no result, so filling it is not listed as
        // a change.
        if (old.Number >= 0 && plan.records[static_cast<std::size_t>(s)] != old)
            changed.push_back(s);
    }
    return changed;
}

// A blank winning number is shown with the unregistered label, and an empty prize text is shown as
// 0.
QString ResultText(const TousenRecord& r, GameKind kind) {
    const QString number = WinningNumberText(r.Number, kind);
    return (number.trimmed().isEmpty() ? QStringLiteral("未登録") : number) +
           QStringLiteral("（ストレート %1円）")
               .arg(FormatPrize(r.Straight).isEmpty() ? QStringLiteral("0")
                                                      : FormatPrize(r.Straight));
}

}  // namespace

// Ends by calling UpdatePreview, so the window opens with its first summary and with the import
// button in the right state.
ImportWindow::ImportWindow(GameKind kind, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("ImportWindow"));
    setWindowTitle(QStringLiteral("当選結果の取り込み"));
    resize(720, 600);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("当選結果の取り込み"), QStringLiteral("IMPORT RESULTS"), 3);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("ゲーム"), this));
    GameChoice = new QComboBox(this);
    GameChoice->setObjectName(QStringLiteral("GameChoice"));
    GameChoice->addItem(QStringLiteral("NUMBERS3"), static_cast<int>(kNumbers3));
    GameChoice->addItem(QStringLiteral("NUMBERS4"), static_cast<int>(kNumbers4));
    // Any kind other than kNumbers3 selects the NUMBERS4 item.
    GameChoice->setCurrentIndex(kind == kNumbers3 ? 0 : 1);
    top->addWidget(GameChoice);
    top->addStretch();
    OpenFileButton = new QPushButton(QStringLiteral("ファイルを開く…"), this);
    OpenFileButton->setObjectName(QStringLiteral("OpenFileButton"));
    top->addWidget(OpenFileButton);
    layout->addLayout(top);

    SourceText = new QPlainTextEdit(this);
    SourceText->setObjectName(QStringLiteral("SourceText"));
    SourceText->setPlaceholderText(
        QStringLiteral("当選結果のページからコピーした文字をここに貼り付けるか（Ctrl+V）、"
                       "「ファイルを開く…」でCSVやテキストのファイルを選んでください。"));
    // Tab moves the focus instead of typing a tab, so the tab order set below stays usable from
    // the text box.
    SourceText->setTabChangesFocus(true);
    SourceText->setLineWrapMode(QPlainTextEdit::NoWrap);
    layout->addWidget(SourceText, 3);

    GameHint = new ClauseLabel(QString(), this);
    GameHint->setObjectName(QStringLiteral("GameHint"));
    // The hint stays hidden until UpdatePreview finds that the text reads better as NUMBERS4
    // results.
    GameHint->setStyleSheet(QStringLiteral("color: #b04000;"));
    GameHint->hide();
    layout->addWidget(GameHint);

    OverwriteCheck =
        new QCheckBox(QStringLiteral("登録済みの回も、取り込む内容で上書きする"), this);
    OverwriteCheck->setObjectName(QStringLiteral("OverwriteCheck"));
    layout->addWidget(OverwriteCheck);

    Summary = new ClauseLabel(QString(), this);
    Summary->setObjectName(QStringLiteral("Summary"));
    layout->addWidget(Summary);

    // Column 7 holds the mini prize, which UpdatePreview hides for every game but NUMBERS3.
    PreviewTable = new QTableWidget(0, 8, this);
    PreviewTable->setObjectName(QStringLiteral("PreviewTable"));
    PreviewTable->setHorizontalHeaderLabels(
        {QStringLiteral("回"), QStringLiteral("抽せん日"), QStringLiteral("当選数字"),
         QStringLiteral("ストレート"), QStringLiteral("ボックス"),
         QStringLiteral("セット(ストレート)"), QStringLiteral("セット(ボックス)"),
         QStringLiteral("ミニ")});
    PreviewTable->verticalHeader()->hide();
    PreviewTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StyleTable(PreviewTable, kind, 1);
    layout->addWidget(PreviewTable, 3);

    auto* lists = new QHBoxLayout;
    auto readOnly = [this](const char* name) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setReadOnly(true);
        box->setTabChangesFocus(true);
        return box;
    };
    RefusedLines = readOnly("RefusedLines");
    ChangedDraws = readOnly("ChangedDraws");
    lists->addWidget(RefusedLines);
    lists->addWidget(ChangedDraws);
    layout->addLayout(lists, 2);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    ImportButton = new QPushButton(QStringLiteral("取り込む"), this);
    ImportButton->setObjectName(QStringLiteral("ImportButton"));
    // Stays disabled until a preview finds a usable line, or finds the data files unreadable.
    ImportButton->setEnabled(false);
    CloseButton = new QPushButton(QStringLiteral("閉じる"), this);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    buttons->addWidget(ImportButton);
    buttons->addWidget(CloseButton);
    layout->addLayout(buttons);

    setTabOrder(GameChoice, OpenFileButton);
    setTabOrder(OpenFileButton, SourceText);
    setTabOrder(SourceText, OverwriteCheck);
    setTabOrder(OverwriteCheck, PreviewTable);
    setTabOrder(PreviewTable, RefusedLines);
    setTabOrder(RefusedLines, ChangedDraws);
    setTabOrder(ChangedDraws, ImportButton);
    setTabOrder(ImportButton, CloseButton);

    previewTimer_ = new QTimer(this);
    previewTimer_->setSingleShot(true);
    previewTimer_->setInterval(kPreviewDelayMs);
    connect(previewTimer_, &QTimer::timeout, this, &ImportWindow::UpdatePreview);
    // qOverload<> picks the argument-free start(), so each edit restarts the full interval rather
    // than setting a new one.
    connect(SourceText, &QPlainTextEdit::textChanged, previewTimer_, qOverload<>(&QTimer::start));
    connect(GameChoice, &QComboBox::currentIndexChanged, this, &ImportWindow::UpdatePreview);
    connect(OverwriteCheck, &QCheckBox::toggled, this, &ImportWindow::UpdatePreview);
    connect(OpenFileButton, &QPushButton::clicked, this, &ImportWindow::ChooseFile);
    connect(ImportButton, &QPushButton::clicked, this, &ImportWindow::Import);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    // Ctrl+V pastes into the text box wherever the focus is (the box itself pastes on its own).
    connect(new QShortcut(QKeySequence::Paste, this), &QShortcut::activated, this,
            &ImportWindow::PasteText);
    UpdatePreview();
}

GameKind ImportWindow::Kind() const {
    // Reads the game back from the item data set when the two items were added.
    return static_cast<GameKind>(GameChoice->currentData().toInt());
}

std::string ImportWindow::SourceBytes() const {
    // The box holds text that LoadFile has already decoded, so the bytes handed to the planner are
    // always UTF-8.
    return SourceText->toPlainText().toUtf8().toStdString();
}

void ImportWindow::PasteText() {
    // Focus is set first so the paste reaches the text box even when the shortcut fired while
    // another control had focus.
    SourceText->setFocus();
    SourceText->paste();
}

void ImportWindow::ChooseFile() {
    const QString title = QStringLiteral("取り込むファイル");
    const QString filter = QStringLiteral("テキスト (*.csv *.txt *.tsv);;すべてのファイル (*)");
    // A chooser set on the shell context replaces the standard file dialog.
    const QString path = Shell().chooseOpenFile
                             ? Shell().chooseOpenFile(this, title, filter)
                             : QFileDialog::getOpenFileName(this, title, QString(), filter);
    // A cancelled dialog gives an empty path and leaves the text as it was.
    if (!path.isEmpty()) LoadFile(path);
}

bool ImportWindow::LoadFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Shell().dialogs->Warn(this, QStringLiteral("ファイルを開けません。\n%1").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    // Each line in its own encoding, as the reader takes them.
    QString text;
    // Splitting on '\n' leaves the '\r' of CRLF endings on each line, where it is decoded with the
    // rest of the line.
    const QList<QByteArray> lines = bytes.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const std::string_view view(line.constData(), static_cast<std::size_t>(line.size()));
        if (i > 0) text += QLatin1Char('\n');
        // A line goes through code page 932 only when it is not valid UTF-8 and that conversion
        // succeeds; otherwise it is decoded as UTF-8. A file that mixes the two encodings is
        // therefore read line by line.
        const auto cp932 = IsValidUtf8(view) ? std::nullopt : Cp932ToUtf8(view);
        text += cp932 ? Text(*cp932) : QString::fromUtf8(line);
    }
    SourceText->setPlainText(text);
    // setPlainText has just started the timer through textChanged; stopping it and previewing at
    // once avoids a delay and a second run.
    previewTimer_->stop();
    UpdatePreview();
    return true;
}

void ImportWindow::UpdatePreview() {
    // The timer is stopped because a direct call, from the game choice or the overwrite box, may
    // come while a run is pending.
    previewTimer_->stop();
    const GameKind kind = Kind();
    PreviewTable->setColumnHidden(7, kind != kNumbers3);
    // Everything is reset first, so each early return below leaves no stale rows and a disabled
    // import button.
    PreviewTable->setRowCount(0);
    RefusedLines->clear();
    ChangedDraws->clear();
    GameHint->hide();
    ImportButton->setEnabled(false);
    const std::string text = SourceBytes();
    // Text holding only whitespace counts as empty.
    if (SourceText->toPlainText().trimmed().isEmpty()) {
        Summary->setText(
            QStringLiteral("取り込む当選結果を貼り付けるか、ファイルを開いてください。"));
        return;
    }
    const bool sample = IsSampleFolder(Shell().folder);
    LotteryTables current;
    if (const DataFileError error = LoadCurrent(current, kind, sample)) {
        Summary->setText(QStringLiteral("データファイルを読めないため取り込めません。\n%1")
                             .arg(Text(error.Describe())));
        ImportButton->setEnabled(true);  // which tells the same in a message box
        return;
    }
    const double today = Shell().today;
    const bool overwrite = OverwriteCheck->isChecked();
    const ImportPlan plan = PlanText(kind, text, current, overwrite);
    // A refused plan stops the preview here: no rows or lists are filled and the import button
    // stays disabled.
    if (!plan.refused.empty()) {
        Summary->setText(QStringLiteral("取り込めません: %1").arg(Text(plan.refused)));
        return;
    }

    // A NUMBERS3 import of text that reads as NUMBERS4 results.
    if (kind == kNumbers3) {
        // Both trial plans read the text against the calendar alone, with no registered results
        // and no overwrite, so the comparison counts only how many lines each game's reader
        // accepts. For example, 12 lines read as NUMBERS4 against 0 as NUMBERS3 shows the hint; a
        // tie shows none.
        LotteryTables calendarOnly = TablesWithoutData();
        calendarOnly.TyusenDates = current.TyusenDates;
        calendarOnly.TyusenCount = current.TyusenCount;
        if (LinesRead(PlanImport(kNumbers4, text, calendarOnly, false, today)) >
            LinesRead(PlanImport(kNumbers3, text, calendarOnly, false, today))) {
            GameHint->setText(
                QStringLiteral("4桁の当選数字が並んでいます。NUMBERS4 の結果ではありませんか？"
                               "（ゲームは NUMBERS3 が選ばれています）"));
            GameHint->show();
        }
    }

    QString summary =
        QStringLiteral(
            "読み取れた行 %1行（追加 %2回、上書き %3回、登録済みのまま %4回）　取り込めない行 %5行")
            .arg(LinesRead(plan))
            .arg(plan.added)
            .arg(plan.overwritten)
            .arg(plan.kept)
            .arg(plan.rejected);
    if (plan.gapsFilled > 0)
        summary +=
            QStringLiteral("\n結果のない回 %1回を未登録として補います。").arg(plan.gapsFilled);
    if (sample) {
        summary +=
            QStringLiteral(
                "\nいまのデータはサンプルデータです。取り込むときに %1 フォルダーへ移します。")
                .arg(Text(std::string(kSampleBackupFolder)));
    }
    Summary->setText(summary);

    // What the import writes: results new or different from the registered ones.
    int row = 0;
    // The loop stops once kPreviewRows rows are filled; records with no number, and registered
    // slots the plan leaves equal, are skipped.
    for (std::size_t s = 0; s < plan.records.size() && row < kPreviewRows; ++s) {
        const TousenRecord& r = plan.records[s];
        const bool registered = static_cast<int>(s) < current.TousenCount;
        if (r.Number < 0 || (registered && current.TousenTable[s] == r)) continue;
        PreviewTable->insertRow(row);
        const QString cells[8] = {QString::number(r.Kaisu),
                                  Text(FormatOleDate(r.TDate)),
                                  WinningNumberText(r.Number, kind),
                                  FormatPrize(r.Straight),
                                  FormatPrize(r.Box),
                                  FormatPrize(r.SetStraight),
                                  FormatPrize(r.SetBox),
                                  FormatPrize(r.Mini)};
        // The table takes ownership of each item.
        for (int c = 0; c < 8; ++c) PreviewTable->setItem(row, c, new QTableWidgetItem(cells[c]));
        ++row;
    }

    QStringList refused;
    for (const ImportProblem& p : plan.problems)
        refused << QStringLiteral("%1行目: %2").arg(p.line).arg(Text(p.reason));
    // The plan may list fewer problems than rejected lines; the rest are given as one count. For
    // example, 25 rejected with 20 listed adds a line for 5 more.
    if (plan.rejected > static_cast<int>(plan.problems.size()))
        refused << QStringLiteral("ほか%1行")
                       .arg(plan.rejected - static_cast<int>(plan.problems.size()));
    RefusedLines->setPlainText(refused.isEmpty() ? QStringLiteral("取り込めない行はありません。")
                                                 : QStringLiteral("取り込めない行:\n") +
                                                       refused.join(QLatin1Char('\n')));

    // Registered results the text would change, with the overwrite choice or without it.
    const ImportPlan overwriting = overwrite ? plan : PlanText(kind, text, current, true);
    const std::vector<int> changed = ChangedSlots(overwriting, current);
    QStringList changes;
    for (const int s : changed) {
        // Slot s is shown as draw s + 1.
        changes << QStringLiteral("第%1回 %2 → %3")
                       .arg(s + 1)
                       .arg(ResultText(current.TousenTable[static_cast<std::size_t>(s)], kind),
                            ResultText(overwriting.records[static_cast<std::size_t>(s)], kind));
    }
    if (changes.isEmpty()) {
        ChangedDraws->setPlainText(QStringLiteral("登録済みの結果が変わる回はありません。"));
    } else {
        ChangedDraws->setPlainText(
            (overwrite ? QStringLiteral("上書きで結果が変わる回（%1回）:\n")
                       : QStringLiteral("登録済みと違う回（%1回、上書きしなければ元のまま）:\n"))
                .arg(changes.size()) +
            changes.join(QLatin1Char('\n')));
    }
    // This is the only place where a usable plan enables the button; every earlier return leaves
    // it disabled, except the data-file error.
    ImportButton->setEnabled(plan.HasUsableLine());
}

bool ImportWindow::Import() {
    ShellContext& shell = Shell();
    const GameKind kind = Kind();
    const bool overwrite = OverwriteCheck->isChecked();
    const std::string text = SourceBytes();
    const bool sample = IsSampleFolder(shell.folder);
    // Every refusal warns, then redoes the preview so the window shows the files as they now are,
    // and returns false.
    auto refuse = [this](const QString& why) {
        Shell().dialogs->Warn(this, why);
        UpdatePreview();
        return false;
    };
    {
        // Nothing is asked, moved or written for text that holds nothing to import.
        LotteryTables current;
        // This first check reads the files without the lock; with sample data nothing is read, and
        // empty tables are used instead.
        if (!sample && WarnIfUnreadable(this, {current.LoadCalendar(shell.folder),
                                               current.LoadResults(shell.folder, kind,
                                                                   TableSizing::FileSize)})) {
            return false;
        }
        if (sample) current = TablesWithoutData();
        const ImportPlan plan = PlanText(kind, text, current, overwrite);
        if (!plan.refused.empty())
            return refuse(QStringLiteral("取り込めません。何も書き込んでいません。\n%1")
                              .arg(Text(plan.refused)));
        if (!plan.HasUsableLine())
            return refuse(QStringLiteral("取り込める行がありません。何も書き込んでいません。"));
    }
    // Declining the question ends the import with no warning and nothing moved or written.
    if (sample && !shell.dialogs->AskYesNo(this, SampleQuestion())) return false;

    // From the reading of the files to the last rename no other writer comes between.
    const FolderLock lock(shell.folder.Root());
    // A folder that is already in use gets its own text; any other lock error shows its system
    // message.
    if (!lock.Held()) {
        return refuse(QStringLiteral("取り込めませんでした。データは元のままです。\n%1")
                          .arg(lock.Error() == FolderInUse() ? FolderInUseText()
                                                             : Text(lock.Error().message())));
    }
    // The samples are moved while the lock is held and before the files are read again, so that
    // reading no longer sees sample data.
    if (sample) {
        if (const std::error_code error = ReplaceSampleData(shell.folder)) {
            return refuse(
                QStringLiteral("サンプルデータを %1 "
                               "フォルダーに移せませんでした。何も取り込んでいません。\n%2")
                    .arg(Text(std::string(kSampleBackupFolder)), Text(error.message())));
        }
    }
    LotteryTables current;
    // The files are read again under the lock and the text is planned on them, because the first
    // plan was made on a reading taken without it.
    if (WarnIfUnreadable(this, {current.LoadCalendar(shell.folder),
                                current.LoadResults(shell.folder, kind, TableSizing::FileSize)})) {
        return false;
    }
    const ImportPlan plan = PlanText(kind, text, current, overwrite);
    // Under the lock a refused plan and a plan with no usable line both give the same message.
    if (!plan.refused.empty() || !plan.HasUsableLine())
        return refuse(QStringLiteral("取り込める行がありません。何も書き込んでいません。"));
    ImportOutcome outcome;
    if (const std::error_code error = ApplyImport(shell.folder, kind, plan, &outcome)) {
        return refuse(QStringLiteral("取り込めませんでした。データは元のままです。\n%1")
                          .arg(Text(error.message())));
    }
    // Over sample data the folder has changed even when ApplyImport wrote nothing, since the
    // samples were moved.
    imported_ = outcome.written || sample;
    QString done = outcome.written
                       ? QStringLiteral("取り込みました。元のファイルは %1 に保存してあります。")
                             .arg(Text(std::string(kImportBackupFolder)))
                       : QStringLiteral("変更はありませんでした。");
    if (sample) {
        done += QStringLiteral("\nサンプルデータは %1 フォルダーに移しました。")
                    .arg(Text(std::string(kSampleBackupFolder)));
    }
    // Each further change reported by ApplyImport is added to the message as its own line.
    for (const std::string& change : outcome.alsoChanged)
        done += QStringLiteral("\n") + Text(change);
    shell.dialogs->Inform(this, done);
    LoadCalendarAhead(shell);
    // The dialog is accepted even when nothing was written; only the return value and Imported()
    // tell whether the folder changed.
    accept();
    return imported_;
}

}  // namespace digitrove
