/*
 * Lays out a fixed-size board from top to bottom when it first joins the display: panel, score
 * line, best line, star row and button. Each block below the score takes its y from the measured
 * height of the one above, so the building order matters and a font change moves everything below
 * it. The two scores are only read during this build. The star count comes from ProgressBar's
 * rule, so both views light the same number for a score.
 */
#include "view/element/ResultScoreBoard.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/ui/Button.h"

#include "manager/ScreenManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/element/ProgressBar.h"

namespace app {

namespace {
constexpr double kStarGap = 5;
constexpr double kButtonWidth = 320;
constexpr double kButtonHeight = 68;

// A score is red only at exactly 0.
QString scoreClass(int score) {
    // Any value other than 0 gets the green class, a negative one included.
    return score == 0 ? QStringLiteral("red") : QStringLiteral("green");
}

std::unique_ptr<platform::TextField> centredLine(const QString& html, double y) {
    // The field spans the whole board, so the alignCenter class centres the text on the panel. The
    // html is inserted as markup, so callers must pass well-formed tags.
    auto line = UiManager::getTextField(QStringLiteral("<span class='fontname'><span class='alignCenter'>") +
                                            html + QStringLiteral("</span></span>"),
                                        0, y, ResultScoreBoard::WIDTH, 0, {}, {}, false, true, true);
    line->setTouchable(false);
    return line;
}
}  // namespace

ResultScoreBoard::ResultScoreBoard(int currentScore, int bestScore)
    : _currentScore(currentScore), _bestScore(bestScore) {}

void ResultScoreBoard::onFirstAddedToStage() {
    auto panel =
        TextureManager::getScale9Image(TextureManager::RECT_WHITE_ROUND_BORDER, QRectF(10, 10, 30, 30));
    panel->setSize(WIDTH, HEIGHT);
    panel->setTouchable(false);
    addChild(std::move(panel));

    // The first arg fills %1 with the colour class and the second fills %2 with the number, so the
    // calls must stay in this order.
    auto* score =
        addChild(centredLine(QStringLiteral("<span class='fontSizeMax'><span class='%1'>%2</span></span>"
                                            "<span class='fontSizeNormal'>分</span>")
                                 .arg(scoreClass(_currentScore))
                                 .arg(_currentScore),
                             20));
    score->setName(QStringLiteral("resultScoreBoard_score"));

    auto* best = addChild(
        centredLine(QStringLiteral("<span class='fontSizeNormal'>个人最高<span class='%1'>%2</span>分"
                                   "</span>")
                        .arg(scoreClass(_bestScore))
                        .arg(_bestScore),
                    score->y() + score->textHeight() - 10));
    best->setName(QStringLiteral("resultScoreBoard_best"));

    // A score of 59 lights three stars and 60 lights four; the rest of the five are drawn grey.
    const int lit = ProgressBar::starCount(_currentScore);
    auto stars = std::make_unique<platform::Sprite>();
    stars->setName(QStringLiteral("resultScoreBoard_stars"));
    stars->setTouchable(false);
    double x = 0;
    for (int i = 0; i < 5; ++i) {
        auto star = TextureManager::getImage(i < lit ? TextureManager::STAR_BIG_YELLOW
                                                     : TextureManager::STAR_BIG_GRAY);
        star->setName(i < lit ? QStringLiteral("resultScoreBoard_starLit")
                              : QStringLiteral("resultScoreBoard_star"));
        star->setX(x);
        // Each star starts where the last one ended plus the gap: with stars 50 wide, at 0, 55,
        // 110, 165 and 220.
        x += star->width() + kStarGap;
        stars->addChild(std::move(star));
    }
    // The row is centred only after its stars are in, because its width comes from them. In the
    // same example the row is 270 wide, so x = (580 - 270) / 2 = 155.
    stars->setPosition((WIDTH - stars->width()) / 2, best->y() + best->textHeight() + 25);
    platform::Sprite* row = addChild(std::move(stars));

    const QRectF centre(10, 10, 300, 48);
    auto button = UiManager::getButton(
        QStringLiteral("继续Kelvara"), 0, 0, kButtonWidth, kButtonHeight, UiManager::BLACK,
        UiManager::FONT_SIZE_NORMAL,
        TextureManager::getScale9Image(TextureManager::TESSALY_BTN_BG_BORDER_LIGHT, centre),
        TextureManager::getScale9Image(TextureManager::TESSALY_BTN_BG_BORDER_DARK, centre));
    button->setName(QStringLiteral("resultScoreBoard_continue"));
    // With the fixed widths this is x = (580 - 320) / 2 = 130.
    button->setPosition((WIDTH - kButtonWidth) / 2, row->y() + row->height() + 30);
    // The end of the touch counts wherever the finger has gone.
    button->addTouchListener([](platform::TouchEvent& event) {
        if (event.touch().phase() == platform::TouchPhase::Ended)
            ScreenManager::gotoScreen(ScreenManager::COURSE_SCREEN);
    });
    addChild(std::move(button));
}

}  // namespace app
