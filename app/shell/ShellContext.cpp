/*
 * Holds the process-wide shell context and the sound helpers, which check the user's sound setting
 * before the player. Shell() returns a static created on first use. With sounds off nothing plays,
 * yet a clip waited for still delays its callback by the clip's length, and a loop is accepted
 * when the clip's format is known. WarnIfUnreadable turns the first failing data-file error into
 * one warning.
 */
#include "ShellContext.h"

#include <QElapsedTimer>
#include <QTimer>

#include "Dialogs.h"
#include "SoundPlayer.h"
#include "sound/SoundClips.h"

namespace digitrove {

QString AppTitle() { return QStringLiteral("Digitrove！Ver.1.43"); }

qint64 MonotonicMs() {
    // Started on the first call, so the times count from the first use, not from program start.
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
    if (Shell().sound && Shell().soundsOn) Shell().sound->PlayAsync(id);
}

void PlaySoundThen(int id, std::function<void()> done) {
    auto then = [done = std::move(done)] {
        if (done) done();
    };
    if (!Shell().soundsOn) {
        // Silent, as the player is without a sound device: a clip waited for still takes its length.
        QTimer::singleShot(sound::ClipDurationMs(id), Qt::PreciseTimer, then);
    } else if (Shell().sound) {
        Shell().sound->PlayThen(id, std::move(then));
    } else {
        // Even without a player the callback runs on the next loop turn, never inside this call,
        // so callers see the same order in every case.
        QTimer::singleShot(0, then);
    }
}

bool PlaySoundLoop(int id) {
    // Sounds off: accepted, as the player without a sound device accepts every clip it knows.
    if (!Shell().soundsOn) return sound::FormatOf(id).has_value();
    return Shell().sound ? Shell().sound->PlayLoop(id) : false;
}

namespace {

// Known error codes get a Japanese reason; any other falls back to the system's message for the
// code.
QString UnreadableReason(const std::error_code& error) {
    if (error == std::errc::permission_denied) return QStringLiteral("読み取りが許可されていません");
    if (error == std::errc::is_a_directory) return QStringLiteral("ファイルではなくフォルダーです");
    if (error == DataFileErrc::NotRegularFile) return QStringLiteral("通常のファイルではありません");
    if (error == std::errc::io_error) return QStringLiteral("読み取り中にエラーが起きました");
    return QString::fromStdString(error.message());
}

}  // namespace

bool WarnIfUnreadable(QWidget* parent, std::initializer_list<DataFileError> errors) {
    for (const DataFileError& error : errors) {
        // Entries without an error are skipped; only the first failure is told, and true is
        // returned even when no dialogs object exists.
        if (!error) continue;
        if (Shell().dialogs) {
            Shell().dialogs->Warn(parent, QStringLiteral("データファイルを読み込めません（%1）。\n%2\n何も変更していません。")
                                              .arg(UnreadableReason(error.error),
                                                   QString::fromStdString(error.file.string())));
        }
        return true;
    }
    return false;
}

}  // namespace digitrove
