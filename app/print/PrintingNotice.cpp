/*
 * Runs a printout behind a small modal notice window. Showing the window starts a one-shot 1 ms
 * timer. Its tick opens the print surface, asks the subclass for the document's steps and starts a
 * zero-interval timer that advances one step per tick. The window closes itself with Accepted when
 * the steps finish or fail, and with Rejected when its button or close box stops the printout. The
 * surface, page, steps and busy token are shared state that Release drops, while printing_ and
 * stopped_ keep the first tick, the steps and the stop from running over one another.
 */
#include "PrintingNotice.h"

#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "Dialogs.h"
#include "PictureButton.h"
#include "PrintOutlet.h"
#include "PrintPage.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "art/Artwork.h"

namespace digitrove {

PrintingNotice::PrintingNotice(const QString& name, int designWidth, int designHeight, int buttonTop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(name);
    setWindowTitle(AppTitle());
    setModal(true);

    Label1 = new QLabel(QStringLiteral("印刷中"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ReturnButton = new PictureButton(this);
    ReturnButton->setObjectName(QStringLiteral("ReturnButton"));
    ReturnButton->setPixmap(QPixmap::fromImage(art::ButtonPicture(art::Button::Cancel)));
    connect(ReturnButton, &PictureButton::clicked, this, &PrintingNotice::ReturnButton_Click);
    ReturnButton->Describe(QStringLiteral("中止"), QStringLiteral("印刷を中止します"));
    EscapePressesReturnButton(this);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // The 1 ms one-shot defers the printout to the event loop, after showEvent has returned,
    // rather than starting it inside the show.
    Timer1->setInterval(1);
    connect(Timer1, &QTimer::timeout, this, &PrintingNotice::Timer1_Timer);
    stepTimer_ = new QTimer(this);
    // A zero interval runs each step on its own pass through the event loop, so a click on the
    // stop button is handled between two texts.
    stepTimer_->setInterval(0);
    connect(stepTimer_, &QTimer::timeout, this, &PrintingNotice::Step);

    resize(designWidth, designHeight);
    double scaleY = 1.0;
    double scaleX = 1.0;
    FitFormToScreen(this, designHeight, designWidth, scaleY, scaleX);
    // The size is fixed only after fitting, so the fitted size is the one kept.
    setFixedSize(size());
    // The label and the button keep their places at any scale; a window
    // fitted to a scale other than 1 gets the smaller font.
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(PointPixels(scaleY != 1.0 ? 14 : 18));
    Label1->setFont(font);
    Label1->setGeometry(76, 8, 97, 33);
    ReturnButton->setGeometry(56, buttonTop, 116, 69);
}

PrintingNotice::~PrintingNotice() {
    // Destroyed in the middle: the document is abandoned, nothing of it goes out.
    if (steps_.Active() && surface_) {
        try {
            surface_->AbortDoc();
        } catch (...) {
        }
    }
    // Release runs after any abort, so the steps are dropped before the page and surface they draw
    // on.
    Release();
}

void PrintingNotice::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A second show of a window that is already printing or has been stopped starts nothing, and
    // an existing busy token is kept rather than replaced.
    if (!printing_ && !stopped_) {
        if (!busy_) busy_.emplace();
        Timer1->start();
    }
}

void PrintingNotice::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    QDialog::paintEvent(event);
}

void PrintingNotice::Timer1_Timer() {
    Timer1->stop();
    if (printing_ || stopped_) return;
    // The flag is set before the surface is opened, because opening may ask a question in a nested
    // event loop, and a stray tick or show meanwhile must return early.
    printing_ = true;
    try {
        surface_ = OpenPrintSurface(this);
        if (stopped_) {  // closed while a question was open: nothing is drawn
            Release();
            printing_ = false;
            return;
        }
        if (surface_) {
            page_ = std::make_unique<PrintPage>(*surface_);
            steps_ = PrintDocument(*page_);
            stepTimer_->start();
            return;
        }
        outcome_ = PrintOutcome::Failed;  // no printer, and no PDF file instead
    } catch (const PrintError& error) {
        Report(error.Description());
    } catch (const std::exception& error) {
        Report(QString::fromLocal8Bit(error.what()));
    }
    Release();
    printing_ = false;
    // A stop has already closed the window with Rejected, so only an unstopped failure closes it
    // here.
    if (!stopped_) QDialog::done(QDialog::Accepted);
}

void PrintingNotice::Step() {
    if (stopped_) {
        stepTimer_->stop();
        return;
    }
    try {
        // Next returns true while a step remains; the document is reported Printed only after the
        // last step has run without throwing.
        if (steps_.Next()) return;  // more to draw at the next tick
        outcome_ = PrintOutcome::Printed;
    } catch (const PrintError& error) {
        Report(error.Description());
    } catch (const std::exception& error) {
        Report(QString::fromLocal8Bit(error.what()));
    }
    stepTimer_->stop();
    Release();
    printing_ = false;
    // As in Timer1_Timer, a stop has already called done, so it is not called twice.
    if (!stopped_) QDialog::done(QDialog::Accepted);
}

void PrintingNotice::Release() {
    if (stepTimer_) stepTimer_->stop();
    steps_.Reset();
    page_.reset();
    surface_.reset();
    busy_.reset();
}

void PrintingNotice::Report(const QString& description) {
    // The outcome is set first, so a failed abort or a missing dialog service still leaves Failed.
    outcome_ = PrintOutcome::Failed;
    // The rest of the document is abandoned before the box appears, so that
    // nothing of a failed printout goes out as if it were complete.
    if (surface_) {
        try {
            surface_->AbortDoc();
        } catch (...) {
        }
    }
    // With no dialogs service the failure shows only in Outcome().
    if (Shell().dialogs) Shell().dialogs->Warn(this, description);
}

void PrintingNotice::ReturnButton_Click() {
    // The button, Escape and the close box all arrive here, so a second call is ignored.
    if (stopped_) return;
    stopped_ = true;
    Timer1->stop();
    if (surface_) {
        try {
            // EndDoc sends the pages drawn so far. Errors from it and from the AbortDoc that
            // follows are swallowed, so the stop always reaches done(Rejected).
            surface_->EndDoc();
        } catch (...) {
        }
        try {
            surface_->AbortDoc();
        } catch (...) {
        }
    }
    outcome_ = PrintOutcome::Stopped;
    Release();
    printing_ = false;
    QDialog::done(QDialog::Rejected);
}

// The close box and Escape go through the same stop as the button.
void PrintingNotice::reject() { ReturnButton_Click(); }

}  // namespace digitrove
