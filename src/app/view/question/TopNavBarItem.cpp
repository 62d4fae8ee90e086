#include "view/question/TopNavBarItem.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Header.h"

#include "manager/QuestionManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/element/PracticeItemOriginalButton.h"

namespace app {

namespace {
const QRectF kGrid(5, 5, 40, 40);
constexpr double kLeftInset = 10;
constexpr double kRightInset = 40;
constexpr double kCounterWidth = 140;

QString bandRegion(int score) {
    if (score < 60) return TextureManager::TESSALY_RECT_PINK;
    if (score < 80) return TextureManager::TESSALY_RECT_ORANGE;
    return TextureManager::RECT_GREEN_DARK;
}
}  // namespace

void TopNavBarItem::onFirstAddedToStage() {
    const double width = UiManager::WIDTH;

    auto counterBar = std::make_unique<platform::Header>(width, HEIGHT);
    counterBar->setBackground(TextureManager::getScale9Image(TextureManager::RECT_GRAY_DARK, kGrid));
    counterBar->setPadding(kLeftInset, kRightInset);
    auto sectionTxt = UiManager::getTextField(QStringLiteral("1"), 0, 0, 420, 0, UiManager::BLACK,
                                              UiManager::FONT_SIZE_NORMAL, true);
    questionTypeTxt = sectionTxt.get();
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto button = std::make_unique<PracticeItemOriginalButton>();
    button->setName("topNavBar_sound");
    _originalBtn = button.get();
    left.push_back(std::move(button));
    listenOriginalTouch(_originalBtn);
    left.push_back(std::move(sectionTxt));
    counterBar->setLeftItems(std::move(left));
    auto triangle = TextureManager::getImage(TextureManager::TESSALY_TRIANGLE_GRAY_DARK);
    std::vector<std::unique_ptr<platform::DisplayObject>> right;
    right.push_back(std::move(triangle));
    counterBar->setRightItems(std::move(right));
    _counterBar = addChild(std::move(counterBar));

    // Our atlas draws the triangle as a small mark, too narrow to carry the counter, so the counter
    // stands under it, ending at its right edge.
    // Dark on the light grey bar: white there cannot be read (1.5:1).
    auto counter =
        UiManager::getTextField({}, 0, HEIGHT - 60, kCounterWidth, 0, UiManager::BLACK,
                                UiManager::FONT_SIZE_NORMAL, true, false, false, QStringLiteral("right"));
    counter->setX(width - kRightInset - kCounterWidth);
    orderNumberTxt = addChild(std::move(counter));

    auto panel = std::make_unique<platform::Header>(width, HEIGHT);
    panel->setBackground(TextureManager::getScale9Image(TextureManager::RECT_WHITE, kGrid));
    panel->setPadding(50, 0);
    std::vector<std::unique_ptr<platform::DisplayObject>> caption;
    caption.push_back(UiManager::getTextField(QStringLiteral("答题情况"), 0, 0, 0, 0, UiManager::BLACK,
                                              UiManager::FONT_SIZE_BIG, true));
    panel->setLeftItems(std::move(caption));
    auto square = TextureManager::getImage(bandRegion(0));
    square->setSize(HEIGHT, HEIGHT);
    _bandSquare = square.get();
    std::vector<std::unique_ptr<platform::DisplayObject>> band;
    band.push_back(std::move(square));
    panel->setRightItems(std::move(band));
    panel->setVisible(false);
    _scorePanel = addChild(std::move(panel));

    auto scoreTxt =
        UiManager::getTextField({}, width - HEIGHT, HEIGHT / 2 - 30, HEIGHT, 0, {}, {}, false, true, true);
    scoreTxt->setVisible(false);
    scoreTxt->setTouchable(false);
    _scoreTxt = addChild(std::move(scoreTxt));
}

bool TopNavBarItem::carriesSoundOf(const Question& question) {
    if (QuestionManager::trim(question.mp3ActualPlay).isEmpty()) return false;
    if (QuestionManager::isOralQuestionType(question.questionTypeId)) return false;
    return UiManager::isOrvaneAPP() || !question.isShowBottomMenu;
}

void TopNavBarItem::showHideSoundButton(int pageIndex) {
    if (!_originalBtn || !_counterBar) return;
    const auto& list = QuestionManager::list;
    const bool shown = pageIndex >= 0 && pageIndex < list.size() && carriesSoundOf(*list.at(pageIndex));
    _originalBtn->setVisible(shown);
    // A hidden button leaves no gap before the description.
    _counterBar->layout();
    if (!shown && questionTypeTxt) questionTypeTxt->setX(kLeftInset);
}

void TopNavBarItem::showScore(int score) {
    if (!_scorePanel) return;
    if (score >= 0) {
        _scoreTxt->setText(QStringLiteral("<span class='alignCenter'><span class='fontSizeMax'><span "
                                          "class='white'>%1</span></span></span>")
                               .arg(score));
        _bandSquare->setRegion(TextureManager::getImage(bandRegion(score))->region());
    }
    _scorePanel->setVisible(true);
    _scoreTxt->setVisible(true);
}

void TopNavBarItem::hideScore() {
    if (!_scorePanel) return;
    _scorePanel->setVisible(false);
    _scoreTxt->setVisible(false);
}

void TopNavBarItem::dispose() {
    stopOriginalSound();
    orderNumberTxt = questionTypeTxt = nullptr;
    _counterBar = _scorePanel = nullptr;
    _bandSquare = nullptr;
    _scoreTxt = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
