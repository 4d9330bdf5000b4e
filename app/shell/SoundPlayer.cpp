#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include "sound/SoundClips.h"

namespace digitrove {

namespace {

// Plays clips on the default audio output, one at a time. It lives on the
// player's audio thread; every call comes there through the event loop.
class AudioOutput : public QObject {
public:
    ~AudioOutput() override { Stop(); }

    // Whatever plays stops first. Without an audio device it stays silent.
    void Play(int id, bool loop) {
        Stop();
        const auto format = sound::FormatOf(id);
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (!format || device.isNull()) return;
        looping_ = loop;
        QAudioFormat audio;
        audio.setSampleRate(format->sampleRate);
        audio.setChannelCount(1);
        audio.setSampleFormat(format->bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
        const auto& wave = sound::ClipWave(id);
        buffer_ = std::make_unique<QBuffer>();
        buffer_->setData(reinterpret_cast<const char*>(wave.data()) + 44, format->sampleBytes);
        buffer_->open(QIODevice::ReadOnly);
        sink_ = std::make_unique<QAudioSink>(device, audio);
        connect(sink_.get(), &QAudioSink::stateChanged, this, [this](QAudio::State state) {
            if (state == QAudio::IdleState && looping_ && sink_ && buffer_) {
                buffer_->seek(0);
                sink_->start(buffer_.get());
            }
        });
        sink_->start(buffer_.get());
    }

    void Stop() {
        if (sink_) {
            sink_->disconnect(this);
            sink_->stop();
        }
        sink_.reset();
        buffer_.reset();
        looping_ = false;
    }

private:
    std::unique_ptr<QAudioSink> sink_;
    std::unique_ptr<QBuffer> buffer_;
    bool looping_ = false;
};

}  // namespace

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {
    auto* output = new AudioOutput;
    output->moveToThread(&audioThread_);
    output_ = output;
    audioThread_.setObjectName(QStringLiteral("audio"));
    audioThread_.start();
}

QtSoundPlayer::~QtSoundPlayer() {
    QObject* output = output_;
    QMetaObject::invokeMethod(output, [output] { delete output; }, Qt::BlockingQueuedConnection);
    audioThread_.quit();
    audioThread_.wait();
}

bool QtSoundPlayer::HasDevice() const { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool QtSoundPlayer::Start(int id, bool loop) {
    const bool known = sound::FormatOf(id).has_value();
    current_ = known ? id : 0;
    looping_ = known && loop;
    // An unknown clip still ends the one that plays.
    auto* output = static_cast<AudioOutput*>(output_);
    QMetaObject::invokeMethod(output, [output, id, loop] { output->Play(id, loop); }, Qt::QueuedConnection);
    return known;
}

void QtSoundPlayer::PlayAsync(int id) { Start(id, false); }

void QtSoundPlayer::PlayThen(int id, std::function<void()> done) {
    Start(id, false);
    // The clip's length, device or not: the audio device's own notifications
    // come late or not at all on some outputs, the length is known.
    QTimer::singleShot(sound::ClipDurationMs(id), Qt::PreciseTimer, this, [done = std::move(done)] {
        if (done) done();
    });
}

bool QtSoundPlayer::PlayLoop(int id) { return Start(id, true); }

}  // namespace digitrove
