#pragma once

#include <QDialog>
#include <array>
#include <vector>

#include "GameKind.h"
#include "LotteryTables.h"
#include "NumberGenerator.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;

namespace digitrove {

// Makes a set of numbers by filters: from every number of the game or from
// the ten proposals for a draw, narrowed by digit sum, odd/even and high/low
// patterns, no repeated digit, digits it must hold and the last winning
// numbers. The count follows every change of a filter at once; the set can be
// printed, written to a file, and handed to the ticket book.
class GeneratorWindow : public QDialog {
    Q_OBJECT
public:
    // `target` is the draw whose proposals the proposals source takes.
    GeneratorWindow(GameKind kind, int target, QWidget* parent = nullptr);

    QComboBox* Source = nullptr;   // 0 every number, 1 the proposals
    QComboBox* Method = nullptr;   // the NUMBERS3 method of the proposals
    QCheckBox* Orders = nullptr;
    QSpinBox* SumMin = nullptr;
    QSpinBox* SumMax = nullptr;
    std::array<QComboBox*, 4> OddEven{};  // per place from the highest: ？ 奇 偶
    std::array<QComboBox*, 4> HighLow{};  // ？ 高 低
    QCheckBox* NoRepeat = nullptr;
    QLineEdit* Contains = nullptr;
    QSpinBox* NotLast = nullptr;
    QLabel* Count = nullptr;
    QLabel* Steps = nullptr;
    QListWidget* Numbers = nullptr;
    QPushButton* PrintButton = nullptr;
    QPushButton* ExportButton = nullptr;
    QPushButton* BookButton = nullptr;
    QPushButton* CloseButton = nullptr;

    GameKind Kind() const { return kind_; }
    // The filters as the controls set them.
    GeneratorFilters Filters() const;
    // The set as shown, ascending.
    const std::vector<int>& Result() const { return result_.numbers; }
    // The chosen numbers, or every number of the set when none is chosen.
    std::vector<int> ChosenNumbers() const;
    // One line per filter that is on, for the printout and the file.
    QStringList FilterLines() const;

    // Works the set out from the controls as they are now.
    void Update();
    void Print();
    // Writes the set (one number a line, a header of the filters) to a file of
    // the user's choice; true when written.
    bool Export();
    void PutIntoBook();

signals:
    void AddToBookRequested(const std::vector<int>& numbers);

private:
    std::vector<int> Proposals();

    GameKind kind_;
    int target_;
    LotteryTables tables_;
    GeneratorResult result_;
};

}  // namespace digitrove
