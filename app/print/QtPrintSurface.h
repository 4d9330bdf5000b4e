#pragma once

#include <QFont>
#include <QPainter>
#include <QString>
#include <memory>

#include "PrintSurface.h"

class QPagedPaintDevice;
class QPdfWriter;
class QSaveFile;
class QPrinter;

namespace digitrove {

// The font `name` at `points`, sized in twips (one point is 20 twips) so that
// it measures and draws alike on every device.
QFont PrintFont(const QString& name, double points);

// Width and line height (ascent + descent) of `text` in that font, in twips.
TextExtent MeasurePrintText(const QString& fontName, double points, const QString& text);

// A printer document drawn with QPainter on the system's default printer or
// into a PDF file. Paper A4 portrait; the document starts with the first text
// or line and every failure of the device raises PrintError. Once the document
// has been ended or abandoned, further drawing is ignored.
class QtPrintSurface : public PrintSurface {
public:
    // The system's default printer; no dialog is shown.
    static std::unique_ptr<QtPrintSurface> ForDefaultPrinter();
    // A PDF file at `path`, without margins, at 600 device pixels per inch. A
    // file already at `path` is replaced only when the document ends whole.
    static std::unique_ptr<QtPrintSurface> ForPdf(const QString& path);

    ~QtPrintSurface() override;

    void NewPage() override;
    void EndDoc() override;
    void AbortDoc() override;

    // Pages begun so far (0 before the document starts).
    int PageCount() const { return pages_; }
    // Device pixels per inch, by which line widths are measured.
    int DeviceResolution() const;

protected:
    void DrawText(double x, double y, const QString& text) override;
    void DrawLine(double x1, double y1, double x2, double y2) override;
    TextExtent MeasureText(const QString& text) const override;
    void DrawPicture(const QImage& picture, double x, double y, double width, double height) override;
    void PaperChanged() override;

private:
    QtPrintSurface() = default;
    // Starts the document on first use; false once it has been closed.
    bool Begin();
    void ApplyTransform();
    QString DeviceName() const;

    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<QSaveFile> pdfFile_;  // declared first: the writer goes before its file
    std::unique_ptr<QPdfWriter> pdf_;
    QPagedPaintDevice* device_ = nullptr;
    QString pdfPath_;
    QPainter painter_;
    bool closed_ = false;
    int pages_ = 0;
};

}  // namespace digitrove
