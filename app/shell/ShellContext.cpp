#include "ShellContext.h"

#include <QElapsedTimer>
#include <QTimer>

#include "SoundPlayer.h"

namespace digitrove {

QString AppTitle() { return QStringLiteral("Digitrove！Ver.1.43"); }

qint64 MonotonicMs() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

ShellContext& Shell() {
    static ShellContext context;
    return context;
}

void PlaySoundAsync(int id) {
    if (Shell().sound) Shell().sound->PlayAsync(id);
}

void PlaySoundThen(int id, std::function<void()> done) {
    if (Shell().sound) {
        Shell().sound->PlayThen(id, std::move(done));
    } else {
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done) done();
        });
    }
}

bool PlaySoundLoop(int id) { return Shell().sound ? Shell().sound->PlayLoop(id) : false; }

}  // namespace digitrove
