#include "view/ResultScreen.h"

#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"
#include "platform/ui/Header.h"

#include "controller/ResultController.h"
#include "core/Vistor.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/element/PracticeHeader.h"
#include "view/element/ResultScoreBoard.h"

namespace app {

namespace {
const QRectF kSliceCentre(5, 5, 40, 40);
}

ResultScreen::ResultScreen() = default;
ResultScreen::~ResultScreen() = default;

void ResultScreen::onFirstAddedToStage() {
    if (Vistor::screenPathManager) Vistor::screenPathManager->creatScreenQueue(ScreenManager::RESULT_SCREEN);
    _controller = std::make_unique<ResultController>();
    _controller->updateScreenState(StateManager::currentScreen.value_or(QString()),
                                   ScreenManager::RESULT_SCREEN);

    setScale(UiManager::scale);
    addChild(PracticeHeader::ground(UiManager::WIDTH, UiManager::HEIGHT + UiManager::offetHeight));

    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto back = PracticeHeader::backArea(
        TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, kSliceCentre),
        TextureManager::TESSALY_BACK);
    back->setName(QStringLiteral("resultScreen_back"));
    // From the first contact, without waiting for the finger to lift.
    back->addTouchListener([](platform::TouchEvent& event) {
        if (event.touch().phase() == platform::TouchPhase::Began)
            ScreenManager::gotoScreen(ScreenManager::COURSE_SCREEN);
    });
    left.push_back(std::move(back));
    auto header = UiManager::getCommonHeader(
        TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, kSliceCentre),
        StateManager::unitName.value_or(QString()),
        PracticeHeader::format(UiManager::FONT_SIZE_BIG, UiManager::WHITE, true), std::move(left));
    header->setName(QStringLiteral("resultScreen_header"));
    addChild(std::move(header));
    auto band = PracticeHeader::courseBand(StateManager::courseName.value_or(QString()),
                                           StateManager::coursePage.value_or(QString()));
    band->setName(QStringLiteral("resultScreen_course"));
    addChild(std::move(band));

    auto board = std::make_unique<ResultScoreBoard>(StateManager::currentScore, StateManager::bestScore);
    board->setName(QStringLiteral("resultScoreBoard"));
    board->setPosition(30, 210);
    addChild(std::move(board));
}

void ResultScreen::dispose() {
    if (_controller) {
        _controller->dispose();
        _controller.reset();
    }
    platform::Sprite::dispose();
}

}  // namespace app
