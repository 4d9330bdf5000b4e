#include "MainScreen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPointer>

#include "Bitmap.h"
#include "MainForm.h"
#include "PictureButton.h"
#include "SampleBadge.h"
#include "ScreenFitting.h"
#include "ShellContext.h"
#include "WindowAnimator.h"
#include "art/Artwork.h"

namespace digitrove {

MainScreen::MainScreen(QWidget* parent) : QWidget(parent, kMainWindowFlags) {
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(640, 458);  // fixed single border: fitting and the curtain set the size
    background_ = QPixmap::fromImage(art::ScreenBackground());
    sampleBadge_ = new SampleBadge(this);
}

void MainScreen::RefreshSampleBadge() { sampleBadge_->Refresh(); }

void MainScreen::Open() {
    if (MainForm* menu = Shell().mainForm) {
        move(menu->pos());
        setWindowTitle(menu->windowTitle());
    } else {
        setWindowTitle(AppTitle());
    }
    setFixedSize(640, 458);
    FitFormToScreen(this, 458, 640, Shell().ScaleY, Shell().ScaleX);
    Layout();
    // In the title band, between the screen's title and the game switch.
    sampleBadge_->move(322, 30);
    sampleBadge_->Refresh();
    const QPointer<MainScreen> self(this);
    OpenFormAnimated(this, [self] {
        if (!self) return;
        self->unsetCursor();
        emit self->opened();
    });
}

void MainScreen::ShowMenuHere() {
    if (Shell().ending) return;
    if (MainForm* menu = Shell().mainForm) {
        menu->move(pos());
        menu->show();
    }
}

void MainScreen::ReturnToMenu() {
    if (returning_) return;
    returning_ = true;
    setCursor(Qt::WaitCursor);
    PlaySoundAsync(13);
    SetTopmost(this);
    ShowMenuHere();
    raise();
    Closing();
    const QPointer<MainScreen> self(this);
    CloseFormAnimated(this, [self] {
        if (!self) return;
        emit self->returned();
        self->close();
    });
}

void MainScreen::closeEvent(QCloseEvent* event) {
    // The curtain still draws this window: a close waits until it has ended
    // (on the way back to the menu the window closes then anyway).
    if (IsAnimating()) {
        if (!returning_) HoldCloseWhileAnimating(this);
        event->ignore();
        return;
    }
    // Closed by the window's own button: the menu comes back all the same.
    if (!returning_) {
        returning_ = true;
        Closing();
        ShowMenuHere();
        emit returned();
    }
    event->accept();
}

void MainScreen::ShowGamePictures(QLabel* gameSwitch, QLabel* logo) {
    const GameKind kind = Shell().gameKind;
    const QPixmap& sw = Shell().bitmap->Switch(kind);
    gameSwitch->setPixmap(sw);
    gameSwitch->setGeometry(QRect(QPoint(432, 8), sw.deviceIndependentSize().toSize()));
    const QPixmap& lg = Shell().bitmap->Logo(kind);
    logo->setPixmap(lg);
    logo->setGeometry(QRect(QPoint(472, 18), lg.deviceIndependentSize().toSize()));
    const bool three = kind == kNumbers3;
    gameSwitch->setAccessibleName(QStringLiteral("ゲーム切り替え"));
    gameSwitch->setAccessibleDescription(three ? QStringLiteral("NUMBERS3を表示中。押すとNUMBERS4に切り替えます")
                                               : QStringLiteral("NUMBERS4を表示中。押すとNUMBERS3に切り替えます"));
    logo->setAccessibleName(three ? QStringLiteral("NUMBERS3") : QStringLiteral("NUMBERS4"));
}

void MainScreen::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && PressReturnButton(this)) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MainScreen::paintEvent(QPaintEvent*) {
    // Drawn again when the screens' pixel ratio has changed since.
    if (background_.devicePixelRatio() != art::PixelRatio()) background_ = QPixmap::fromImage(art::ScreenBackground());
    QPainter painter(this);
    painter.drawPixmap(0, 0, background_);
}

}  // namespace digitrove
