#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>
#include <deque>
#include <vector>

#include "Dialogs.h"
#include "SoundPlayer.h"

namespace digitrove {

// A player that sounds nothing and waits for nothing, and remembers what it
// was asked to play: for rendering screenshots and for tests. A clip waited
// for ends at the next turn of the event loop.
class QuietSoundPlayer : public SoundPlayer {
public:
    struct Play {
        int id;
        enum Mode { Async, Sync, Loop } mode;
    };
    void PlayAsync(int id) override { Record(id, Play::Async); }
    void PlayThen(int id, std::function<void()> done) override {
        PlaySync(id);
        QTimer::singleShot(0, [done = std::move(done)] {
            if (done) done();
        });
    }
    // Records a clip that its caller waits for; PlayThen goes through here.
    virtual void PlaySync(int id) { Record(id, Play::Sync); }
    bool PlayLoop(int id) override {
        Record(id, Play::Loop);
        looping_ = id;
        return true;
    }

    const std::vector<Play>& Plays() const { return plays_; }
    int Count(int id) const;
    // The clip repeating now, 0 when none.
    int Looping() const { return looping_; }
    void Clear() { plays_.clear(); }

private:
    void Record(int id, Play::Mode mode) {
        plays_.push_back({id, mode});
        looping_ = 0;  // any clip ends a looping one
    }
    std::vector<Play> plays_;
    int looping_ = 0;
};

// Questions answered from a list given beforehand (No when it runs out);
// every box and beep is remembered.
class PresetDialogs : public Dialogs {
public:
    void Beep() override { ++beeps; }
    bool AskYesNo(QWidget*, const QString& text) override {
        questions << text;
        if (answers.empty()) return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }
    void Warn(QWidget*, const QString& text) override { warnings << text; }
    void Inform(QWidget*, const QString& text) override { informations << text; }
    void Notify(QWidget*, const QString& text) override { notices << text; }

    std::deque<bool> answers;
    int beeps = 0;
    QStringList questions, warnings, informations, notices;
};

}  // namespace digitrove
