/*
 * Switches between idle, recording and scoring looks. showPause() and showProgress() cover the
 * recording, showPingfen() lays the overlay on top and starts the dot timer, and showFinish()
 * undoes all of it. The overlay is built once, hidden, and reused for each recording.
 */
#include "view/element/PracticeItemRecordButton.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include "animation/PicToAnimation.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
constexpr double DOT_Y = 45;
constexpr double DOT_X[] = {15, 36, 57};
// One full bounce takes four ticks, or 400 ms at the 100 ms interval: down two steps and back up.
constexpr int BOUNCE[] = {0, 1, 2, 1};
}  // namespace

PracticeItemRecordButton::PracticeItemRecordButton() {
    _record = addChild(TextureManager::getImage(TextureManager::RECORD));
    _finish = addChild(TextureManager::getImage(TextureManager::FINISH));
    _record->setName(TextureManager::RECORD);
    _finish->setName(TextureManager::FINISH);
    _finish->setVisible(false);
    _picToAnimation = addChild(new PicToAnimation());
    _picToAnimation->start(100, PicToAnimation::MODE_ATACTIC, QStringLiteral("pro-a"));

    // The overlay is added after the faces and the ring so that it covers both.
    _pingfen = addChild(new platform::Sprite());
    _pingfen->setName(QStringLiteral("pingfen"));
    auto* bg = _pingfen->addChild(TextureManager::getImage(TextureManager::TESSALY_SCORE_BG_BLUE_OUTLINE));
    bg->setSize(80, 80);
    _pingfen->addChild(UiManager::getTextField(QStringLiteral("评分中"), 0, 12, 80, 0, UiManager::WHITE, 22,
                                               false, false, false, QStringLiteral("center")));
    for (std::size_t k = 0; k < _dots.size(); ++k) {
        _dots[k] = _pingfen->addChild(TextureManager::getImage(TextureManager::AVATAR_USER_BG));
        _dots[k]->setSize(10, 10);
        _dots[k]->setPosition(DOT_X[k], DOT_Y);
    }
    _pingfen->setVisible(false);
}

void PracticeItemRecordButton::showRecord() {
    // _record stands for all the child pointers here: they are set together in the constructor and
    // cleared together in dispose().
    if (!_record) return;
    _record->setVisible(true);
    _finish->setVisible(false);
}

void PracticeItemRecordButton::showPause() {
    if (!_record) return;
    _record->setVisible(false);
    _finish->setVisible(true);
    _picToAnimation->showSp(true, true);
}

void PracticeItemRecordButton::showProgress(double duration) {
    if (_picToAnimation) _picToAnimation->play(duration);
}

void PracticeItemRecordButton::showProAnimation(bool value, bool isPause) {
    if (_picToAnimation) _picToAnimation->showSp(value, isPause);
}

void PracticeItemRecordButton::showPingfen() {
    if (!_pingfen) return;
    _pingfen->setVisible(true);
    _tick = 0;
    // Puts the dots on the line at once, as the timer's first call comes later. The negative tick
    // bypasses the table, where -1 % 4 would give a negative index.
    placeDots(-1);
    _dotTimer.startAnimation(DOT_INTERVAL_MS, [this] { placeDots(_tick++); });
}

// At tick i dot k stands 2 x BOUNCE[(i + k) mod 4] below the line; before the first tick all on it.
void PracticeItemRecordButton::placeDots(int tick) {
    for (std::size_t k = 0; k < _dots.size(); ++k) {
        // Tick 0 gives drops 0, 1, 2 and so y = 45, 47, 49; tick 1 gives 1, 2, 1 and y = 47, 49,
        // 47. The shift by k makes the bounce travel along the row.
        const int drop = tick < 0 ? 0 : BOUNCE[(tick + int(k)) % 4];
        _dots[k]->setY(DOT_Y + 2 * drop);
    }
}

void PracticeItemRecordButton::showFinish() {
    if (!_record) return;
    _picToAnimation->showSp(false, false);
    showRecord();
    _pingfen->setVisible(false);
    // The timer would otherwise go on moving dots in the hidden overlay.
    _dotTimer.stop();
}

void PracticeItemRecordButton::showDisabled() {
    // Changes only the look; whether the button takes touches is up to the owner.
    setAlpha(DISABLED_ALPHA);
}

void PracticeItemRecordButton::dispose() {
    // Stopped first, because placeDots() uses the dot pointers without a null check.
    _dotTimer.stop();
    _record = _finish = nullptr;
    _picToAnimation = nullptr;
    _pingfen = nullptr;
    _dots = {};
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
