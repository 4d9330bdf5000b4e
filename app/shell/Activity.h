#pragma once

#include <QObject>

namespace digitrove {

// Shows, curtains, downloads and printouts that proceed on timers and signals
// hold a token while they run. Whoever drives the program from outside its
// event loop (the screenshot renderer, tests) waits until none is held.
class BusyToken {
public:
    BusyToken();
    ~BusyToken();
    BusyToken(const BusyToken&) = delete;
    BusyToken& operator=(const BusyToken&) = delete;
};

// How many tokens are held now.
int BusyCount();

// Emits `idle` each time the last token goes.
class ActivityMonitor : public QObject {
    Q_OBJECT
public:
    static ActivityMonitor* Instance();
signals:
    void idle();
};

// Runs the event loop until no token is held and no window animates, or
// `timeoutMs` has passed; true when idle. Only for drivers at the top of the
// program (the screenshot renderer) and for tests, never inside a handler.
// A call made while another one waits returns at once.
bool RunUntilIdle(int timeoutMs = 60000);

}  // namespace digitrove
