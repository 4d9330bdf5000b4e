/*
 * Keeps a record of bought NUMBERS tickets in the data folder and shows each ticket's draws with
 * their results, plus monthly and overall money totals. Typed tickets and tickets added from
 * elsewhere through AddTicketsDialog are checked with CheckTicket first. Additions, removals and
 * CSV imports are all written through ChangeBook, and the window then calls Reload, which reads
 * the book back from disk and redraws it through ShowBook. ShowBook loads both games' results and
 * calendars every time and keeps lineIds_ in step with the table rows, so a selected row leads
 * back to its ticket. TellTicketResults compares results from before an update with the results
 * now, and reports the recorded tickets that newly registered draws have settled.
 */
#include "TicketBookWindow.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <set>

#include "Dialogs.h"
#include "HistoryTools.h"
#include "OleDate.h"
#include "ResultsFormat.h"
#include "ShellContext.h"
#include "TicketCheck.h"
#include "WindowLook.h"

namespace digitrove {
namespace {

// A negative amount formats its absolute value with a minus prefixed, and FormatPrize's empty text
// for 0 becomes "0": 0 gives "0円" and -1200 gives "-1,200円".
QString Yen(std::int64_t yen) {
    const QString text = FormatPrize(yen < 0 ? -yen : yen);
    return (yen < 0 ? QStringLiteral("-") : QString()) + (text.isEmpty() ? QStringLiteral("0") : text) +
           QStringLiteral("円");
}

// GameName's text is read with its explicit size, not up to a terminator.
QString GameText(GameKind kind) { return QString::fromLatin1(GameName(kind).data(), static_cast<qsizetype>(GameName(kind).size())); }

QString NumberText(GameKind kind, int number) { return QString::fromStdString(TicketNumberText(kind, number)); }

// Game and None have no message of their own; they, and any value outside the listed cases, fall
// through to the generic message after the switch.
QString FaultText(TicketFault fault) {
    switch (fault) {
        case TicketFault::NumberRange:
            return QStringLiteral("数字はNUMBERS3なら000～999、NUMBERS4なら0000～9999です。");
        case TicketFault::RepeatedDigit:
            return QStringLiteral("ゾロ目（777、7777など）はボックスやセットでは買えません。");
        case TicketFault::MiniOnNumbers4:
            return QStringLiteral("ミニはNUMBERS3だけの買い方です。");
        case TicketFault::Count:
            return QStringLiteral("口数は1～%1口です。").arg(kMaxTicketCount);
        case TicketFault::FirstDraw:
            return QStringLiteral("回は第1回からです。");
        case TicketFault::LastBeforeFirst:
            return QStringLiteral("終わりの回が始めの回より前です。");
        case TicketFault::RunTooLong:
            return QStringLiteral("続けて買えるのは%1回までです（回の打ち間違いではありませんか）。").arg(kMaxTicketRun);
        case TicketFault::LastDraw:
            return QStringLiteral("回が大きすぎます。");
        case TicketFault::Game:
        case TicketFault::None:
            break;
    }
    return QStringLiteral("この券は記録できません。");
}

// The results of a game with the calendar, for the check.
LotteryTables LoadGame(GameKind kind, std::vector<DataFileError>& errors) {
    LotteryTables tables;
    // Each load's result is added to errors in order: the calendar first, then the results.
    errors.push_back(tables.LoadCalendar(Shell().folder));
    errors.push_back(tables.LoadResults(Shell().folder, kind, TableSizing::FileSize));
    return tables;
}

QTableWidget* MakeTable(QWidget* parent, const QStringList& headers, int game, int stretch) {
    auto* table = new QTableWidget(0, static_cast<int>(headers.size()), parent);
    table->setHorizontalHeaderLabels(headers);
    table->verticalHeader()->hide();
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows are selected whole and only one at a time, which lets RemoveSelected treat the current
    // row as a single ticket line.
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setTabKeyNavigation(false);
    StyleTable(table, game, stretch);
    return table;
}

// Shell hooks, when set, replace the standard file dialogs; either way, an empty path means
// nothing was chosen.
QString ChooseFile(QWidget* parent, bool save) {
    const QString filter = QStringLiteral("CSV (*.csv)");
    ShellContext& shell = Shell();
    if (save) {
        const QString title = QStringLiteral("書き出すCSVファイル");
        if (shell.chooseSaveFile) return shell.chooseSaveFile(parent, title, filter);
        return QFileDialog::getSaveFileName(parent, title, QStringLiteral("tickets.csv"), filter);
    }
    const QString title = QStringLiteral("取り込むCSVファイル");
    if (shell.chooseOpenFile) return shell.chooseOpenFile(parent, title, filter);
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

}  // namespace

int DefaultTicketDraw(GameKind kind) {
    LotteryTables tables;
    tables.LoadCalendar(Shell().folder);
    tables.LoadResults(Shell().folder, kind, TableSizing::FileSize);
    // The target draw for today according to FindTargetDraw. When that gives 0 or less, the draw
    // after the last registered one is used, never below 1, so with no results registered it gives
    // 1.
    const int target = FindTargetDraw(tables, Shell().today);
    return target > 0 ? target : std::max(1, tables.TousenCount + 1);
}

// Mini and any value outside the listed cases leave the switch and get "ミニ".
QString TicketTypeCaption(TicketType type) {
    switch (type) {
        case TicketType::Straight:
            return QStringLiteral("ストレート");
        case TicketType::Box:
            return QStringLiteral("ボックス");
        case TicketType::Set:
            return QStringLiteral("セット");
        case TicketType::Mini:
            break;
    }
    return QStringLiteral("ミニ");
}

bool ChangeBook(QWidget* parent, TicketBook& book, const std::function<std::string(TicketBook&)>& change) {
    ShellContext& shell = Shell();
    // The change is applied through ChangeTicketBook. Only Ok returns true; every other status
    // shows a warning that starts with the not-written line and returns false.
    const TicketBookResult result = ChangeTicketBook(shell.folder, book, change);
    const QString notWritten = QStringLiteral("購入記録を書き込めませんでした。\n");
    switch (result.status) {
        case TicketBookStatus::Ok:
            return true;
        case TicketBookStatus::InUse:
            shell.dialogs->Warn(parent, notWritten + FolderInUseText());
            return false;
        // The Damaged warning names the full path of the book file and the line to repair or
        // delete.
        case TicketBookStatus::Damaged:
            shell.dialogs->Warn(parent, notWritten +
                                            QStringLiteral("%1 の%2行目が読めません。その行を直すか消してから、もう一度お試しください。")
                                                .arg(QString::fromStdString(shell.folder.Resolve(kTicketBookFileName).string()))
                                                .arg(result.damagedLine));
            return false;
        case TicketBookStatus::Refused:
            shell.dialogs->Warn(parent, notWritten + QString::fromStdString(result.detail));
            return false;
        // Unreadable and WriteFailed share the message of result.error, shown after the switch.
        case TicketBookStatus::Unreadable:
        case TicketBookStatus::WriteFailed:
            break;
    }
    shell.dialogs->Warn(parent, notWritten + QString::fromStdString(result.error.message()));
    return false;
}

TicketBookWindow::TicketBookWindow(GameKind kind, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("TicketBookWindow"));
    setWindowTitle(QStringLiteral("購入記録"));
    resize(720, 600);
    auto* layout = new QVBoxLayout(this);
    ApplyWindowLook(this, QStringLiteral("購入記録"), QStringLiteral("TICKET BOOK"), 3);

    // The new ticket: game, draws, number, type and count.
    auto* entry = new QHBoxLayout;
    Game = new QComboBox(this);
    Game->setObjectName(QStringLiteral("Game"));
    Game->setAccessibleName(QStringLiteral("ゲーム"));
    Game->addItem(QStringLiteral("NUMBERS3"), int(kNumbers3));
    Game->addItem(QStringLiteral("NUMBERS4"), int(kNumbers4));
    entry->addWidget(Game);
    FirstDraw = new QSpinBox(this);
    FirstDraw->setObjectName(QStringLiteral("FirstDraw"));
    FirstDraw->setAccessibleName(QStringLiteral("始めの回"));
    LastDraw = new QSpinBox(this);
    LastDraw->setObjectName(QStringLiteral("LastDraw"));
    LastDraw->setAccessibleName(QStringLiteral("終わりの回"));
    for (QSpinBox* box : {FirstDraw, LastDraw}) box->setRange(1, 32767);
    auto* fromLabel = new QLabel(QStringLiteral("第"), this);
    fromLabel->setBuddy(FirstDraw);
    entry->addWidget(fromLabel);
    entry->addWidget(FirstDraw);
    entry->addWidget(new QLabel(QStringLiteral("回～第"), this));
    entry->addWidget(LastDraw);
    entry->addWidget(new QLabel(QStringLiteral("回"), this));
    auto* numberLabel = new QLabel(QStringLiteral("数字(&N)"), this);
    Number = new QLineEdit(this);
    Number->setObjectName(QStringLiteral("Number"));
    Number->setAccessibleName(QStringLiteral("数字"));
    // Four digits wide with room for the frame, the margins and the cursor; the
    // row never squeezes it below that.
    Number->setFixedWidth(Number->fontMetrics().horizontalAdvance(QStringLiteral("88888")) + 12);
    numberLabel->setBuddy(Number);
    entry->addWidget(numberLabel);
    entry->addWidget(Number);
    Type = new QComboBox(this);
    Type->setObjectName(QStringLiteral("Type"));
    Type->setAccessibleName(QStringLiteral("買い方"));
    entry->addWidget(Type);
    Count = new QSpinBox(this);
    Count->setObjectName(QStringLiteral("Count"));
    Count->setAccessibleName(QStringLiteral("口数"));
    // The count box allows 1 to 9999, but CheckTicket decides the count that is actually accepted.
    Count->setRange(1, 9999);
    entry->addWidget(Count);
    entry->addWidget(new QLabel(QStringLiteral("口"), this));
    AddButton = new QPushButton(QStringLiteral("追加(&A)"), this);
    AddButton->setObjectName(QStringLiteral("AddButton"));
    // AddButton is the default, so Enter in the entry fields adds the ticket. The lower buttons
    // have auto-default turned off, so focus on one of them never takes Enter away from AddButton.
    AddButton->setDefault(true);
    entry->addWidget(AddButton);
    layout->addLayout(entry);

    Lines = MakeTable(this,
                      {QStringLiteral("番号"), QStringLiteral("ゲーム"), QStringLiteral("回"), QStringLiteral("抽選日"),
                       QStringLiteral("数字"), QStringLiteral("買い方"), QStringLiteral("口数"), QStringLiteral("購入額"),
                       QStringLiteral("当せん金")},
                      kind, 3);
    Lines->setObjectName(QStringLiteral("Lines"));
    Lines->setAccessibleName(QStringLiteral("購入した券と抽選ごとの結果"));
    layout->addWidget(Lines, 5);

    auto* sums = new QHBoxLayout;
    Months = MakeTable(this, {QStringLiteral("月"), QStringLiteral("購入額"), QStringLiteral("当せん金"), QStringLiteral("収支")},
                       kind, 0);
    Months->setObjectName(QStringLiteral("Months"));
    Months->setAccessibleName(QStringLiteral("月ごとの集計"));
    sums->addWidget(Months, 1);
    Totals = new ClauseLabel(QString(), this);
    Totals->setObjectName(QStringLiteral("Totals"));
    sums->addWidget(Totals, 1);
    layout->addLayout(sums, 2);

    auto* buttons = new QHBoxLayout;
    auto* remove = new QPushButton(QStringLiteral("削除(&D)"), this);
    remove->setObjectName(QStringLiteral("RemoveButton"));
    auto* exportButton = new QPushButton(QStringLiteral("CSV書き出し(&E)"), this);
    exportButton->setObjectName(QStringLiteral("ExportButton"));
    auto* importButton = new QPushButton(QStringLiteral("CSV取り込み(&I)"), this);
    importButton->setObjectName(QStringLiteral("ImportButton"));
    auto* check = new QPushButton(QStringLiteral("その場で照合(&C)"), this);
    check->setObjectName(QStringLiteral("NumberCheckButton"));
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* b : {remove, exportButton, importButton, check, close}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    // Tab follows the entry row from left to right, then the ticket list, the buttons, and the
    // month table last.
    setTabOrder(Game, FirstDraw);
    setTabOrder(FirstDraw, LastDraw);
    setTabOrder(LastDraw, Number);
    setTabOrder(Number, Type);
    setTabOrder(Type, Count);
    setTabOrder(Count, AddButton);
    setTabOrder(AddButton, Lines);
    setTabOrder(Lines, remove);
    setTabOrder(remove, exportButton);
    setTabOrder(exportButton, importButton);
    setTabOrder(importButton, check);
    setTabOrder(check, close);
    setTabOrder(close, Months);

    connect(Game, &QComboBox::currentIndexChanged, this, &TicketBookWindow::GameChanged);
    // Raising the first draw past the last pulls the last up to match. Lowering the last below the
    // first is left for CheckTicket to refuse.
    connect(FirstDraw, &QSpinBox::valueChanged, this, [this](int first) {
        if (LastDraw->value() < first) LastDraw->setValue(first);
    });
    connect(AddButton, &QPushButton::clicked, this, &TicketBookWindow::AddFromFields);
    connect(remove, &QPushButton::clicked, this, &TicketBookWindow::RemoveSelected);
    connect(exportButton, &QPushButton::clicked, this, &TicketBookWindow::ExportCsv);
    connect(importButton, &QPushButton::clicked, this, &TicketBookWindow::ImportCsv);
    connect(check, &QPushButton::clicked, this, [this] {
        // The quick check opens for the game chosen in the entry row now, which may differ from
        // the window's starting game.
        NumberCheckDialog dialog(static_cast<GameKind>(Game->currentData().toInt()), this);
        dialog.exec();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);

    // After the items are added, index 0 is already current, so setting it emits no change.
    // GameChanged is therefore called directly, so the types, validator and draws are filled for
    // either game.
    Game->setCurrentIndex(IsNumbers3(kind) ? 0 : 1);
    GameChanged();
    Reload();
    Number->setFocus();
}

void TicketBookWindow::FillTypes() {
    const bool three = Game->currentData().toInt() == kNumbers3;
    // The previous choice is kept by index and clamped into the new list. Mini (index 3) on
    // NUMBERS3 becomes Set (index 2) after a switch to NUMBERS4, which has no Mini.
    const int kept = Type->currentIndex();
    Type->clear();
    for (const TicketType t : {TicketType::Straight, TicketType::Box, TicketType::Set, TicketType::Mini}) {
        if (t == TicketType::Mini && !three) continue;
        Type->addItem(TicketTypeCaption(t), int(t));
    }
    Type->setCurrentIndex(std::clamp(kept, 0, Type->count() - 1));
}

void TicketBookWindow::GameChanged() {
    const auto kind = static_cast<GameKind>(Game->currentData().toInt());
    FillTypes();
    // The validator accepts anything up to DigitCount digits, including partial input;
    // AddFromFields is what demands the full count.
    Number->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]{0,%1}").arg(DigitCount(kind))), Number));
    Number->setPlaceholderText(QString(DigitCount(kind), QLatin1Char('0')));
    // A game switch resets both draws to that game's default draw.
    const int draw = DefaultTicketDraw(kind);
    FirstDraw->setValue(draw);
    LastDraw->setValue(draw);
}

void TicketBookWindow::Reload() {
    ShellContext& shell = Shell();
    TicketBook book;
    // A true result from LoadTicketBook means the book could not be read; the warning names the
    // file, and whatever `book` holds is still shown.
    if (LoadTicketBook(shell.folder, book)) {
        shell.dialogs->Warn(this, QStringLiteral("購入記録を読めませんでした。\n%1")
                                      .arg(QString::fromStdString(shell.folder.Resolve(kTicketBookFileName).string())));
    } else if (!book.damaged.empty()) {
        // Unreadable lines are reported only by the first line number and the count; they are left
        // in the file.
        shell.dialogs->Warn(this, QStringLiteral("購入記録の%1行目など%2行が読めないため、表示していません。"
                                                 "その行は消さずに残してあります。")
                                      .arg(book.damaged.front().line)
                                      .arg(book.damaged.size()));
    }
    ShowBook(std::move(book));
}

void TicketBookWindow::ShowBook(TicketBook book) {
    // book_ is what every later edit and export starts from, until the next Reload replaces it.
    book_ = std::move(book);
    std::vector<DataFileError> errors;
    // Both games' calendars and results are reloaded on every show, because the book can hold
    // tickets of either game.
    const LotteryTables n3 = LoadGame(kNumbers3, errors);
    const LotteryTables n4 = LoadGame(kNumbers4, errors);
    const TicketCheckReport report = CheckTickets(book_.tickets, n3, n4);
    Lines->setRowCount(static_cast<int>(report.lines.size()));
    lineIds_.clear();
    for (int r = 0; r < static_cast<int>(report.lines.size()); ++r) {
        const TicketDrawLine& l = report.lines[static_cast<std::size_t>(r)];
        // lineIds_[r] is the ticket id of table row r, which RemoveSelected uses to find the
        // ticket.
        lineIds_.push_back(l.id);
        const QString date = QString::fromStdString(FormatOleDate(l.date));
        const QString cells[9] = {QString::number(l.id),
                                  GameText(l.game),
                                  QString::number(l.draw),
                                  date,
                                  NumberText(l.game, l.number),
                                  TicketTypeCaption(l.type),
                                  QString::number(l.count),
                                  Yen(kTicketPlayPrice * l.count),
                                  l.won ? Yen(*l.won) : QStringLiteral("未抽選")};
        for (int c = 0; c < 9; ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            // Column 2 (draw) and columns 6 to 8 (count, cost, prize) are right-aligned, and a
            // prize above 0 shows in red. A line with no result yet shows 未抽選 and is counted as
            // pending below.
            if (c == 2 || c >= 6) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (c == 8 && l.won && *l.won > 0) item->setForeground(QColor(0xC8, 0x10, 0x2E));
            Lines->setItem(r, c, item);
        }
    }
    Months->setRowCount(static_cast<int>(report.months.size()));
    for (int r = 0; r < static_cast<int>(report.months.size()); ++r) {
        const TicketTotals& m = report.months[static_cast<std::size_t>(r)];
        // A month value of 0 is shown as "no date".
        const QString cells[4] = {m.month ? QString::fromStdString(MonthText(m.month)) : QStringLiteral("日付なし"),
                                  Yen(m.spent), Yen(m.won), Yen(m.Balance())};
        for (int c = 0; c < 4; ++c) Months->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    const int pending = static_cast<int>(std::count_if(report.lines.begin(), report.lines.end(),
                                                       [](const TicketDrawLine& l) { return !l.won; }));
    Totals->setText(QStringLiteral("合計（抽選済みの分）\n購入額 %1\n当せん金 %2\n収支 %3\n未抽選 %4回分")
                        .arg(Yen(report.total.spent), Yen(report.total.won), Yen(report.total.Balance()))
                        .arg(pending));
}

bool TicketBookWindow::AddFromFields() {
    ShellContext& shell = Shell();
    Ticket ticket;
    ticket.game = static_cast<GameKind>(Game->currentData().toInt());
    const QString digits = Number->text();
    // Exactly DigitCount digits are required: for NUMBERS3, "07" is refused, while "007" passes
    // and becomes number 7.
    if (digits.size() != DigitCount(ticket.game)) {
        shell.dialogs->Warn(this, QStringLiteral("%1桁の数字を入力してください。").arg(DigitCount(ticket.game)));
        Number->setFocus();
        return false;
    }
    ticket.number = digits.toInt();
    ticket.type = static_cast<TicketType>(Type->currentData().toInt());
    ticket.firstDraw = FirstDraw->value();
    ticket.lastDraw = LastDraw->value();
    ticket.count = Count->value();
    // CheckTicket runs before any write, so a ticket it refuses never reaches the book.
    if (const TicketFault fault = CheckTicket(ticket); fault != TicketFault::None) {
        shell.dialogs->Warn(this, FaultText(fault));
        return false;
    }
    const bool written = ChangeBook(this, book_, [&](TicketBook& book) {
        book.Add(ticket);
        return std::string();
    });
    // The number is cleared only after a successful write, so a failed one can be retried as
    // typed. The reload runs either way, so the table shows what the file now holds.
    if (written) {
        Number->clear();
        Number->setFocus();
    }
    Reload();
    return written;
}

bool TicketBookWindow::RemoveSelected() {
    ShellContext& shell = Shell();
    const int row = Lines->currentRow();
    // No row, a row past lineIds_, or a current row without a selection all count as nothing
    // chosen.
    if (row < 0 || row >= static_cast<int>(lineIds_.size()) || Lines->selectedItems().isEmpty()) {
        shell.dialogs->Beep();
        shell.dialogs->Warn(this, QStringLiteral("削除する券を選んでください。"));
        return false;
    }
    const int id = lineIds_[static_cast<std::size_t>(row)];
    const Ticket* ticket = book_.Find(id);
    // A row whose ticket is no longer in book_ is dropped without a message.
    if (!ticket) return false;
    const QString draws = ticket->firstDraw == ticket->lastDraw
                              ? QStringLiteral("第%1回").arg(ticket->firstDraw)
                              : QStringLiteral("第%1回～第%2回").arg(ticket->firstDraw).arg(ticket->lastDraw);
    if (!shell.dialogs->AskYesNo(this, QStringLiteral("%1 %2 %3 %4 %5口 の券（番号%6）を削除してよろしいですか？")
                                           .arg(GameText(ticket->game), draws, NumberText(ticket->game, ticket->number),
                                                TicketTypeCaption(ticket->type))
                                           .arg(ticket->count)
                                           .arg(id))) {
        return false;
    }
    const bool written = ChangeBook(this, book_, [&](TicketBook& book) {
        // A failed removal returns the text "no such ticket" instead of the empty text a
        // successful change returns.
        return book.Remove(id) ? std::string() : std::string("no such ticket");
    });
    Reload();
    return written;
}

bool TicketBookWindow::ExportCsv() {
    ShellContext& shell = Shell();
    const QString path = ChooseFile(this, true);
    if (path.isEmpty()) return false;
    // The export writes book_ as it stood at the last Reload.
    const std::string text = digitrove::ExportTicketsCsv(book_.tickets);
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed open,
    // a short write or a failed commit therefore leaves any existing file at path as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) || !file.commit()) {
        shell.dialogs->Warn(this, QStringLiteral("書き出せませんでした。\n%1").arg(path));
        return false;
    }
    shell.dialogs->Inform(this, QStringLiteral("%1枚の券を書き出しました。\n%2").arg(book_.tickets.size()).arg(path));
    return true;
}

bool TicketBookWindow::ImportCsv() {
    ShellContext& shell = Shell();
    const QString path = ChooseFile(this, false);
    if (path.isEmpty()) return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        shell.dialogs->Warn(this, QStringLiteral("読み込めませんでした。\n%1").arg(path));
        return false;
    }
    const QByteArray bytes = file.readAll();
    std::string error;
    const auto tickets = ParseTicketsCsv(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())), error);
    // Without a result from ParseTicketsCsv, nothing is taken from the file; the error text is
    // shown beneath the path.
    if (!tickets) {
        shell.dialogs->Warn(this, QStringLiteral("取り込みませんでした（ファイル全体を取り込みません）。\n%1\n%2")
                                      .arg(path, QString::fromStdString(error)));
        return false;
    }
    // All imported tickets go in through one change, so they are written together or not at all.
    const bool written = ChangeBook(this, book_, [&](TicketBook& book) {
        for (const Ticket& t : *tickets) book.Add(t);
        return std::string();
    });
    Reload();
    if (written) shell.dialogs->Inform(this, QStringLiteral("%1枚の券を取り込みました。").arg(tickets->size()));
    return written;
}

bool AddTicketsDialog(QWidget* parent, GameKind kind, const std::vector<int>& numbers) {
    ShellContext& shell = Shell();
    // With no numbers there is no dialog, and the call returns false.
    if (numbers.empty()) return false;
    QDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("AddTicketsDialog"));
    dialog.setWindowTitle(QStringLiteral("購入記録に追加"));
    auto* layout = new QVBoxLayout(&dialog);
    ApplyWindowLook(&dialog, QStringLiteral("購入記録に追加"), QStringLiteral("ADD TO THE TICKET BOOK"), 3);
    // A long set is named by its first numbers only, so the dialog keeps its size.
    constexpr std::size_t kNamed = 20;
    QStringList shown;
    for (std::size_t i = 0; i < numbers.size() && i < kNamed; ++i) shown << NumberText(kind, numbers[i]);
    QString list = shown.join(QStringLiteral("、"));
    // With 25 numbers, the first 20 are listed and " ほか5口" closes the list.
    if (numbers.size() > kNamed) list += QStringLiteral(" ほか%1口").arg(numbers.size() - kNamed);
    auto* what = new ClauseLabel(QStringLiteral("%1 の %2口の数字：%3").arg(GameText(kind)).arg(numbers.size()).arg(list), &dialog);
    what->setObjectName(QStringLiteral("Numbers"));
    layout->addWidget(what);
    auto* form = new QFormLayout;
    auto* type = new QComboBox(&dialog);
    type->setObjectName(QStringLiteral("Type"));
    for (const TicketType t : {TicketType::Straight, TicketType::Box, TicketType::Set, TicketType::Mini}) {
        if (t == TicketType::Mini && !IsNumbers3(kind)) continue;
        type->addItem(TicketTypeCaption(t), int(t));
    }
    auto* first = new QSpinBox(&dialog);
    first->setObjectName(QStringLiteral("FirstDraw"));
    auto* last = new QSpinBox(&dialog);
    last->setObjectName(QStringLiteral("LastDraw"));
    for (QSpinBox* box : {first, last}) {
        box->setRange(1, 32767);
        // Both boxes start at the game's default draw, so the dialog begins with a single draw.
        box->setValue(DefaultTicketDraw(kind));
    }
    // As in the window's entry row, raising the first draw lifts the last one to match.
    QObject::connect(first, &QSpinBox::valueChanged, last, [last](int v) {
        if (last->value() < v) last->setValue(v);
    });
    auto* count = new QSpinBox(&dialog);
    count->setObjectName(QStringLiteral("Count"));
    count->setRange(1, 9999);
    form->addRow(QStringLiteral("買い方(&T)"), type);
    form->addRow(QStringLiteral("始めの回(&F)"), first);
    form->addRow(QStringLiteral("終わりの回(&L)"), last);
    form->addRow(QStringLiteral("口数(&C)"), count);
    layout->addLayout(form);
    // What the tickets cost in all, updated as the draws and the count change.
    auto* cost = new QLabel(&dialog);
    cost->setObjectName(QStringLiteral("Cost"));
    layout->addWidget(cost);
    auto showCost = [&] {
        // draws is clamped at 0, so a last draw before the first shows no cost instead of a
        // negative one. For example, 3 numbers over draws 5 to 7 with count 2 cost 3 × 3 × 2 = 18
        // times kTicketPlayPrice.
        const std::int64_t draws = std::max(0, last->value() - first->value() + 1);
        cost->setText(QStringLiteral("購入金額：%1（%2口 × %3回 × %4口数）")
                          .arg(Yen(kTicketPlayPrice * count->value() * draws * std::int64_t(numbers.size())))
                          .arg(numbers.size())
                          .arg(draws)
                          .arg(count->value()));
    };
    showCost();
    // showCost captures the locals by reference; its connections belong to the dialog, which lives
    // only within this function.
    for (QSpinBox* spin : {first, last, count}) QObject::connect(spin, &QSpinBox::valueChanged, &dialog, showCost);
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("追加"));
    box->button(QDialogButtonBox::Ok)->setDefault(true);
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("やめる"));
    layout->addWidget(box);
    bool added = false;
    QObject::connect(box, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(box, &QDialogButtonBox::accepted, &dialog, [&] {
        std::vector<Ticket> tickets;
        for (const int n : numbers) {
            Ticket t{0, kind, first->value(), last->value(), n, static_cast<TicketType>(type->currentData().toInt()),
                     count->value()};
            // Every number is checked before anything is written. The first refused number is
            // reported with its reason, and the dialog stays open with nothing added.
            if (const TicketFault fault = CheckTicket(t); fault != TicketFault::None) {
                shell.dialogs->Warn(&dialog, QStringLiteral("%1：%2").arg(NumberText(kind, n), FaultText(fault)));
                return;
            }
            tickets.push_back(t);
        }
        TicketBook book;
        // added becomes true only when the write succeeds, and only then does the dialog close.
        added = ChangeBook(&dialog, book, [&](TicketBook& b) {
            for (const Ticket& t : tickets) b.Add(t);
            return std::string();
        });
        if (added) dialog.accept();
    });
    type->setFocus();
    dialog.exec();
    return added;
}

// Loads only this game's results, without the calendar.
LotteryTables ResultsNow(GameKind kind) {
    LotteryTables tables;
    tables.LoadResults(Shell().folder, kind, TableSizing::FileSize);
    return tables;
}

void TellTicketResults(QWidget* parent, const ResultsBefore& before) {
    ShellContext& shell = Shell();
    TicketBook book;
    // Nothing is reported when the book cannot be read or holds no tickets.
    if (LoadTicketBook(shell.folder, book) || book.tickets.empty()) return;
    QStringList rows;
    int checked = 0, wins = 0;
    std::int64_t won = 0;
    for (const auto& [kind, earlier] : before) {
        LotteryTables after;
        // A game whose results fail to load is skipped.
        if (after.LoadResults(shell.folder, kind, TableSizing::FileSize)) continue;
        const std::vector<int> fresh = NewlyRegisteredDraws(earlier, after);
        if (fresh.empty()) continue;
        const std::set<int> draws(fresh.begin(), fresh.end());
        const LotteryTables none;
        // Only the game being examined gets the freshly loaded tables; the other game gets empty
        // tables, and its lines are skipped below.
        const TicketCheckReport report =
            CheckTickets(book.tickets, IsNumbers3(kind) ? after : none, IsNumbers3(kind) ? none : after);
        for (const TicketDrawLine& l : report.lines) {
            // Only lines of this game that have a result, for a newly registered draw, count.
            // checked counts each such line, and wins counts only those paying more than 0.
            if (l.game != kind || !l.won || !draws.count(l.draw)) continue;
            ++checked;
            if (*l.won <= 0) continue;
            ++wins;
            won += *l.won;
            // At most ten winning lines are listed; any further wins appear as a count after them.
            if (rows.size() < 10) {
                rows << QStringLiteral("第%1回 %2 %3 %4 %5口 … %6")
                            .arg(l.draw)
                            .arg(GameText(kind), NumberText(kind, l.number), TicketTypeCaption(l.type))
                            .arg(l.count)
                            .arg(Yen(*l.won));
            }
        }
    }
    // If no recorded ticket was settled by the new draws, nothing is shown.
    if (checked == 0) return;
    QString text = QStringLiteral("購入記録の券の抽選結果が出ました（%1回分）。\n").arg(checked);
    if (wins == 0) {
        text += QStringLiteral("当せんはありませんでした。");
    } else {
        text += rows.join(QLatin1Char('\n'));
        if (wins > rows.size()) text += QStringLiteral("\nほか%1件").arg(wins - rows.size());
        text += QStringLiteral("\n当せん %1件　当せん金合計 %2").arg(wins).arg(Yen(won));
    }
    shell.dialogs->Notify(parent, text);
}

}  // namespace digitrove
