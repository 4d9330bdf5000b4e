#include "SoundPlayer.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QTimer>

#include "sound/SoundClips.h"

namespace digitrove {

QtSoundPlayer::QtSoundPlayer(QObject* parent) : QObject(parent) {}

QtSoundPlayer::~QtSoundPlayer() {
    if (sink_) sink_->stop();
}

bool QtSoundPlayer::HasDevice() const { return !QMediaDevices::defaultAudioOutput().isNull(); }

bool QtSoundPlayer::Start(int id, bool loop) {
    // Whatever plays stops first: one clip at a time.
    if (sink_) {
        sink_->disconnect(this);
        sink_->stop();
    }
    sink_.reset();
    buffer_.reset();
    current_ = 0;
    looping_ = false;

    const auto format = sound::FormatOf(id);
    if (!format) return false;
    current_ = id;
    looping_ = loop;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull()) return true;  // silent, same behaviour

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
        if (state == QAudio::IdleState && looping_) Restart();
    });
    sink_->start(buffer_.get());
    return sink_->error() == QAudio::NoError;
}

void QtSoundPlayer::Restart() {
    if (!sink_ || !buffer_) return;
    buffer_->seek(0);
    sink_->start(buffer_.get());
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
