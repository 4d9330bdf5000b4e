#pragma once

#include <QDialog>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"
#include "TicketBook.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;

namespace digitrove {

// The draw a new ticket is for when nobody chose one: the next draw of the
// game (after the last result when the calendar has no draw ahead).
int DefaultTicketDraw(GameKind kind);

// The bet type's caption: "ストレート", "ボックス", "セット", "ミニ".
QString TicketTypeCaption(TicketType type);

// The player's ticket book: every ticket on each of its draws with its cost
// and winnings (draws still to come marked "未抽選"), totals by month and
// overall; add, remove, CSV export and import, and the one-off number check.
class TicketBookWindow : public QDialog {
    Q_OBJECT
public:
    explicit TicketBookWindow(GameKind kind, QWidget* parent = nullptr);

    QComboBox* Game = nullptr;
    QSpinBox* FirstDraw = nullptr;
    QSpinBox* LastDraw = nullptr;
    QLineEdit* Number = nullptr;
    QComboBox* Type = nullptr;
    QSpinBox* Count = nullptr;
    QPushButton* AddButton = nullptr;
    QTableWidget* Lines = nullptr;
    QTableWidget* Months = nullptr;
    QLabel* Totals = nullptr;

    // Reads the book and the results of both games and fills the tables.
    void Reload();
    // Fills the tables with `book` checked against the results, without
    // reading or writing the book's file (a picture of the window).
    void ShowBook(TicketBook book);
    // Adds the ticket the fields describe; false when it is refused (the reason is shown).
    bool AddFromFields();
    // Removes the ticket of the selected line after asking.
    bool RemoveSelected();
    bool ExportCsv();
    bool ImportCsv();

private:
    void GameChanged();
    void FillTypes();

    TicketBook book_;
    std::vector<int> lineIds_;  // the ticket of each table row
};

// Asks for the bet type, the draws and the count, then puts each of the
// numbers into the book as a ticket of its own. True when they were added.
bool AddTicketsDialog(QWidget* parent, GameKind kind, const std::vector<int>& numbers);

// The results of `kind` in the data folder now (at file size), to hand to
// TellTicketResults after something may have brought new results in.
LotteryTables ResultsNow(GameKind kind);

// The results of each game as they were before a download, an import or an entry.
using ResultsBefore = std::vector<std::pair<GameKind, LotteryTables>>;

// Tells the player, in one message, how the tickets of the draws that got a
// result since `before` (the results of those games now in the data folder)
// did: each win and the total; nothing when no ticket is for those draws.
void TellTicketResults(QWidget* parent, const ResultsBefore& before);

// Runs a change of the book under the folder's lock and tells the player why
// it failed, if it did; true when written.
bool ChangeBook(QWidget* parent, TicketBook& book, const std::function<std::string(TicketBook&)>& change);

}  // namespace digitrove
