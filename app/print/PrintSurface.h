#pragma once

#include <QImage>
#include <QString>
#include <exception>
#include <string>
#include <utility>

namespace digitrove {

// A printer failure: no printer, a refused setting, a spooler or file error.
// Raised out of whichever drawing call touched the printer; the printout that
// called it reports the description.
class PrintError : public std::exception {
public:
    explicit PrintError(QString description)
        : description_(std::move(description)), what_(description_.toStdString()) {}
    const QString& Description() const { return description_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    QString description_;
    std::string what_;
};

// Raised by a printout's yield once its user has stopped it; unwinds the page
// loop without drawing anything more.
struct PrintStopped {};

enum class LineStyle { Solid, Dashed };

struct TextExtent {
    double width = 0;
    double height = 0;
};

// What the page helpers draw on: a printer document with a logical coordinate
// system in twips (1/1440 inch), a movable origin, a current font and position,
// and lines of a width in device pixels. It keeps the printer's own state (font,
// position, line width and style, origin); the drawing itself is left to the
// device behind it.
class PrintSurface {
public:
    virtual ~PrintSurface() = default;

    // Paper A4 (210 × 297 mm), portrait.
    void SetPaperA4Portrait() {
        paperA4Portrait_ = true;
        PaperChanged();
    }
    bool PaperA4Portrait() const { return paperA4Portrait_; }

    // The coordinates the top-left corner of the printable area gets: with
    // (-850, -850) the point (0, 0) lies 850 twips right of and below it.
    void SetOrigin(int left, int top) {
        originLeft_ = left;
        originTop_ = top;
    }
    int OriginLeft() const { return originLeft_; }
    int OriginTop() const { return originTop_; }

    void SetFontName(const QString& name) { fontName_ = name; }
    const QString& FontName() const { return fontName_; }
    void SetFontSize(double points) { fontSize_ = points; }
    double FontSize() const { return fontSize_; }

    // The current position, where Print places the top-left corner of the line box.
    void MoveTo(double x, double y) {
        currentX_ = x;
        currentY_ = y;
    }
    double CurrentX() const { return currentX_; }
    double CurrentY() const { return currentY_; }

    // Prints the text at the current position in the current font and moves
    // the position to the text's end.
    void Print(const QString& text) {
        DrawText(currentX_, currentY_, text);
        currentX_ += Measure(text).width;
    }

    // Width and line height of the text in the current font, in twips.
    TextExtent Measure(const QString& text) const { return MeasureText(text); }

    void SetLineWidth(int devicePixels) { lineWidth_ = devicePixels; }
    int LineWidth() const { return lineWidth_; }
    void SetLineStyle(LineStyle style) { lineStyle_ = style; }
    LineStyle CurrentLineStyle() const { return lineStyle_; }

    // A straight line in the current width and style.
    void Line(double x1, double y1, double x2, double y2) { DrawLine(x1, y1, x2, y2); }

    // A picture stretched into the box (x, y, width, height), in twips.
    void PaintPicture(const QImage& picture, double x, double y, double width, double height) {
        DrawPicture(picture, x, y, width, height);
    }

    // Ends the page and starts the next one.
    virtual void NewPage() = 0;
    // Ends the document: the pages go to their output. Nothing happens when
    // no document is open.
    virtual void EndDoc() = 0;
    // Abandons the open document, if any: nothing of it is output.
    virtual void AbortDoc() = 0;

protected:
    virtual void DrawText(double x, double y, const QString& text) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2) = 0;
    virtual TextExtent MeasureText(const QString& text) const = 0;
    virtual void DrawPicture(const QImage& picture, double x, double y, double width, double height) = 0;
    virtual void PaperChanged() {}

private:
    bool paperA4Portrait_ = false;
    int originLeft_ = 0;
    int originTop_ = 0;
    QString fontName_;
    double fontSize_ = 10;
    double currentX_ = 0;
    double currentY_ = 0;
    int lineWidth_ = 1;
    LineStyle lineStyle_ = LineStyle::Solid;
};

}  // namespace digitrove
