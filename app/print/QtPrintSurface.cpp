#include "QtPrintSurface.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QTransform>
#include <algorithm>

#include "DigitRanking.h"

namespace digitrove {
namespace {

constexpr double kTwipsPerInch = 1440.0;
constexpr int kPdfResolution = 600;
// A dashed rule: dashes and gaps in twips, whatever the line width.
constexpr double kDashTwips = 45.0;
constexpr double kGapTwips = 25.0;

}  // namespace

QFont PrintFont(const QString& name, double points) {
    QFont font(name);
    font.setPixelSize(std::max(1, static_cast<int>(RoundHalfEven(points * 20.0))));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

TextExtent MeasurePrintText(const QString& fontName, double points, const QString& text) {
    const QFontMetricsF metrics(PrintFont(fontName, points));
    return {metrics.horizontalAdvance(text), metrics.height()};
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForDefaultPrinter() {
    std::unique_ptr<QtPrintSurface> surface(new QtPrintSurface);
    surface->printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    surface->printer_->setPrinterName(QPrinterInfo::defaultPrinter().printerName());
    surface->printer_->setOutputFormat(QPrinter::NativeFormat);
    surface->printer_->setFullPage(false);  // (0, 0) of the device is the printable area's corner
    surface->printer_->setDocName(QStringLiteral("Digitrove"));
    surface->device_ = surface->printer_.get();
    surface->PaperChanged();
    return surface;
}

std::unique_ptr<QtPrintSurface> QtPrintSurface::ForPdf(const QString& path) {
    std::unique_ptr<QtPrintSurface> surface(new QtPrintSurface);
    surface->pdfPath_ = path;
    // The PDF goes to a temporary file that takes the file's place only once
    // the document is complete: an earlier printout of that name stays whole
    // until then, and an abandoned one leaves no trace.
    surface->pdfFile_ = std::make_unique<QSaveFile>(path);
    surface->pdfFile_->open(QIODevice::WriteOnly);
    surface->pdf_ = std::make_unique<QPdfWriter>(surface->pdfFile_.get());
    surface->pdf_->setResolution(kPdfResolution);
    surface->pdf_->setCreator(QStringLiteral("Digitrove"));
    surface->pdf_->setTitle(QStringLiteral("Digitrove"));
    surface->device_ = surface->pdf_.get();
    surface->PaperChanged();
    return surface;
}

QtPrintSurface::~QtPrintSurface() {
    // A document still open here was neither ended nor abandoned: nothing of
    // it may look like a finished printout.
    if (painter_.isActive()) {
        try {
            AbortDoc();
        } catch (...) {
        }
    }
}

int QtPrintSurface::DeviceResolution() const { return pdf_ ? pdf_->resolution() : printer_->resolution(); }

QString QtPrintSurface::DeviceName() const {
    return pdf_ ? QFileInfo(pdfPath_).absoluteFilePath() : printer_->printerName();
}

void QtPrintSurface::PaperChanged() {
    // Every printout asks for A4 portrait, so the layout is set before the
    // document opens; an open document keeps it for all its pages.
    if (!device_ || painter_.isActive()) return;
    device_->setPageSize(QPageSize(QPageSize::A4));
    device_->setPageOrientation(QPageLayout::Portrait);
    if (pdf_) device_->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

bool QtPrintSurface::Begin() {
    if (closed_) return false;
    if (painter_.isActive()) return true;
    if (printer_ && !printer_->isValid()) {
        throw PrintError(QStringLiteral("プリンター「%1」が見つかりません。").arg(DeviceName()));
    }
    if ((pdfFile_ && !pdfFile_->isOpen()) || !painter_.begin(device_)) {
        closed_ = true;
        throw PrintError(pdf_ ? QStringLiteral("PDFファイル「%1」に書き込めません。").arg(DeviceName())
                              : QStringLiteral("プリンター「%1」で印刷を始められません。").arg(DeviceName()));
    }
    pages_ = 1;
    painter_.setRenderHint(QPainter::Antialiasing, true);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
    return true;
}

void QtPrintSurface::ApplyTransform() {
    // Logical twips from the origin to device pixels from the printable area's corner.
    const double sx = painter_.device()->logicalDpiX() / kTwipsPerInch;
    const double sy = painter_.device()->logicalDpiY() / kTwipsPerInch;
    QTransform transform;
    transform.scale(sx, sy);
    transform.translate(-OriginLeft(), -OriginTop());
    painter_.setTransform(transform);
}

void QtPrintSurface::DrawText(double x, double y, const QString& text) {
    if (!Begin() || text.isEmpty()) return;
    ApplyTransform();
    const QFont font = PrintFont(FontName(), FontSize());
    painter_.setFont(font);
    painter_.setPen(QPen(Qt::black));
    const QFontMetricsF metrics(font);
    painter_.drawText(QPointF(x, y + metrics.ascent()), text);
}

void QtPrintSurface::DrawLine(double x1, double y1, double x2, double y2) {
    if (!Begin()) return;
    ApplyTransform();
    const double width = std::max(1, LineWidth()) * kTwipsPerInch / DeviceResolution();
    QPen pen(Qt::black);
    pen.setWidthF(width);
    if (CurrentLineStyle() == LineStyle::Dashed) {
        pen.setCapStyle(Qt::FlatCap);
        pen.setDashPattern({kDashTwips / width, kGapTwips / width});
    } else {
        pen.setCapStyle(Qt::SquareCap);
        pen.setStyle(Qt::SolidLine);
    }
    painter_.setPen(pen);
    painter_.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

void QtPrintSurface::DrawPicture(const QImage& picture, double x, double y, double width, double height) {
    if (!Begin()) return;
    ApplyTransform();
    painter_.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter_.drawImage(QRectF(x, y, width, height), picture);
}

TextExtent QtPrintSurface::MeasureText(const QString& text) const {
    return MeasurePrintText(FontName(), FontSize(), text);
}

void QtPrintSurface::NewPage() {
    if (!Begin()) return;
    if (!device_->newPage() || (printer_ && printer_->printerState() == QPrinter::Error)) {
        throw PrintError(QStringLiteral("「%1」で新しいページを始められません。").arg(DeviceName()));
    }
    ++pages_;
}

void QtPrintSurface::EndDoc() {
    if (!painter_.isActive()) {
        closed_ = true;
        return;
    }
    closed_ = true;
    const bool ended = painter_.end();
    if (printer_ && (!ended || printer_->printerState() == QPrinter::Error)) {
        throw PrintError(QStringLiteral("プリンター「%1」への印刷を終えられませんでした。").arg(DeviceName()));
    }
    if (pdf_) {
        if (!ended || pdfFile_->size() == 0 || !pdfFile_->commit()) {
            throw PrintError(QStringLiteral("PDFファイル「%1」を書き終えられませんでした。").arg(DeviceName()));
        }
    }
}

void QtPrintSurface::AbortDoc() {
    closed_ = true;
    if (!painter_.isActive()) return;
    if (printer_) printer_->abort();
    painter_.end();
    // A PDF left half-written would read as a finished printout.
    if (pdfFile_) pdfFile_->cancelWriting();
}

}  // namespace digitrove
