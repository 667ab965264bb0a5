#pragma once

#include <QTemporaryFile>
#include <QThread>
#include <memory>

class QSoundEffect;

namespace platform {

// Plays a WAVE file over and over until stopped. The player has a thread of its own, so the
// sound goes on while the program's thread is busy loading or building. Without an audio
// output nothing is set up and nothing plays.
class LoopingSound {
public:
    LoopingSound();
    ~LoopingSound();

    void Play(const uint8_t* wave, uint32_t bytes);
    void Stop();

private:
    bool haveOutput_;
    // The sound player reads files only; the sound is written out once.
    std::unique_ptr<QTemporaryFile> file_;
    QThread thread_;
    QObject* context_ = nullptr;      // lives in thread_
    QSoundEffect* effect_ = nullptr;  // made and used in thread_ only
};

}  // namespace platform
