#include "platform/qt/looping_sound.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

LoopingSound::LoopingSound() : haveOutput_(!QMediaDevices::audioOutputs().isEmpty()) {}

LoopingSound::~LoopingSound() = default;

void LoopingSound::Play(const uint8_t* wave, uint32_t bytes) {
    if (!haveOutput_) return;
    if (!effect_) {
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/lumaren-XXXXXX.wav");
        if (!file_->open() ||
            file_->write(reinterpret_cast<const char*>(wave), bytes) !=
                static_cast<qint64>(bytes) ||
            !file_->flush()) {
            file_.reset();
            haveOutput_ = false;
            return;
        }
        effect_ = std::make_unique<QSoundEffect>();
        effect_->setSource(QUrl::fromLocalFile(file_->fileName()));
        effect_->setLoopCount(QSoundEffect::Infinite);
    }
    effect_->play();
}

void LoopingSound::Stop() {
    if (effect_) effect_->stop();
}

}  // namespace platform
