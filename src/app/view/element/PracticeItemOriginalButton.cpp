/*
 * Keeps three face images stacked and shows one at a time, with a PicToAnimation on top for the
 * ring. Faces and ring are controlled separately, so the owner has to set both when a playback
 * starts or ends.
 */
#include "view/element/PracticeItemOriginalButton.h"

#include "platform/display/Image.h"

#include "animation/PicToAnimation.h"
#include "manager/TextureManager.h"

namespace app {

PracticeItemOriginalButton::PracticeItemOriginalButton() {
    _play = addChild(TextureManager::getImage(TextureManager::PLAY_ORIGINAL));
    _playGreen = addChild(TextureManager::getImage(TextureManager::TESSALY_PLAY_BLUE));
    _pause = addChild(TextureManager::getImage(TextureManager::PAUSE));
    _play->setName(TextureManager::PLAY_ORIGINAL);
    _playGreen->setName(TextureManager::TESSALY_PLAY_BLUE);
    _pause->setName(TextureManager::PAUSE);
    // Needs all three faces in place, since it also hides the other two.
    showFace(_play);
    // Added last so that the ring is drawn above the faces.
    _picToAnimation = addChild(new PicToAnimation());
    _picToAnimation->start(100, PicToAnimation::MODE_ATACTIC, QStringLiteral("pro-a"));
}

// Comparing each image with the wanted one leaves exactly one visible, whichever was shown before.
// After dispose() all pointers are null and nothing happens.
void PracticeItemOriginalButton::showFace(platform::Image* face) {
    for (platform::Image* each : {_play, _playGreen, _pause})
        if (each) each->setVisible(each == face);
}

void PracticeItemOriginalButton::showPlay() {
    showFace(_play);
}

void PracticeItemOriginalButton::showPlayGreen() {
    showFace(_playGreen);
}

void PracticeItemOriginalButton::showPause() {
    showFace(_pause);
}

void PracticeItemOriginalButton::showProAnimation(bool value, bool isPause) {
    if (_picToAnimation) _picToAnimation->showSp(value, isPause);
}

void PracticeItemOriginalButton::progress(double duration) {
    if (_picToAnimation) _picToAnimation->play(duration);
}

// Returns 0 once the ring has been disposed of.
double PracticeItemOriginalButton::getRemainTime(double length) const {
    return _picToAnimation ? _picToAnimation->getRemainTime(length) : 0;
}

void PracticeItemOriginalButton::resetSavecount() {
    if (_picToAnimation) _picToAnimation->resetSavecount();
}

void PracticeItemOriginalButton::dispose() {
    // The children belong to the display list; clearing the pointers first turns later calls into
    // no-ops.
    _play = _playGreen = _pause = nullptr;
    _picToAnimation = nullptr;
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
