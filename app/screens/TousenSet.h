#pragma once

#include <QDialog>
#include <array>

#include "GameKind.h"

class QComboBox;
class QLineEdit;

namespace digitrove {

// The result entry screen of a game: choose a draw from the calendar, type the
// winning number and the prizes, register. Add mode (func_flag 1) registers a
// new result; update mode (2) corrects the draw selected in the table.
class TousenSet : public QDialog {
    Q_OBJECT
public:
    TousenSet(GameKind kind, int funcFlag, int selectKaisu, QWidget* parent = nullptr);

    const GameKind kind;
    const int func_flag;
    const int select_kaisu;

    void TourokuButton_Click();
    void ReturnButton_Click();

    QComboBox* KaisuDateCombo = nullptr;
    // NumberText, StraightText, BoxText, SetStraightText, SetBoxText, MiniText
    // (NUMBERS3 only): the ring the arrows and Enter move through.
    std::array<QLineEdit*, 6> fields{};

    // The list's text for draw `index + 1`.
    static QString ListEntry(int index, double date);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int FieldCount() const { return kind == kNumbers3 ? 6 : 5; }
    // Whether typing `typed` (one key, or what an input method commits) into
    // field `index` passes the full stop, the length limit and the key filter;
    // a refused character beeps.
    bool AcceptTyped(int index, const QString& typed);
    void Complain(const QString& text);
    void Preselect();
};

}  // namespace digitrove
