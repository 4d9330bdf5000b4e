// The program's sound player against a PulseAudio server of the test's own:
// a null sink whose monitor parec records, in a scratch runtime folder.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "ServerProcess.h"
#include "SettingsDialog.h"
#include "ShellContext.h"
#include "SoundPlayer.h"
#include "TempFolder.h"
#include "sound/SoundClips.h"

using namespace digitrove;

namespace {

constexpr int kRecordRate = 22050;  // parec's samples: signed 16 bits, mono
// A sample counts as heard above this level (of 32768): about 4 steps of an 8-bit clip.
constexpr int kHeard = 1024;

QString Str(const std::filesystem::path& p) { return QString::fromStdString(p.string()); }

// pulseaudio with one null sink as the default, speaking its native protocol
// on a socket in a scratch folder; its HOME and runtime folder are scratch too.
// A run as root gets a warning from it and nothing more.
class SoundServer {
public:
    SoundServer() {
        for (const char* sub : {"home", "run", "config"}) std::filesystem::create_directories(dir_.Path() / sub);
        socket_ = Str(dir_.Path() / "run" / "native");
        QFile script(Str(dir_.Path() / "server.pa"));
        script.open(QIODevice::WriteOnly);
        script.write(QStringLiteral("load-module module-null-sink sink_name=digitrove_null rate=44100 channels=2\n"
                                    "load-module module-native-protocol-unix auth-anonymous=1 socket=%1\n"
                                    "set-default-sink digitrove_null\n")
                         .arg(socket_)
                         .toUtf8());
        script.close();
        environment_ = QProcessEnvironment::systemEnvironment();
        environment_.insert(QStringLiteral("HOME"), Str(dir_.Path() / "home"));
        environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), Str(dir_.Path() / "run"));
        environment_.insert(QStringLiteral("XDG_CONFIG_HOME"), Str(dir_.Path() / "config"));
        environment_.insert(QStringLiteral("PULSE_SERVER"), Address());
        server_ = std::make_unique<ServerProcess>(
            QStringLiteral(DIGITROVE_PULSEAUDIO),
            QStringList{QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                        QStringLiteral("--log-target=stderr"), QStringLiteral("-F"), script.fileName()},
            environment_, Str(dir_.Path() / "pulseaudio.log"));
        ready_ = WaitUntil([this] {
            return server_->Running() &&
                   RunCommand(QStringLiteral(DIGITROVE_PACTL), {QStringLiteral("info")}, environment_).exitCode == 0;
        }, 15000);
    }

    bool Ready() const { return ready_; }
    QString Address() const { return QStringLiteral("unix:") + socket_; }
    const QProcessEnvironment& Environment() const { return environment_; }
    QString Log() const {
        QFile log(server_->LogFile());
        log.open(QIODevice::ReadOnly);
        return QString::fromLocal8Bit(log.readAll());
    }
    const TempFolder& Folder() const { return dir_; }

private:
    TempFolder dir_;
    QString socket_;
    QProcessEnvironment environment_;
    std::unique_ptr<ServerProcess> server_;
    bool ready_ = false;
};

// parec on the null sink's monitor, from construction to Stop().
class MonitorRecording {
public:
    MonitorRecording(const SoundServer& server, const std::string& name)
        : file_(Str(server.Folder().Path() / name)),
          parec_(QStringLiteral(DIGITROVE_PAREC),
                 {QStringLiteral("--device=digitrove_null.monitor"), QStringLiteral("--raw"),
                  QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(kRecordRate),
                  QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=20")},
                 server.Environment(), file_) {}

    // The monitor gives samples in real time, silence included: once a fifth
    // of a second has come in, the recording is under way.
    bool Started() {
        return WaitUntil([this] { return QFile(file_).size() >= kRecordRate * 2 / 5; }, 15000);
    }

    std::vector<int> Stop() {
        parec_.Stop();
        QFile in(file_);
        in.open(QIODevice::ReadOnly);
        const QByteArray raw = in.readAll();
        std::vector<int> samples(static_cast<std::size_t>(raw.size() / 2));
        for (std::size_t i = 0; i < samples.size(); ++i) {
            samples[i] = static_cast<std::int16_t>(static_cast<std::uint8_t>(raw[static_cast<int>(2 * i)]) |
                                                   static_cast<std::uint8_t>(raw[static_cast<int>(2 * i + 1)]) << 8);
        }
        return samples;
    }

private:
    QString file_;
    ServerProcess parec_;
};

// Where a signal is heard: first and last sample above kHeard, in ms.
struct Heard {
    double firstMs = -1;
    double lastMs = -1;
    int peak = 0;
    double SpanMs() const { return firstMs < 0 ? 0 : lastMs - firstMs; }
};

Heard HeardIn(const std::vector<int>& samples, int rate) {
    Heard heard;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const int level = std::abs(samples[i]);
        heard.peak = std::max(heard.peak, level);
        if (level <= kHeard) continue;
        const double ms = 1000.0 * static_cast<double>(i) / rate;
        if (heard.firstMs < 0) heard.firstMs = ms;
        heard.lastMs = ms;
    }
    return heard;
}

// The clip's own samples on the 16-bit scale.
Heard HeardInClip(int id) {
    const auto format = *sound::FormatOf(id);
    const auto& wave = sound::ClipWave(id);
    std::vector<int> samples;
    for (std::size_t i = 44; i < 44 + static_cast<std::size_t>(format.sampleBytes); i += format.bitsPerSample / 8) {
        samples.push_back(format.bitsPerSample == 8 ? (wave[i] - 128) * 256
                                                    : static_cast<std::int16_t>(wave[i] | wave[i + 1] << 8));
    }
    return HeardIn(samples, format.sampleRate);
}

// The player's client side: Qt's PulseAudio output reaches `address`; the
// client's own files stay in a scratch HOME.
void PointClientAt(const QString& address, const TempFolder& home) {
    ::setenv("PULSE_SERVER", address.toUtf8().constData(), 1);
    ::setenv("HOME", home.Path().c_str(), 1);
}

// Runs the event loop until `done` or `timeoutMs`; counts the turns of a 10 ms timer meanwhile.
int TicksUntil(const bool& done, int timeoutMs) {
    int ticks = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    QObject::connect(&tick, &QTimer::timeout, [&ticks] { ++ticks; });
    tick.start(10);
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done && elapsed.elapsed() < timeoutMs) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return ticks;
}

void WaitMs(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST(SoundServer, ACueIsHeardForItsLengthWhileTheWindowStaysLive) {
    SoundServer server;
    ASSERT_TRUE(server.Ready()) << server.Log().toStdString();
    const TempFolder home;
    PointClientAt(server.Address(), home);
    QtSoundPlayer player;
    ASSERT_TRUE(player.HasDevice()) << "Qt sees no audio output on " << server.Address().toStdString();

    for (const int id : {21, 22}) {  // 8-bit and 16-bit samples, about two seconds and one and a half
        SCOPED_TRACE(id);
        MonitorRecording recording(server, "clip" + std::to_string(id) + ".raw");
        ASSERT_TRUE(recording.Started()) << server.Log().toStdString();
        QElapsedTimer elapsed;
        elapsed.start();
        bool done = false;
        qint64 doneMs = -1;
        player.PlayThen(id, [&] {
            done = true;
            doneMs = elapsed.elapsed();
        });
        // Returns at once: the stream is opened on the player's own thread, and
        // the window does not wait for the server.
        EXPECT_LT(elapsed.elapsed(), 100);
        EXPECT_FALSE(done);
        const int ticks = TicksUntil(done, 10000);
        ASSERT_TRUE(done);
        const int length = sound::ClipDurationMs(id);
        EXPECT_GE(doneMs, length - 5);
        // The event loop went on turning while the clip played: most of the
        // 10 ms ticks of its length came.
        EXPECT_GE(ticks, length / 10 / 2) << "the window froze while the clip played";
        WaitMs(600);  // what is still on its way through the server
        const Heard heard = HeardIn(recording.Stop(), kRecordRate);
        const Heard clip = HeardInClip(id);
        ASSERT_GE(heard.firstMs, 0) << "nothing was heard";
        // As long as the clip's own sound, give or take the resampling and a late buffer.
        EXPECT_NEAR(heard.SpanMs(), clip.SpanMs(), 120) << "clip heard " << heard.firstMs << "-" << heard.lastMs;
        EXPECT_GT(heard.peak, clip.peak / 2);
    }
}

TEST(SoundServer, TheSoundsSettingOffKeepsEveryCueSilentWithItsTiming) {
    SoundServer server;
    ASSERT_TRUE(server.Ready()) << server.Log().toStdString();
    const TempFolder home;
    PointClientAt(server.Address(), home);
    QtSoundPlayer player;
    ASSERT_TRUE(player.HasDevice());
    Shell() = ShellContext{};
    Shell().sound = &player;

    for (const bool on : {false, true}) {  // with the setting on again, the same cues are heard
        SCOPED_TRACE(on);
        SettingsDialog settings;
        settings.SoundsCheck->setChecked(on);
        settings.OkButton_Click();
        ASSERT_EQ(Shell().soundsOn, on);

        MonitorRecording recording(server, on ? "on.raw" : "off.raw");
        ASSERT_TRUE(recording.Started());
        QElapsedTimer elapsed;
        elapsed.start();
        PlaySoundAsync(13);
        bool done = false;
        qint64 doneMs = -1;
        PlaySoundThen(21, [&] {
            done = true;
            doneMs = elapsed.elapsed();
        });
        TicksUntil(done, 10000);
        ASSERT_TRUE(done);
        EXPECT_GE(doneMs, sound::ClipDurationMs(21) - 5);
        WaitMs(600);
        const Heard heard = HeardIn(recording.Stop(), kRecordRate);
        if (on) {
            EXPECT_GE(heard.firstMs, 0) << "the cue was not heard";
            EXPECT_NEAR(heard.SpanMs(), HeardInClip(21).SpanMs(), 120);
        } else {
            EXPECT_EQ(heard.firstMs, -1) << "heard at " << heard.firstMs << " ms, peak " << heard.peak;
        }
    }
    Shell() = ShellContext{};
}

TEST(SoundServer, WithoutAServerTheCueIsSilentWithItsTiming) {
    const TempFolder home;
    PointClientAt(QStringLiteral("unix:") + Str(home.Path() / "no-server"), home);
    QtSoundPlayer player;
    EXPECT_FALSE(player.HasDevice());
    QElapsedTimer elapsed;
    elapsed.start();
    bool done = false;
    qint64 doneMs = -1;
    player.PlayThen(13, [&] {
        done = true;
        doneMs = elapsed.elapsed();
    });
    EXPECT_LT(elapsed.elapsed(), 200);
    EXPECT_EQ(player.CurrentClip(), 13);
    const int ticks = TicksUntil(done, 10000);
    ASSERT_TRUE(done);
    EXPECT_GE(doneMs, sound::ClipDurationMs(13) - 5);
    EXPECT_LT(doneMs, 5000);
    EXPECT_GE(ticks, sound::ClipDurationMs(13) / 10 / 2);
}

}  // namespace
