#pragma once

#include <QTemporaryFile>
#include <memory>

class QSoundEffect;

namespace platform {

// Plays a WAVE file over and over until stopped. Without an audio output nothing is set up
// and nothing plays.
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
    std::unique_ptr<QSoundEffect> effect_;
};

}  // namespace platform
