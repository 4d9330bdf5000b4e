#pragma once

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>

class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace digitrove {

class PictureButton;

// The print range dialog of the results printout: all draws ("すべて") or
// the draws from one number to another ("回数指定"). It hides itself with
// its tag "0" when the user prints, "-1" when he cancels (its return button or
// close box); the range is then in stNo and edNo.
class ResultPrintDialog : public QDialog {
    Q_OBJECT
public:
    explicit ResultPrintDialog(QWidget* parent = nullptr);

    std::int32_t recNum = 0;  // records of the current game, set before showing
    std::int16_t stNo = 0;    // first draw to print
    std::int16_t edNo = 0;    // last draw to print
    // The range box that has the focus (0 from, 1 to), -1 while an option button has it.
    int FocusPos = -1;

    const QString& Tag() const { return tag_; }

    void Option1_GotFocus(int index);
    void Text1_GotFocus(int index);
    void Option1_Click(int index);
    // Digits and Backspace pass and select "回数指定"; any other character
    // becomes 0 (dropped), without a beep.
    void Text1_KeyPress(int index, int& keyAscii);
    void PrintButton_Click();
    void ReturnButton_Click();

    QGroupBox* Frame1 = nullptr;
    std::array<QRadioButton*, 2> Option1{};  // 0 "すべて", 1 "回数指定"
    std::array<QLineEdit*, 2> Text1{};       // 0 from, 1 to
    QLabel* Label1 = nullptr;                // "～"
    PictureButton* PrintButton = nullptr;
    PictureButton* ReturnButton = nullptr;

public slots:
    // The close box and Escape cancel, as the return button does (without its click).
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // Places and sizes the controls; a window fitted to a scale other than 1
    // gets scaled boxes and options and smaller fonts.
    void PlaceControls(double scaleY, double scaleX);
    // Runs Text1_KeyPress for each character typed at once; false when one is dropped.
    bool KeyPressAccepts(int index, const QString& typed);
    QString tag_ = QStringLiteral("-1");
};

// The numeric value of a range box as the dialog reads it: the leading number
// of the trimmed text (full-width digits read as digits) (0 when there is none), rounded to a whole number with
// halves to even.
int RangeBoxValue(const QString& text);

// Centres the inner area of `window` over that of `owner`.
void CentreOver(QWidget* window, const QWidget* owner);

}  // namespace digitrove
