#include "ShellContext.h"

#include <QElapsedTimer>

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

void PlaySoundSync(int id) {
    if (Shell().sound) Shell().sound->PlaySync(id);
}

bool PlaySoundLoop(int id) { return Shell().sound ? Shell().sound->PlayLoop(id) : false; }

}  // namespace digitrove
