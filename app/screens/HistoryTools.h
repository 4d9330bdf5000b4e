#pragma once

#include <QDialog>
#include <QString>

#include <vector>

#include "GameKind.h"
#include "HitChance.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QComboBox;
class QTableWidget;

namespace digitrove {

// The statement shown wherever proposals are judged.
QString DeterminismStatement();

// A hit rate and its 95 % interval for people: "2.58% ～ 19.86%"; "—" without a draw.
QString IntervalText(int hits, int draws);

// One plain Japanese sentence on what the intervals of the kinds mean (names in
// Japanese); empty when no kind has an interval.
QString ChanceSentenceText(const std::vector<KindAgainstChance>& kinds);

// Opens the import window (ImportWindow) on the game: results from a file or
// pasted text, previewed before anything is written. True when something was written.
bool ImportHistory(QWidget* parent, GameKind kind);

// Writes the current game's results to a CSV file of the user's choice.
bool ExportHistory(QWidget* parent, GameKind kind);

// Checks the player's own numbers against a range of past draws.
class NumberCheckDialog : public QDialog {
    Q_OBJECT
public:
    NumberCheckDialog(GameKind kind, QWidget* parent = nullptr);

    QLineEdit* NumbersText = nullptr;
    QSpinBox* FirstDraw = nullptr;
    QSpinBox* LastDraw = nullptr;
    QTableWidget* Hits = nullptr;
    QLabel* Totals = nullptr;

    // Reads the numbers and fills the table and the totals; false when the
    // numbers cannot be read (the reason is shown).
    bool Check();

private:
    GameKind kind_;
};

// The last N draws as the chosen method would have proposed for them, beside
// the actual results and what ten random numbers would reach.
class PastPredictionsDialog : public QDialog {
    Q_OBJECT
public:
    PastPredictionsDialog(GameKind kind, QWidget* parent = nullptr);

    QSpinBox* LastN = nullptr;
    QComboBox* Method = nullptr;
    QTableWidget* Rows = nullptr;
    QLabel* Summary = nullptr;
    QLabel* Sentence = nullptr;

    void Run();

private:
    GameKind kind_;
};

}  // namespace digitrove
