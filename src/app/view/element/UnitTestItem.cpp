/*
 * Draws a test's row and, when a score is stored, a badge on its right. The score is looked up
 * once, as the row first joins the display, so a later result doesn't change a row already built.
 * badgeState picks the badge's background, and hasScore answers from the badge's text, not from
 * the stored data.
 */
#include "view/element/UnitTestItem.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"

#include "data/QuestionData.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

UnitTestItem::UnitTestItem(int testId) : _testId(testId) {}

int UnitTestItem::badgeState(int score) {
    // Both ends of the middle band belong to orange: 59 gives 2, 60 and 80 give 3, and 81 gives 1.
    if (score < 60) return 2;
    if (score <= 80) return 3;
    return 1;
}

void UnitTestItem::onFirstAddedToStage() {
    auto face = TextureManager::getScale9Image(TextureManager::RECT_WHITE_BORDER, {5, 5, 40, 40});
    face->setSize(580, 84);
    bg = addChild(std::move(face));
    titleTxt =
        addChild(UiManager::getTextField({}, 20, 23, 0, 0, UiManager::BLACK, UiManager::FONT_SIZE_NORMAL));
    // The face and the empty title are already in place here, so a NO_TEST row lacks only the
    // badge.
    if (_testId == NO_TEST) return;
    const int score = QuestionData().getTestScore(_testId);
    // A score of 0 still gets a badge; negative values mean none.
    if (score > -1) addScoreItem(score);
}

// The badge is the score tile's face in the icon's place of a unit row, with the score on it.
void UnitTestItem::addScoreItem(int score) {
    // The order must follow badgeState, whose results start at 1: a score of 85 gives state 1, so
    // index 0, the green face.
    static const QString faces[] = {TextureManager::SCORE_BG_GREEN, TextureManager::SCORE_BG_PINK,
                                    TextureManager::SCORE_BG_ORANGE};
    auto badge = std::make_unique<platform::Sprite>();
    badge->setName("unitTestItem_score");
    badge->setPosition(500, 12);
    constexpr double side = 60;  // the tile's 80 would stand out of the 84-unit row
    auto background = TextureManager::getImage(faces[badgeState(score) - 1]);
    background->setSize(side, side);
    badge->addChild(std::move(background));
    auto text =
        UiManager::getTextField(QString::number(score), 0, 0, side, 0, UiManager::WHITE,
                                UiManager::FONT_SIZE_NORMAL, true, false, false, QStringLiteral("center"));
    text->setY((side - text->height()) / 2);
    _scoreText = badge->addChild(std::move(text));
    _scoreItem = addChild(std::move(badge));
}

bool UnitTestItem::hasScore() const {
    // Without a badge the text pointer is null, both before the build and after dispose.
    if (!_scoreText || _scoreText->text().isEmpty()) return false;
    bool isNumber = false;
    const double value = _scoreText->text().toDouble(&isNumber);
    return isNumber && value >= 0;
}

void UnitTestItem::dispose() {
    bg = nullptr;
    titleTxt = nullptr;
    _scoreItem = nullptr;
    _scoreText = nullptr;
    platform::Sprite::dispose();
}

}  // namespace app
