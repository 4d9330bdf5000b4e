#pragma once

#include <QWidget>

#include "MainForm.h"

class QTimer;

namespace digitrove {

// The splash window: shown first; its one timer tick loads the menu behind it,
// shows the menu, offers a download when a past draw lacks its result, and
// then the splash goes.
class Init : public QWidget {
    Q_OBJECT
public:
    explicit Init(QWidget* parent = nullptr);

    // Centres and fits the splash, shows it and starts the timer.
    void Start();

    QTimer* Timer1;

signals:
    // The start-up has run to its end; the menu is idle.
    void finished();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Timer1_Timer();
    // Offers the download when a past draw lacks its result (the import when
    // no server is configured), then ends the start-up.
    void OfferDownload();
    QPixmap background_;
};

// The question of the start-up when a past draw lacks its result.
QString DownloadQuestion();
// ... when, besides, no download server is configured.
QString ImportQuestion();

}  // namespace digitrove
