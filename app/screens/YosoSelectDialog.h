#pragma once

#include <QDialog>
#include <array>

class QRadioButton;

namespace digitrove {

// Asks which NUMBERS3 method to run. Its Tag answers: "0" predict, "-1" cancelled.
class YosoSelectDialog : public QDialog {
    Q_OBJECT
public:
    explicit YosoSelectDialog(QWidget* parent = nullptr);

    QString Tag = QStringLiteral("-1");
    std::array<QRadioButton*, 3> Option1{};

    // 1 straight and mini, 2 box without repeated digit, 3 box with one; 0 for none.
    int ChosenMethod() const;

    // For a fitted scale other than 1: the frame and buttons pinned, the
    // options scaled, smaller type.
    void ApplyCompactVariant(double scaleX, double scaleY);

    void YosoButton_Click();
    void ReturnButton_Click();

protected:
    void changeEvent(QEvent* event) override;
};

}  // namespace digitrove
