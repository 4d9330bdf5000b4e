#include "ResultPrint.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "DigitRanking.h"
#include "Dialogs.h"
#include "PictureButton.h"
#include "PrintOutlet.h"
#include "PrintPage.h"
#include "ResultPrintDialog.h"
#include "ResultPrintout.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "art/Artwork.h"

namespace digitrove {
namespace {

constexpr int kDesignWidth = 222;
constexpr int kDesignHeight = 127;

}  // namespace

ResultPrint::ResultPrint(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ResultPrint"));
    setWindowTitle(AppTitle());
    setModal(true);

    Label1 = new QLabel(QStringLiteral("印刷中"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ReturnButton = new PictureButton(this);
    ReturnButton->setObjectName(QStringLiteral("ReturnButton"));
    ReturnButton->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Cancel)));
    connect(ReturnButton, &PictureButton::clicked, this, &ResultPrint::ReturnButton_Click);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &ResultPrint::Timer1_Timer);

    resize(kDesignWidth, kDesignHeight);
    double scaleY = 1.0;
    double scaleX = 1.0;
    FitFormToScreen(this, kDesignHeight, kDesignWidth, scaleY, scaleX);
    setFixedSize(size());
    // The label and the button keep their places at any scale; a window
    // fitted to a scale other than 1 gets the smaller font.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(RoundHalfEven((scaleY != 1.0 ? 14 : 18) * 96.0 / 72.0));
    Label1->setFont(font);
    Label1->setGeometry(76, 8, 97, 33);
    ReturnButton->setGeometry(56, 48, 116, 69);
    CentreOver(this, parent);
}

ResultPrint::~ResultPrint() = default;

void ResultPrint::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!printing_ && !stopped_) Timer1->start();
}

void ResultPrint::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QDialog::paintEvent(event);
}

void ResultPrint::Timer1_Timer() {
    Timer1->stop();
    if (printing_ || stopped_) return;
    printing_ = true;
    try {
        surface_ = OpenPrintSurface(this);
        if (surface_) {
            PrintPage page(*surface_);
            page.yield = [this] {
                QCoreApplication::processEvents();
                if (stopped_) throw PrintStopped{};
            };
            if (IsNumbers3(Shell().gameKind)) {
                PrintResults3(page, Shell().tables, stNo, edNo, recNum);
            } else {
                PrintResults4(page, Shell().tables, stNo, edNo, recNum);
            }
            outcome_ = PrintOutcome::Printed;
        } else {
            outcome_ = PrintOutcome::Failed;  // no printer, and no PDF file instead
        }
    } catch (const PrintStopped&) {
        outcome_ = PrintOutcome::Stopped;
    } catch (const PrintError& error) {
        Report(error.Description());
    } catch (const std::exception& error) {
        Report(QString::fromLocal8Bit(error.what()));
    }
    surface_.reset();
    printing_ = false;
    if (!stopped_) QDialog::done(QDialog::Accepted);
}

void ResultPrint::Report(const QString& description) {
    outcome_ = PrintOutcome::Failed;
    // The rest of the document is abandoned before the box appears, so that
    // nothing of a failed printout goes out as if it were complete.
    if (surface_) {
        try {
            surface_->AbortDoc();
        } catch (...) {
        }
    }
    if (Shell().dialogs) Shell().dialogs->Warn(this, description);
}

void ResultPrint::ReturnButton_Click() {
    if (stopped_) return;
    stopped_ = true;
    Timer1->stop();
    if (surface_) {
        try {
            surface_->EndDoc();
        } catch (...) {
        }
        try {
            surface_->AbortDoc();
        } catch (...) {
        }
    }
    if (!printing_) outcome_ = PrintOutcome::Stopped;
    QDialog::done(QDialog::Rejected);
}

void ResultPrint::reject() { ReturnButton_Click(); }

PrintOutcome RunResultsPrint(QWidget* parent) {
    auto dialog = std::make_unique<ResultPrintDialog>(parent);
    dialog->recNum = Shell().tables.TousenCount;
    dialog->exec();
    if (RangeBoxValue(dialog->Tag()) != 0) return PrintOutcome::Cancelled;
    ResultPrint window(parent);
    window.recNum = dialog->recNum;
    window.stNo = dialog->stNo;
    window.edNo = dialog->edNo;
    dialog.reset();
    window.exec();
    return window.Outcome();
}

}  // namespace digitrove
