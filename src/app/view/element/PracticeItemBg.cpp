/*
 * Stacks two equally large frames and switches between them by visibility, so a change of focus
 * creates no new images.
 */
#include "view/element/PracticeItemBg.h"

#include "platform/display/Scale9Image.h"

#include "manager/TextureManager.h"

namespace app {

namespace {
// Only this middle part stretches in both directions; the corners around it keep their shape at
// any card height.
const QRectF kCentre(10, 10, 30, 30);
}

PracticeItemBg::PracticeItemBg(double textHeight) {
    setTouchable(false);
    _white = addChild(TextureManager::getScale9Image(TextureManager::RECT_WHITE_ROUND_BORDER, kCentre));
    _white->setName(QStringLiteral("practiceItemBg_white"));
    // A text height of 100 makes the card 295 high.
    _white->setSize(WIDTH, textHeight + EXTRA_HEIGHT);
    _gray = addChild(TextureManager::getScale9Image(TextureManager::RECT_GRAY_DARK_ROUND_BORDER, kCentre));
    _gray->setName(QStringLiteral("practiceItemBg_gray"));
    _gray->setSize(WIDTH, textHeight + EXTRA_HEIGHT);
    _gray->setAlpha(0.5);
}

void PracticeItemBg::setIsFocused(bool focused) {
    _focused = focused;
    if (_white) _white->setVisible(focused);
    if (_gray) _gray->setVisible(!focused);
}

void PracticeItemBg::dispose() {
    // Once cleared, a late setIsFocused() merely records the flag.
    _white = _gray = nullptr;
    Sprite::dispose();
}

}  // namespace app
