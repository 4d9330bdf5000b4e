#pragma once

#include <QPointer>
#include <QWidget>

namespace digitrove {

// What fitting and the curtain animation need of a window: its outer size in
// twips (1/1440 inch, frame included) and its inner (client) size in pixels.
class WindowFrame {
public:
    virtual ~WindowFrame() = default;
    virtual int OuterWidthTwips() const = 0;
    virtual int OuterHeightTwips() const = 0;
    // Asked sizes below the window's minimum become the minimum.
    virtual void SetOuterSizeTwips(int width, int height) = 0;
    virtual int InnerWidthPixels() const = 0;
    virtual int InnerHeightPixels() const = 0;
    // True once the window no longer exists.
    virtual bool Gone() const { return false; }
};

// A top-level widget as a WindowFrame. A widget whose size is fixed (minimum
// equal to maximum) stays fixed: each new size becomes its fixed size. The window system draws its title bar
// and border outside the client area and does not tell their size reliably
// before a window is shown, so the frame counts as nothing: the outer size is
// the client size, and the smallest height is one pixel of client area.
class WidgetFrame : public WindowFrame {
public:
    explicit WidgetFrame(QWidget* widget) : widget_(widget) {}
    int OuterWidthTwips() const override;
    int OuterHeightTwips() const override;
    void SetOuterSizeTwips(int width, int height) override;
    int InnerWidthPixels() const override;
    int InnerHeightPixels() const override;
    bool Gone() const override { return widget_.isNull(); }

    // Twips per pixel at the screen's logical resolution (15 at 96 dpi).
    static double TwipsPerPixelX(const QWidget* widget);
    static double TwipsPerPixelY(const QWidget* widget);

private:
    QPointer<QWidget> widget_;  // the window may be destroyed while a curtain runs
};

// Makes the inner area of `window` at least the design size, changing the
// outer size in twips, and returns the factors new outer / old outer size.
void FitFormToScreen(WindowFrame& window, int designHeight, int designWidth, double& scaleY,
                     double& scaleX);
void FitFormToScreen(QWidget* window, int designHeight, int designWidth, double& scaleY, double& scaleX);

// A value scaled and rounded to whole pixels, halves to even.
int ScalePixels(int value, double scale);

// The pixel size of a font of `points` on the screens' 96-dpi layout
// (points × 4/3, to the nearest pixel): 18 points are 24 pixels.
int PointPixels(double points);

}  // namespace digitrove
