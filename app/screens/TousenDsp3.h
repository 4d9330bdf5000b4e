#pragma once

#include <array>

#include "GameKind.h"
#include "MainScreen.h"

class QLabel;
class QScrollBar;

namespace digitrove {

class FinderWindow;
class PictureButton;

// The results table: five draws of either game at a time, scrolled through
// all records; rows are selected by a click; results are added, corrected,
// cleared and printed from here.
class TousenDsp3 : public MainScreen {
    Q_OBJECT
public:
    explicit TousenDsp3(QWidget* parent = nullptr);

    int select_kaisu = -1;  // the selected draw (slot + 1), -1 for none

    void DspResultInit();
    void VScroll1_Change();
    void Row_Click(GameKind kind, int row);
    void HighlightResultRow(GameKind kind, int row, bool on);
    void NumbersKindChange_Click();
    void AddButton_Click();
    void UpdateButton_Click();
    void DelButton_Click();
    void PrintButton_Click();
    void ReturnButton_Click();
    // Opens the finder window (or brings it back) over the table.
    void FindButton_Click();
    FinderWindow* Finder() const { return finder_; }

    // Selects a draw and scrolls it into view; false when there is no such record.
    bool ShowDraw(int draw);

    QScrollBar* VScroll1 = nullptr;

    // A key on the table: the arrows move the selection a row, Page Up and
    // Page Down five rows, Home and End to the first and last record; the
    // table scrolls to keep it in view. False for any other key.
    bool TableKey(int key);
    // The wheel: the table scrolls by rows, as its scroll bar does.
    void WheelRows(int rows);

    // The text of a data cell (column 0 draw .. 7 mini) in a row of a panel.
    QString CellText(GameKind kind, int row, int column) const;
    bool RowHighlighted(GameKind kind, int row) const;

    void RenderStates(const Shooter& shoot) override;

    // For a fitted scale other than 1: smaller type, cells scaled, the rest
    // pinned to fixed places.
    void ApplyCompactVariant(double scaleX, double scaleY);

protected:
    void Layout() override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Panel {
        QWidget* widget = nullptr;
        std::array<std::array<QLabel*, 8>, 5> cells{};  // [row][column]; column 7 unused for NUMBERS4
    };
    Panel& PanelOf(GameKind kind) { return kind == kNumbers3 ? panel3_ : panel4_; }
    const Panel& PanelOf(GameKind kind) const { return kind == kNumbers3 ? panel3_ : panel4_; }
    void BuildPanel(Panel& panel, GameKind kind);
    void ShowGame();
    // Opens the entry screen in add (1) or update (2) mode and refreshes after it.
    void OpenEntry(int funcFlag);
    void RefreshKeepingPosition();

    Panel panel3_, panel4_;
    QLabel* title_ = nullptr;
    PictureButton* switch_ = nullptr;
    QLabel* logo_ = nullptr;
    FinderWindow* finder_ = nullptr;  // made at its first opening, a child of the screen
};

}  // namespace digitrove
