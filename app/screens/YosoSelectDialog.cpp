/*
 * Shows a modal dialog that asks which prediction method to use. It offers three mutually
 * exclusive radio options and two picture buttons. The predict button stores "0" in Tag and
 * accepts. The return button stores "-1" and rejects. After the dialog closes, a caller reads Tag
 * and ChosenMethod. The constructor builds every child at its design geometry, fits the form to
 * the screen, then switches to the compact layout when the fitted vertical scale is not 1, and
 * finally centres itself over the parent.
 */
#include "YosoSelectDialog.h"

#include <QEvent>
#include <QGroupBox>
#include <QRadioButton>

#include "PictureButton.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "WindowAnimator.h"
#include "art/Artwork.h"

namespace digitrove {

YosoSelectDialog::YosoSelectDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("YosoSelectDialog"));
    setWindowTitle(AppTitle());
    setModal(true);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    resize(386, 233);
    // Both scales start at 1 and are checked again further down, where a vertical scale other than
    // 1 selects ApplyCompactVariant.
    double scaleY = 1, scaleX = 1;
    FitFormToScreen(this, 233, 386, scaleY, scaleX);
    // Locks the size the fitting left, so the user cannot resize the form.
    setFixedSize(size());

    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(PointPixels(18));
    auto* frame = new QGroupBox(QStringLiteral("予想方式の選択"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setFont(font);
    frame->setStyleSheet(QStringLiteral("QGroupBox { background: rgb(192,192,192); border: 1px solid #808080; "
                                        "margin-top: 12px; padding-top: 8px; } "
                                        "QGroupBox::title { subcontrol-origin: margin; left: 10px; padding: 0 4px; }"));
    frame->setGeometry(16, 8, 353, 145);
    const QString captions[3] = {QStringLiteral("ストレート＆ミニ"), QStringLiteral("ボックス（ゾロ目以外）"),
                                 QStringLiteral("ボックス（ゾロ目のみ）")};
    // Each option sits 32 pixels below the previous one inside the frame: tops 40, 72 and 104.
    for (int i = 0; i < 3; ++i) {
        auto* option = new QRadioButton(captions[i], frame);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        option->setFont(font);
        option->setGeometry(32, 40 + 32 * i, 281, 25);
        Option1[static_cast<std::size_t>(i)] = option;
    }
    // The options share one parent, so Qt keeps them auto-exclusive; checking the first here means
    // ChosenMethod returns 1 until the user picks another.
    Option1[0]->setChecked(true);

    auto* predict = new PictureButton(this);
    predict->setObjectName(QStringLiteral("YosoButton"));
    predict->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Predict)));
    predict->setGeometry(16, 160, 116, 69);
    connect(predict, &PictureButton::clicked, this, &YosoSelectDialog::YosoButton_Click);
    auto* back = new PictureButton(this);
    back->setObjectName(QStringLiteral("ReturnButton"));
    back->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Return)));
    back->setGeometry(256, 160, 116, 69);
    connect(back, &PictureButton::clicked, this, &YosoSelectDialog::ReturnButton_Click);
    predict->Describe(QStringLiteral("予想"), QStringLiteral("選んだ方式で予想します"));
    back->Describe(QStringLiteral("戻る"), QStringLiteral("予想しないで閉じます"));
    EscapePressesReturnButton(this);

    // The compact variant looks children up by the object names set above, so it must run after
    // they exist.
    if (scaleY != 1.0) ApplyCompactVariant(scaleX, scaleY);
    if (parent) {
        const QRect p = parent->geometry();
        // Integer centring over the parent: a parent at (100, 50) sized 800x600 puts this 386x233
        // form at (307, 233).
        move(p.left() + (p.width() - width()) / 2, p.top() + (p.height() - height()) / 2);
    }
}

// Re-pins the frame and both buttons to their design rectangles, scales only the option rectangles
// by the given factors, and gives every option the smaller frame font.
void YosoSelectDialog::ApplyCompactVariant(double scaleX, double scaleY) {
    auto* frame = findChild<QGroupBox*>(QStringLiteral("Frame1"));
    frame->setGeometry(16, 8, 353, 145);
    QFont font = frame->font();
    font.setPixelSize(PointPixels(14));
    frame->setFont(font);
    for (QRadioButton* option : Option1) {
        option->setFont(font);
        const QRect g = option->geometry();
        option->setGeometry(ScalePixels(g.left(), scaleX), ScalePixels(g.top(), scaleY), ScalePixels(g.width(), scaleX),
                            ScalePixels(g.height(), scaleY));
    }
    findChild<QWidget*>(QStringLiteral("YosoButton"))->setGeometry(16, 160, 116, 69);
    findChild<QWidget*>(QStringLiteral("ReturnButton"))->setGeometry(256, 160, 116, 69);
}

// Returns the 1-based index of the first checked option, or 0 when none is checked.
int YosoSelectDialog::ChosenMethod() const {
    for (int i = 0; i < 3; ++i) {
        if (Option1[static_cast<std::size_t>(i)]->isChecked()) return i + 1;
    }
    return 0;
}

void YosoSelectDialog::YosoButton_Click() {
    PlaySoundAsync(13);
    // Tag is set before accept() so that it is already in place when exec() returns to the caller.
    Tag = QStringLiteral("0");
    accept();
}

void YosoSelectDialog::ReturnButton_Click() {
    PlaySoundAsync(13);
    // "-1" is also Tag's initial value, so closing through the title-bar button reports the same
    // answer as this button.
    Tag = QStringLiteral("-1");
    reject();
}

void YosoSelectDialog::changeEvent(QEvent* event) {
    // Each time the dialog becomes the active window it is raised topmost again, and the base
    // handler still runs afterwards.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) SetTopmost(this);
    QDialog::changeEvent(event);
}

}  // namespace digitrove
