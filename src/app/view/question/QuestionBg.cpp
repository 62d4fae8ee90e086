#include "view/question/QuestionBg.h"

#include "platform/display/Scale9Image.h"

#include "manager/TextureManager.h"

namespace app {

namespace {
const QRectF kGrid(10, 10, 30, 30);
}

QuestionBg::QuestionBg(double pageHeight) : _pageHeight(pageHeight) {
    setTouchable(false);
}

void QuestionBg::onFirstAddedToStage() {
    auto panel = TextureManager::getScale9Image(TextureManager::RECT_WHITE_ROUND_BORDER, kGrid);
    panel->setSize(600, _pageHeight - 60);
    panel->setPosition(20, 30);
    _panel = addChild(std::move(panel));

    auto span = TextureManager::getScale9Image(TextureManager::RECT_WHITE_ROUND_BORDER, kGrid);
    span->setWidth(640);
    span->setVisible(false);
    addChild(std::move(span));
}

void QuestionBg::dispose() {
    if (_panel) removeChild(_panel);
    _panel = nullptr;
    Sprite::dispose();
}

}  // namespace app
