/*
 * Shows the print range dialog and reads its two range boxes. An event filter on the options and
 * boxes tracks which box has focus in FocusPos. It also passes every typed or input-method
 * character through Text1_KeyPress, which drops non-digits and switches to the range option.
 * PrintButton_Click turns the choice into stNo and edNo, filling an empty box with 1 or recNum,
 * and sets the tag the caller reads. RangeBoxValue and CentreOver are also used by the printing
 * notice.
 */
#include "ResultPrintDialog.h"

#include <QFocusEvent>
#include <QGroupBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <algorithm>
#include <cstdint>
#include <limits>

#include "DigitRanking.h"
#include "PictureButton.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "TypedKeys.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

constexpr int kDesignWidth = 386;
constexpr int kDesignHeight = 245;

QFont DialogFont(int points) {
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(PointPixels(points));
    return font;
}

struct Place {
    int left, top, width, height;
};
// Places are in design pixels and are scaled only when the window was fitted to a scale other than
// 1.
constexpr Place kOptionPlaces[2] = {{32, 40, 137, 25}, {32, 72, 137, 25}};
constexpr Place kBoxPlaces[2] = {{56, 112, 105, 33}, {200, 112, 105, 33}};
constexpr Place kTildePlace = {168, 112, 25, 33};

void PlaceScaled(QWidget* widget, const Place& place, double scaleY, double scaleX) {
    widget->setGeometry(ScalePixels(place.left, scaleX), ScalePixels(place.top, scaleY),
                        ScalePixels(place.width, scaleX), ScalePixels(place.height, scaleY));
}

}  // namespace

int RangeBoxValue(const QString& text) {
    // Full-width digits are converted first, so "１２" reads as 12.
    const QString t = HalfWidthDigits(text.trimmed());
    qsizetype end = 0;
    // The scan takes an optional sign, ASCII digits and an optional fraction, and ignores the
    // rest. "12ab" reads as 12, while "abc", "+" or "." leave nothing that converts, giving 0.
    if (end < t.size() && (t.at(end) == QLatin1Char('+') || t.at(end) == QLatin1Char('-'))) ++end;
    while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
    if (end < t.size() && t.at(end) == QLatin1Char('.')) {
        ++end;
        while (end < t.size() && t.at(end).isDigit() && t.at(end).unicode() < 128) ++end;
    }
    bool ok = false;
    const double value = t.left(end).toDouble(&ok);
    if (!ok) return 0;
    // Clamping to the int16 range keeps the callers' int16 casts in range: "99999" gives 32767.
    // Halves round to even, so "2.5" gives 2 and "3.5" gives 4.
    const double limited = std::clamp(value, static_cast<double>(std::numeric_limits<std::int16_t>::min()),
                                      static_cast<double>(std::numeric_limits<std::int16_t>::max()));
    return RoundHalfEven(limited);
}

void CentreOver(QWidget* window, const QWidget* owner) {
    if (!owner) return;
    // Inner areas: a window's frame is not known before it is shown, and
    // both windows carry the same kind of frame.
    const QRect o = owner->geometry();
    // Integer halving of the spare room: an owner at left 100 and 800 wide, with a 386-wide
    // window, gives a left of 100 + 414 / 2 = 307.
    window->setGeometry(o.left() + (o.width() - window->width()) / 2, o.top() + (o.height() - window->height()) / 2,
                        window->width(), window->height());
}

ResultPrintDialog::ResultPrintDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ResultPrintDialog"));
    setWindowTitle(AppTitle());
    setModal(true);

    Frame1 = new QGroupBox(QStringLiteral("印刷範囲"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFlat(true);
    Frame1->setStyleSheet(
        QStringLiteral("QGroupBox { background: #C0C0C0; border: 1px solid #808080; margin-top: 0px; }"
                       "QGroupBox::title { subcontrol-origin: padding; left: 8px; top: 2px; }"));
    const QString optionTexts[2] = {QStringLiteral("すべて"), QStringLiteral("回数指定")};
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Both radio buttons share Frame1 as parent, so Qt's auto-exclusivity keeps exactly one of
        // them checked.
        auto* option = new QRadioButton(optionTexts[i], Frame1);
        option->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // The filter watches each option for focus and each box for focus, keys and input-method
        // commits.
        option->installEventFilter(this);
        connect(option, &QRadioButton::clicked, this, [this, i] { Option1_Click(i); });
        Option1[k] = option;

        auto* box = new QLineEdit(Frame1);
        box->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // At most four characters, so a box holds at most 9999 before the int16 clamp applies.
        box->setMaxLength(4);
        // Only typed characters reach the box: no paste menu, no dropped text.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        box->setAcceptDrops(false);
        box->installEventFilter(this);
        Text1[k] = box;
    }
    Label1 = new QLabel(QStringLiteral("～"), Frame1);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);

    PrintButton = new PictureButton(this);
    PrintButton->setObjectName(QStringLiteral("PrintButton"));
    PrintButton->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Print)));
    connect(PrintButton, &PictureButton::clicked, this, &ResultPrintDialog::PrintButton_Click);
    ReturnButton = new PictureButton(this);
    ReturnButton->setObjectName(QStringLiteral("ReturnButton"));
    ReturnButton->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Return)));
    connect(ReturnButton, &PictureButton::clicked, this, &ResultPrintDialog::ReturnButton_Click);
    PrintButton->Describe(QStringLiteral("印刷"), QStringLiteral("選んだ範囲の当選結果を印刷します"));
    ReturnButton->Describe(QStringLiteral("戻る"), QStringLiteral("印刷しないで閉じます"));
    EscapePressesReturnButton(this);

    // Form_Load: empty range boxes, "すべて" selected, fitting and centring.
    Option1[0]->setChecked(true);
    resize(kDesignWidth, kDesignHeight);
    double scaleY = 1.0;
    double scaleX = 1.0;
    FitFormToScreen(this, kDesignHeight, kDesignWidth, scaleY, scaleX);
    // Controls are placed after the size is fixed, with the scales FitFormToScreen returned.
    setFixedSize(size());
    PlaceControls(scaleY, scaleX);
    CentreOver(this, parent);
    Option1[0]->setFocus();
}

void ResultPrintDialog::PlaceControls(double scaleY, double scaleX) {
    // Any fitted scale other than 1, on either axis's Y value, counts as compact.
    const bool compact = scaleY != 1.0;
    const QFont font = DialogFont(compact ? 14 : 18);
    Frame1->setGeometry(compact ? 15 : 16, 8, 353, 161);
    Frame1->setFont(font);
    for (std::size_t i = 0; i < 2; ++i) {
        PlaceScaled(Option1[i], kOptionPlaces[i], compact ? scaleY : 1.0, compact ? scaleX : 1.0);
        PlaceScaled(Text1[i], kBoxPlaces[i], compact ? scaleY : 1.0, compact ? scaleX : 1.0);
        Option1[i]->setFont(font);
        Text1[i]->setFont(font);
    }
    PlaceScaled(Label1, kTildePlace, compact ? scaleY : 1.0, compact ? scaleX : 1.0);
    Label1->setFont(font);
    // The two picture buttons keep their design places at every scale.
    PrintButton->setGeometry(16, 172, 116, 69);
    ReturnButton->setGeometry(256, 172, 116, 69);
}

void ResultPrintDialog::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QDialog::paintEvent(event);
}

bool ResultPrintDialog::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 2; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (event->type() == QEvent::FocusIn) {
            if (watched == Option1[k]) Option1_GotFocus(i);
            if (watched == Text1[k]) Text1_GotFocus(i);
        }
        if (event->type() == QEvent::KeyPress && watched == Text1[k]) {
            const auto* key = static_cast<QKeyEvent*>(event);
            // Backspace passes as code 8, which selects the range option. Returning false still
            // lets the box delete the character.
            if (key->key() == Qt::Key_Backspace) {
                int keyAscii = 8;
                Text1_KeyPress(i, keyAscii);
                return false;
            }
            // Tab, Delete, Escape, Enter, the arrows...: the box and the dialog handle them.
            const QString typed = TypedText(*key);
            if (typed.isEmpty()) return false;
            // Returning true swallows the whole key when any of its characters was dropped.
            if (!KeyPressAccepts(i, typed)) return true;
            return TypeInto(*Text1[k], *key, typed);
        }
        if (event->type() == QEvent::InputMethod && watched == Text1[k]) {
            // What an input method commits is typed text: the same filter, all or nothing.
            auto* input = static_cast<QInputMethodEvent*>(event);
            // Converting to half-width before the check lets full-width digits from an input
            // method pass and be committed as ASCII digits.
            const QString commit = HalfWidthDigits(input->commitString());
            // An empty commit, as with preedit-only updates, passes unchanged. Otherwise the
            // commit goes in whole or not at all.
            SetCommit(*input, commit.isEmpty() || KeyPressAccepts(i, commit) ? commit : QString());
            return false;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool ResultPrintDialog::KeyPressAccepts(int index, const QString& typed) {
    for (const QChar c : typed) {
        int keyAscii = c.unicode();
        // Characters before a dropped one have already run Text1_KeyPress. "1a" selects the range
        // option on '1', then returns false on 'a'.
        Text1_KeyPress(index, keyAscii);
        if (keyAscii == 0) return false;
    }
    return true;
}

void ResultPrintDialog::Option1_GotFocus(int) { FocusPos = -1; }

void ResultPrintDialog::Text1_GotFocus(int index) { FocusPos = index; }

void ResultPrintDialog::Option1_Click(int index) {
    // Focus moves to the first box only when the option was chosen from an option button. Typing
    // in a box leaves FocusPos at that box, so its focus stays.
    if (index == 1 && FocusPos == -1) Text1[0]->setFocus();
}

void ResultPrintDialog::Text1_KeyPress(int, int& keyAscii) {
    const bool digit = keyAscii >= '0' && keyAscii <= '9';
    // Code 8 is Backspace; every other non-digit is zeroed, which tells the caller to drop it.
    if (!digit && keyAscii != 8) {
        keyAscii = 0;
        return;
    }
    // The range option is selected only if not already checked, so Option1_Click runs once per
    // switch.
    if (!Option1[1]->isChecked()) {
        Option1[1]->setChecked(true);
        Option1_Click(1);
    }
}

void ResultPrintDialog::PrintButton_Click() {
    PlaySoundAsync(13);
    if (Option1[0]->isChecked()) {
        stNo = 1;
        // "すべて" prints from draw 1 to the last record.
        edNo = static_cast<std::int16_t>(recNum);
    } else {
        const QString from = Text1[0]->text().trimmed();
        const QString to = Text1[1]->text().trimmed();
        // An empty from-box means 1 and an empty to-box means recNum: boxes "" and "20" with
        // recNum 150 give draws 1 to 20.
        stNo = static_cast<std::int16_t>(from.isEmpty() ? 1 : RangeBoxValue(from));
        edNo = static_cast<std::int16_t>(to.isEmpty() ? recNum : RangeBoxValue(to));
    }
    // RunResultsPrint reads this tag through RangeBoxValue. Only "0" lets the printout go ahead.
    tag_ = QStringLiteral("0");
    QDialog::done(QDialog::Accepted);
}

void ResultPrintDialog::ReturnButton_Click() {
    PlaySoundAsync(13);
    reject();
}

void ResultPrintDialog::reject() {
    // The tag is set before closing, so any path that rejects (the return button, Escape or the
    // close box) reads as cancelled.
    tag_ = QStringLiteral("-1");
    QDialog::reject();
}

}  // namespace digitrove
