/*
 * Holds the pictures several screens share, drawn at the highest device pixel ratio of the
 * screens. Every screen's DPI signals, and screens being added or removed, lead to
 * RedrawForScreens, which redraws only when that ratio has changed.
 */
#include "Bitmap.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "art/Artwork.h"

namespace digitrove {

// The two timers only get names and 100 ms intervals here; they are not started.
Bitmap::Bitmap(QObject* parent) : QObject(parent), OpenTimer(new QTimer(this)), CloseTimer(new QTimer(this)) {
    setObjectName(QStringLiteral("Bitmap"));
    OpenTimer->setObjectName(QStringLiteral("OpenTimer"));
    CloseTimer->setObjectName(QStringLiteral("CloseTimer"));
    OpenTimer->setInterval(100);
    CloseTimer->setInterval(100);
    // The pictures are drawn in the constructor, so they exist before any screen reads them.
    Draw();
    // Pictures follow the screens: drawn at the highest ratio any of them has.
    auto watch = [this](QScreen* screen) {
        connect(screen, &QScreen::logicalDotsPerInchChanged, this, &Bitmap::RedrawForScreens);
        connect(screen, &QScreen::physicalDotsPerInchChanged, this, &Bitmap::RedrawForScreens);
    };
    for (QScreen* screen : QGuiApplication::screens()) watch(screen);
    // A new screen is watched first and then checked, since it may raise the highest ratio.
    connect(qGuiApp, &QGuiApplication::screenAdded, this, [this, watch](QScreen* screen) {
        watch(screen);
        RedrawForScreens();
    });
    connect(qGuiApp, &QGuiApplication::screenRemoved, this, &Bitmap::RedrawForScreens);
}

bool Bitmap::RedrawForScreens() {
    // Comparing with the stored ratio skips the redraw when a change leaves the highest ratio as
    // it was.
    if (art::PixelRatio() == ratio_) return false;
    Draw();
    return true;
}

void Bitmap::Draw() {
    ratio_ = art::PixelRatio();
    // The lists are emptied first because Draw runs again on each ratio change; appending alone
    // would double them.
    ImageListResult.clear();
    for (auto& reel : ImageListR) reel.clear();
    ImageListHuman.clear();
    ImageListTitle.clear();
    ImageListKaisu.clear();
    for (int d = 0; d <= 9; ++d) ImageListResult.append(QPixmap::fromImage(art::ResultDigit(d)));
    for (int r = 0; r < 4; ++r) {
        // Frames 1 to 10 of reel r land at indices 0 to 9.
        for (int k = 1; k <= 10; ++k) ImageListR[static_cast<std::size_t>(r)].append(QPixmap::fromImage(art::ReelFrame(r, k)));
    }
    for (int k = 0; k < 12; ++k) ImageListHuman.append(QPixmap::fromImage(art::HumanFrame(k)));
    for (int k = 0; k < 6; ++k) {
        ImageListTitle.append(QPixmap::fromImage(art::GraphTitle(k)));
        ImageListKaisu.append(QPixmap::fromImage(art::RangePicture(k)));
    }
    numbers3Logo = QPixmap::fromImage(art::Numbers3Logo());
    numbers4Logo = QPixmap::fromImage(art::Numbers4Logo());
    switch1 = QPixmap::fromImage(art::Switch1());
    switch2 = QPixmap::fromImage(art::Switch2());
}

}  // namespace digitrove
