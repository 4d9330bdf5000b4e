#pragma once

#include <QList>
#include <QObject>
#include <QPixmap>
#include <array>

class QTimer;

namespace digitrove {

// The never-shown picture store: the curtain animation's timers and the
// pictures several screens share.
class Bitmap : public QObject {
    Q_OBJECT
public:
    explicit Bitmap(QObject* parent = nullptr);

    QTimer* OpenTimer;
    QTimer* CloseTimer;

    QList<QPixmap> ImageListResult;          // picture k + 1 (index k) shows digit k
    std::array<QList<QPixmap>, 4> ImageListR;  // reel r, picture k (index k - 1) is frame k
    QList<QPixmap> ImageListHuman;           // the prediction figure's twelve frames
    QList<QPixmap> ImageListTitle;           // the six graph-page titles
    QList<QPixmap> ImageListKaisu;           // the six range pictures
    QPixmap numbers3Logo;
    QPixmap numbers4Logo;
    QPixmap switch1;  // game switch at NUMBERS4
    QPixmap switch2;  // game switch at NUMBERS3

    // Draws every picture again when the highest device pixel ratio of the
    // screens is no longer the one they were drawn at (a screen added, removed
    // or rescaled). True when it drew.
    bool RedrawForScreens();
    double PixelRatio() const { return ratio_; }

    // The logo and switch of a game.
    const QPixmap& Logo(int game) const { return game == 3 ? numbers3Logo : numbers4Logo; }
    const QPixmap& Switch(int game) const { return game == 3 ? switch2 : switch1; }

private:
    void Draw();
    double ratio_ = 0.0;
};

}  // namespace digitrove
