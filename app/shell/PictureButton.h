#pragma once

#include <QLabel>
#include <initializer_list>

namespace digitrove {

// A picture that reacts to clicks, or (without a picture) a transparent click area.
// Tab reaches it and then shows a focus mark (FocusMarkShown); Enter and Space
// press it as a click does. Screen readers see a button with the name and description given.
class PictureButton : public QLabel {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // The click path shared by the mouse, the keys and assistive tools:
    // nothing while the button is hidden or disabled.
    void Click();

    // What a screen reader says for the button.
    void Describe(const QString& name, const QString& description = {});

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool markShown_ = false;
};

// A clickable picture at a place, sized to the picture.
PictureButton* MakePictureButton(QWidget* parent, const char* name, const QImage& picture, int left, int top);

// A label showing a picture at a place, sized to the picture.
QLabel* PlacePicture(QWidget* parent, const QString& name, const QPixmap& picture, int left, int top);

// Escape on a window with a return button: its visible "ReturnButton" is
// pressed as a click presses it. False when there is none to press.
bool PressReturnButton(QWidget* window);

// Makes Escape on a dialog press its return button (see PressReturnButton)
// instead of closing it without the button's click and checks.
void EscapePressesReturnButton(QWidget* dialog);

// The Tab order of a window's controls, in the order given.
void SetTabChain(std::initializer_list<QWidget*> widgets);

// Draws the program's focus mark inside `rect` of a widget.
void DrawFocusMark(QPainter& painter, const QRect& rect);

// Whether a control that gains or loses the focus for `reason` shows the
// focus mark, given whether it showed it before: as keyboard cues go, the mark
// shows once the keyboard is used (Tab, Shift+Tab, a key on the control), not
// for a mouse click or the focus a window gives its first control when it
// opens, and it stays while the window is away and back.
bool FocusMarkShown(bool shownBefore, Qt::FocusReason reason, bool gained);

}  // namespace digitrove
