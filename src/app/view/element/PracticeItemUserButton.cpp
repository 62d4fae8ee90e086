/*
 * Builds one button from three stacked faces, with a progress animation added over them. The
 * constructor creates everything at once, unlike a picture load, which reports back through a
 * callback and then puts the arrow on the avatar face. The public show methods all go through
 * showFace, which leaves one face visible. The ring calls are passed to the animation object and
 * don't affect the faces. After dispose the member pointers are null, and the methods that use
 * them then do nothing.
 */
#include "view/element/PracticeItemUserButton.h"

#include "platform/display/Image.h"
#include "platform/storage/Storage.h"
#include "platform/ui/ImageLoader.h"

#include "animation/PicToAnimation.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"

namespace app {

namespace {
// The logged-in pupil's picture, else the packaged default.
QString avatarPath() {
    const QString avatar = StateManager::avatar.value_or(QString());
    // Both conditions are needed: a stored avatar is ignored while no pupil id above 0 is set.
    if (StateManager::studentId > 0 && !avatar.isEmpty()) return avatar;
    return platform::Storage::installPath(QStringLiteral("assets/avatar.png"));
}
}  // namespace

PracticeItemUserButton::PracticeItemUserButton() {
    _play = addChild(new platform::Sprite());
    _play->setName(QStringLiteral("avatar"));
    auto* avatar = _play->addChild(new platform::ImageLoader());
    avatar->setSmoothing(true);
    // The loader logs a picture it cannot read; the face then stays empty, without the arrow.
    avatar->onComplete([this](platform::ImageLoader& loader) { onAvatarLoaded(loader); });
    // Loading starts after the callback is set, so a picture that completes at once still gets its
    // arrow.
    avatar->load(avatarPath());
    _playGreen = addChild(TextureManager::getImage(TextureManager::TESSALY_PLAY_BLUE));
    _pause = addChild(TextureManager::getImage(TextureManager::PAUSE));
    _playGreen->setName(TextureManager::TESSALY_PLAY_BLUE);
    _pause->setName(TextureManager::PAUSE);
    showFace(_play);
    _picToAnimation = addChild(new PicToAnimation());
    _picToAnimation->start(100, PicToAnimation::MODE_ATACTIC, QStringLiteral("pro-a"));
}

void PracticeItemUserButton::onAvatarLoaded(platform::ImageLoader& loader) {
    // A picture can finish after dispose has cleared _play; there is then no face to put the arrow
    // on.
    if (!_play) return;
    auto* arrow = _play->addChild(TextureManager::getImage(TextureManager::PLAY_ARROW));
    arrow->setName(TextureManager::PLAY_ARROW);
    // Centring needs the loaded picture's size, so it can't be done in the constructor. A loader
    // 100 wide with an arrow 40 wide gives x = 30.
    arrow->setPosition((loader.width() - arrow->width()) / 2, (loader.height() - arrow->height()) / 2);
}

void PracticeItemUserButton::showFace(platform::DisplayObject* face) {
    // Comparing by pointer shows the wanted face and hides the others in one pass; null members
    // are skipped.
    for (platform::DisplayObject* each :
         {static_cast<platform::DisplayObject*>(_play), static_cast<platform::DisplayObject*>(_playGreen),
          static_cast<platform::DisplayObject*>(_pause)})
        if (each) each->setVisible(each == face);
}

void PracticeItemUserButton::showPlay() {
    showFace(_play);
}

void PracticeItemUserButton::showPlayGreen() {
    showFace(_playGreen);
}

void PracticeItemUserButton::showPause() {
    showFace(_pause);
}

void PracticeItemUserButton::showProAnimation(bool value, bool isPause) {
    if (_picToAnimation) _picToAnimation->showSp(value, isPause);
}

void PracticeItemUserButton::progress(double duration) {
    if (_picToAnimation) _picToAnimation->play(duration);
}

void PracticeItemUserButton::dispose() {
    _play = nullptr;
    _playGreen = _pause = nullptr;
    _picToAnimation = nullptr;
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
