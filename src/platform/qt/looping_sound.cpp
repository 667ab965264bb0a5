/*
 * Plays the loop on a separate thread: Play writes the sound to a temporary file once, then Play
 * and Stop queue their work to an object living in that thread, which handles it in order.
 */
#include "platform/qt/looping_sound.h"

#include <QAudioDevice>
#include <QDir>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace platform {

LoopingSound::LoopingSound() : haveOutput_(!QMediaDevices::audioOutputs().isEmpty()) {
    if (!haveOutput_) return;
    context_ = new QObject;
    context_->moveToThread(&thread_);
    thread_.start();
}

LoopingSound::~LoopingSound() {
    // Tests the context, not haveOutput_, because a failed write clears that flag while the thread
    // still runs.
    if (!context_) return;
    // Blocks until the effect is deleted in its own thread, before the event loop is told to quit.
    QMetaObject::invokeMethod(
        context_,
        [this] {
            delete effect_;
            delete context_;
        },
        Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void LoopingSound::Play(const uint8_t* wave, uint32_t bytes) {
    if (!haveOutput_) return;
    // Only the first call's bytes are written; later calls replay that file.
    if (!file_) {
        file_ = std::make_unique<QTemporaryFile>(QDir::tempPath() + "/lumaren-XXXXXX.wav");
        if (!file_->open() ||
            file_->write(reinterpret_cast<const char*>(wave), bytes) !=
                static_cast<qint64>(bytes) ||
            !file_->flush()) {
            haveOutput_ = false;
            return;
        }
    }
    const QUrl source = QUrl::fromLocalFile(file_->fileName());
    QMetaObject::invokeMethod(context_, [this, source] {
        if (!effect_) {
            effect_ = new QSoundEffect;
            effect_->setSource(source);
            effect_->setLoopCount(QSoundEffect::Infinite);
        }
        effect_->play();
    });
}

void LoopingSound::Stop() {
    if (!haveOutput_) return;
    QMetaObject::invokeMethod(context_, [this] {
        if (effect_) effect_->stop();
    });
}

}  // namespace platform
