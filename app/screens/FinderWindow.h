#pragma once

#include <QDialog>
#include <functional>

#include "GameKind.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTableWidget;
class QTimer;

namespace digitrove {

// Finds a number in the results the results table shows (the shared tables of
// its game): in order, in any order, or only some places ("1*3*"); lists every
// hit, newest first, and when the number last came. A hit, a draw number or
// a date moves the results table there. Non-modal: the table stays in view.
class FinderWindow : public QDialog {
    Q_OBJECT
public:
    // `showDraw` selects a draw in the results table and brings it into view;
    // false when the table has no such draw.
    FinderWindow(GameKind kind, std::function<bool(int draw)> showDraw, QWidget* parent = nullptr);

    QLineEdit* NumberText = nullptr;
    QCheckBox* BoxCheck = nullptr;
    QCheckBox* RangeCheck = nullptr;
    QSpinBox* FirstDraw = nullptr;
    QSpinBox* LastDraw = nullptr;
    QTableWidget* Hits = nullptr;
    QLabel* Summary = nullptr;
    QPushButton* GoButton = nullptr;
    QLineEdit* JumpText = nullptr;
    QPushButton* JumpButton = nullptr;
    QLabel* JumpNote = nullptr;
    QPushButton* CloseButton = nullptr;

    GameKind Kind() const { return kind_; }
    // Follows the results table: its game and the results as loaded now.
    void SetGame(GameKind kind);
    // Searches at once; typing searches a moment after the last key.
    void Search();
    // Moves the results table to the hit of the current row.
    bool GoToHit();
    // Moves the results table to the draw or date in JumpText.
    bool Jump();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void NormaliseNumber();
    bool ShowDraw(int draw, const QString& note);

    GameKind kind_;
    std::function<bool(int)> showDraw_;
    QTimer* searchTimer_ = nullptr;
};

}  // namespace digitrove
