#pragma once

#include <QObject>
#include <QThread>
#include <functional>
#include <memory>


namespace digitrove {

// Plays the program's clips from memory, one at a time: starting a clip stops
// the one that plays.
class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the clip and returns at once.
    virtual void PlayAsync(int id) = 0;
    // Starts a clip that the caller waits for and returns at once; `done` runs
    // from the event loop once the clip has played, never from inside this call.
    virtual void PlayThen(int id, std::function<void()> done) = 0;
    // Repeats the clip until another starts; false if the player refused it.
    virtual bool PlayLoop(int id) = 0;
};

// The real player on the default audio output. Without an audio device it
// stays silent and keeps the same timing: a clip waited for still takes its
// length, never more.
class QtSoundPlayer : public QObject, public SoundPlayer {
    Q_OBJECT
public:
    explicit QtSoundPlayer(QObject* parent = nullptr);
    ~QtSoundPlayer() override;

    void PlayAsync(int id) override;
    void PlayThen(int id, std::function<void()> done) override;
    bool PlayLoop(int id) override;

    int CurrentClip() const { return current_; }
    bool IsLooping() const { return looping_; }
    bool HasDevice() const;

private:
    bool Start(int id, bool loop);

    // The audio output lives on a thread of its own: opening a stream on a
    // sound server can take a moment, and the window never waits for it.
    QThread audioThread_;
    QObject* output_ = nullptr;  // an AudioOutput, owned by and living in audioThread_
    int current_ = 0;
    bool looping_ = false;
};

}  // namespace digitrove
