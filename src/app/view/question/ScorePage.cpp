#include "view/question/ScorePage.h"

#include "platform/ui/ScrollContainer.h"

#include "event/QuestionEvent.h"
#include "manager/QuestionManager.h"
#include "manager/UiManager.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/ScoreItem.h"

namespace app {

void ScorePage::onFirstAddedToStage() {
    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithOutBottomBar));
    auto area = std::make_unique<platform::ScrollContainer>(580, _bg->height() - 50);
    area->setY(50);
    area->setHorizontalScrollEnabled(false);
    _container = addChild(std::move(area));
    for (int i = 0; i < QuestionManager::list.size(); ++i) {
        auto* tile = _container->addChild(new ScoreItem(2, QString::number(i + 1), i));
        tile->setName(SCORE_PRE + QString::number(i));
        tile->setPosition((i % 5) * 110 + 60, (i / 5) * 100);
        tile->addTouchListener([this](platform::TouchEvent& event) { onTileTouch(event); });
        _tiles.push_back(tile);
    }
}

ScoreItem* ScorePage::tile(int index) const {
    return index >= 0 && index < tileCount() ? _tiles[index] : nullptr;
}

void ScorePage::onTileTouch(platform::TouchEvent& event) {
    platform::DisplayObject* tile = event.currentTarget();
    if (!isTap(tile, event)) return;
    _messager->dispatchEvent(
        QuestionEvent(QuestionEvent::FROM_SCOREPAGE_TO_QUESTION, tile->name().section('_', 1)));
}

void ScorePage::dispose() {
    _tiles.clear();
    QuestionTypeExtend::dispose();
}

}  // namespace app
