/*
 * Converts between a widget's pixels and twips at its screen's logical DPI (96 when there is no
 * widget or screen), and fits a window so its inner area reaches a design size. FitFormToScreen
 * works only through WindowFrame: it divides the outer twips by the ratio of current to design
 * inner pixels, grows a twip at a time until the inner size is reached, and returns new over old
 * outer size as the scale factors.
 */
#include "ScreenFitting.h"

#include <QScreen>
#include <QWidget>
#include <cmath>

#include "DigitRanking.h"

namespace digitrove {
namespace {

int RoundTwips(double value) { return RoundHalfEven(value); }

double LogicalDpiX(const QWidget* w) {
    const QScreen* screen = w ? w->screen() : nullptr;
    return screen ? screen->logicalDotsPerInchX() : 96.0;
}

double LogicalDpiY(const QWidget* w) {
    const QScreen* screen = w ? w->screen() : nullptr;
    return screen ? screen->logicalDotsPerInchY() : 96.0;
}

}  // namespace

double WidgetFrame::TwipsPerPixelX(const QWidget* widget) { return 1440.0 / LogicalDpiX(widget); }
double WidgetFrame::TwipsPerPixelY(const QWidget* widget) { return 1440.0 / LogicalDpiY(widget); }

int WidgetFrame::OuterWidthTwips() const {
    if (!widget_) return 0;
    return RoundTwips(widget_->width() * TwipsPerPixelX(widget_));
}

int WidgetFrame::OuterHeightTwips() const {
    if (!widget_) return 0;
    return RoundTwips(widget_->height() * TwipsPerPixelY(widget_));
}

void WidgetFrame::SetOuterSizeTwips(int width, int height) {
    if (!widget_) return;
    // Twips back to pixels, rounding halves to even: at 96 dpi (15 twips a pixel) 6000 twips give
    // 400 pixels; the max below keeps a zero or negative request at one pixel.
    const int innerWidth = RoundHalfEven(width / TwipsPerPixelX(widget_));
    const int innerHeight = RoundHalfEven(height / TwipsPerPixelY(widget_));
    const QSize size(std::max(1, innerWidth), std::max(1, innerHeight));
    // A window of fixed size (no border to drag) stays fixed at its new size.
    if (widget_->minimumSize() == widget_->maximumSize()) {
        widget_->setFixedSize(size);
    } else {
        widget_->resize(size);
    }
}

int WidgetFrame::InnerWidthPixels() const { return widget_ ? widget_->width() : 0; }
int WidgetFrame::InnerHeightPixels() const { return widget_ ? widget_->height() : 0; }

void FitFormToScreen(WindowFrame& window, int designHeight, int designWidth, double& scaleY,
                     double& scaleX) {
    const int h0 = window.OuterHeightTwips();
    const int w0 = window.OuterWidthTwips();
    const double sy = static_cast<double>(window.InnerHeightPixels()) / designHeight;
    const double sx = static_cast<double>(window.InnerWidthPixels()) / designWidth;
    // Example at 96 dpi: design height 600, inner 480 pixels, h0 = 7200 twips; sy = 0.8, height =
    // 9000 twips, which is 600 pixels.
    int height = RoundTwips(h0 / sy);
    int width = RoundTwips(w0 / sx);
    window.SetOuterSizeTwips(width, height);
    // Whole twips may fall a pixel short: grow a twip at a time. A window that
    // cannot grow any further ends the loop.
    for (int guard = 0; window.InnerHeightPixels() < designHeight && guard < 100000; ++guard) {
        window.SetOuterSizeTwips(width, ++height);
    }
    for (int guard = 0; window.InnerWidthPixels() < designWidth && guard < 100000; ++guard) {
        window.SetOuterSizeTwips(++width, height);
    }
    // Measured after the growth loops, so the added twips count: in the example 9000 / 7200 gives
    // 1.25.
    scaleY = static_cast<double>(window.OuterHeightTwips()) / h0;
    scaleX = static_cast<double>(window.OuterWidthTwips()) / w0;
}

void FitFormToScreen(QWidget* window, int designHeight, int designWidth, double& scaleY, double& scaleX) {
    WidgetFrame frame(window);
    FitFormToScreen(frame, designHeight, designWidth, scaleY, scaleX);
}

int ScalePixels(int value, double scale) { return RoundHalfEven(value * scale); }

int PointPixels(double points) { return RoundHalfEven(points * 96.0 / 72.0); }

}  // namespace digitrove
