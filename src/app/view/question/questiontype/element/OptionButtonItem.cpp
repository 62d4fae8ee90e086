/*
 * Stacks four faces and a label in one square and changes state by visibility and label colour, so
 * switching creates no new children. The constructor only stores its arguments; the first adding
 * to the stage builds the parts and then applies the initial state.
 */
#include "view/question/questiontype/element/OptionButtonItem.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
constexpr double kSide = 60;
}

OptionButtonItem::OptionButtonItem(int state, const QString& label, bool tf)
    : isTFQuestion(tf), _initialState(state), _label(label) {}

void OptionButtonItem::onFirstAddedToStage() {
    // The order is the state order, as showOptionButton picks face state - 1: state 3 shows the
    // third, green one.
    const QString regions[] = {TextureManager::TESSALY_SCORE_BG_BLUE,
                               TextureManager::TESSALY_SCORE_BG_BLUE_OUTLINE, TextureManager::SCORE_BG_GREEN,
                               TextureManager::SCORE_BG_PINK};
    for (int i = 0; i < 4; ++i) {
        auto face = TextureManager::getImage(regions[i]);
        face->setSize(kSide, kSide);
        _faces[i] = addChild(std::move(face));
    }
    // A true-or-false badge gets an empty label whatever text was passed.
    _labelTxt = addChild(UiManager::getTextField(isTFQuestion ? QString() : _label, 0, 0, 0, 0,
                                                 UiManager::DEEPBLUE, UiManager::FONT_SIZE_BIG));
    _labelTxt->setWordWrap(false);
    centreLabel();
    showOptionButton(_initialState);
}

// A label 20 wide lands at x = (60 - 20) / 2 = 20.
void OptionButtonItem::centreLabel() {
    if (!_labelTxt) return;
    _labelTxt->setPosition((kSide - _labelTxt->textWidth()) / 2, (kSide - _labelTxt->textHeight()) / 2);
}

// Hides all faces first, so at most one shows. Without a label, before building or after dispose,
// it stops there and leaves buttonStatus alone.
void OptionButtonItem::showOptionButton(int state) {
    for (platform::Image* face : _faces)
        if (face) face->setVisible(false);
    if (!_labelTxt) return;
    platform::TextFormat format = _labelTxt->format();
    if (state >= 1 && state <= 4) {
        _faces[state - 1]->setVisible(true);
        buttonStatus = state;
        format.color = state == 1 ? UiManager::DEEPBLUE : UiManager::WHITE;
    } else {
        format.color = UiManager::WHITE;
    }
    _labelTxt->setFormat(format);
    centreLabel();
}

void OptionButtonItem::dispose() {
    _faces = {};
    _labelTxt = nullptr;
    Sprite::dispose();
}

}  // namespace app
