/*
 * Makes a label act as a button: a mouse release inside it, Return, Enter or Space without
 * modifiers, and the press action of assistive tools all go through Click, which emits clicked
 * only while the button is visible and enabled. Whether the focus mark is painted is kept in
 * markShown_, worked out by FocusMarkShown on each focus change and set by any key press. A
 * factory, installed once per process, gives assistive tools a button interface for every
 * PictureButton. Free helpers place pictures at their device-independent size, send Escape to a
 * window's visible ReturnButton and chain the Tab order.
 */
#include "PictureButton.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace digitrove {
namespace {

// A picture button as assistive tools see it: a button that can be pressed.
class PictureButtonAccessible : public QAccessibleWidget {
public:
    explicit PictureButtonAccessible(PictureButton* button) : QAccessibleWidget(button, QAccessible::Button) {
        addControllingSignal(QStringLiteral("clicked()"));
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& action) override {
        if (action == pressAction()) static_cast<PictureButton*>(widget())->Click();
    }
};

// Qt asks by the meta-object class name; null for any other class lets Qt's default interface
// serve it.
QAccessibleInterface* PictureButtonFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("digitrove::PictureButton") && object && object->isWidgetType()) {
        return new PictureButtonAccessible(static_cast<PictureButton*>(object));
    }
    return nullptr;
}

}  // namespace

PictureButton::PictureButton(QWidget* parent) : QLabel(parent) {
    // The static local runs the lambda once per process, so only the first button constructed
    // installs the factory, however many follow.
    static const bool installed = [] {
        QAccessible::installFactory(&PictureButtonFactory);
        return true;
    }();
    (void)installed;
    setCursor(Qt::PointingHandCursor);
    // Tab reaches it; a mouse click leaves the focus where it was.
    setFocusPolicy(Qt::TabFocus);
}

void PictureButton::Click() {
    if (isVisible() && isEnabled()) emit clicked();
}

void PictureButton::Describe(const QString& name, const QString& description) {
    setAccessibleName(name);
    setAccessibleDescription(description);
}

void PictureButton::mouseReleaseEvent(QMouseEvent* event) {
    // A press dragged off the button before release does not click; the release still goes on to
    // QLabel.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) Click();
    QLabel::mouseReleaseEvent(event);
}

bool FocusMarkShown(bool shownBefore, Qt::FocusReason reason, bool gained) {
    // Window activation and popups keep the earlier state, so the mark survives switching away and
    // back; otherwise the mark shows only on gaining focus by Tab or Shift+Tab. Example: mark
    // shown, user clicks another control, focus out with the mouse reason and gained false gives
    // false.
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return shownBefore;
    return gained && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason);
}

void PictureButton::focusInEvent(QFocusEvent* event) {
    markShown_ = FocusMarkShown(markShown_, event->reason(), true);
    QLabel::focusInEvent(event);
    update();
}

void PictureButton::focusOutEvent(QFocusEvent* event) {
    markShown_ = FocusMarkShown(markShown_, event->reason(), false);
    QLabel::focusOutEvent(event);
    update();
}

void PictureButton::keyPressEvent(QKeyEvent* event) {
    if (!markShown_) {
        markShown_ = true;  // the keyboard is in use here
        update();
    }
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            // A key held down presses once.
            if (!event->isAutoRepeat() && event->modifiers() == Qt::NoModifier) Click();
            // Accepted even when no click happened (auto-repeat, modifiers held), so the parent
            // never sees these keys.
            event->accept();
            return;
        default:
            QLabel::keyPressEvent(event);
    }
}

void PictureButton::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    // Painted over the picture only while both focused and in keyboard use.
    if (!hasFocus() || !markShown_) return;
    QPainter painter(this);
    DrawFocusMark(painter, rect());
}

void DrawFocusMark(QPainter& painter, const QRect& rect) {
    // A gold band with a deep indigo edge: the colours of the program's banner.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // The inset is half the 5-pixel pen, so the stroke stays inside the widget; the 3-pixel stroke
    // drawn over it leaves a 1-pixel edge on each side.
    const QRectF r = QRectF(rect).adjusted(2.5, 2.5, -2.5, -2.5);
    painter.setPen(QPen(QColor(0x2C, 0x33, 0x8C), 5));
    painter.drawRoundedRect(r, 7, 7);
    painter.setPen(QPen(QColor(0xF6, 0xBA, 0x3E), 3));
    painter.drawRoundedRect(r, 7, 7);
    painter.restore();
}

PictureButton* MakePictureButton(QWidget* parent, const char* name, const QImage& picture, int left, int top) {
    auto* button = new PictureButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setPixmap(QPixmap::fromImage(picture));
    // A picture drawn at a device pixel ratio above 1 holds more pixels than it covers.
    button->setGeometry(QRect(QPoint(left, top), picture.deviceIndependentSize().toSize()));
    return button;
}

QLabel* PlacePicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(picture);
    label->setGeometry(QRect(QPoint(left, top), picture.deviceIndependentSize().toSize()));
    return label;
}

bool PressReturnButton(QWidget* window) {
    // The search goes through all descendants; the window() test skips a button of that name
    // inside a child window, and the first visible match is pressed.
    for (PictureButton* button : window->findChildren<PictureButton*>(QStringLiteral("ReturnButton"))) {
        if (button->window() == window && button->isVisible()) {
            button->Click();
            return true;
        }
    }
    return false;
}

namespace {

class EscapeToReturn : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Every other event passes on; Escape is swallowed only when a button was pressed, so
        // without a visible ReturnButton the dialog handles Escape as usual.
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        return key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier &&
               PressReturnButton(static_cast<QWidget*>(watched));
    }
};

}  // namespace

// The filter is a child of the dialog, so it is deleted along with it.
void EscapePressesReturnButton(QWidget* dialog) { dialog->installEventFilter(new EscapeToReturn(dialog)); }

void SetTabChain(std::initializer_list<QWidget*> widgets) {
    QWidget* previous = nullptr;
    for (QWidget* w : widgets) {
        // Each widget is linked after the one before; a list of fewer than two changes nothing.
        if (previous) QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

}  // namespace digitrove
