#include "view/element/PracticeItemScore.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/log/Log.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

void PracticeItemScore::onFirstAddedToStage() {
    _green = addChild(TextureManager::getImage(TextureManager::SCORE_BG_GREEN));
    _orange = addChild(TextureManager::getImage(TextureManager::SCORE_BG_ORANGE));
    _pink = addChild(TextureManager::getImage(TextureManager::SCORE_BG_PINK));
    _green->setName(TextureManager::SCORE_BG_GREEN);
    _orange->setName(TextureManager::SCORE_BG_ORANGE);
    _pink->setName(TextureManager::SCORE_BG_PINK);
    _text = addChild(UiManager::getTextField({}, 0, 0, _green->width(), 0, UiManager::WHITE,
                                             UiManager::FONT_SIZE_BIG, false, false, false,
                                             QStringLiteral("center")));
    setVisible(false);
}

void PracticeItemScore::show(int score) {
    if (!_text) {
        // Owners add the badge before its first score; without parts there is nothing to show.
        platform::log("PracticeItemScore: score " + QString::number(score) +
                      " shown before the badge was added");
        return;
    }
    setVisible(true);
    // The score bands of the shared colour rule; outside 0..100 the backgrounds stay as they are.
    const QString band = UiManager::getScoreColor(score);
    if (!band.isEmpty()) {
        _pink->setVisible(band == QLatin1String("red"));
        _orange->setVisible(band == QLatin1String("orange"));
        _green->setVisible(band == QLatin1String("green"));
    }
    _text->setText(QString::number(score));
    // Three digits would touch the disc's edge at the badge's size.
    platform::TextFormat format = _text->format();
    format.size = score >= 100 ? UiManager::FONT_SIZE_SMALL : UiManager::FONT_SIZE_BIG;
    _text->setFormat(format);
    _text->setY((_green->height() - _text->height()) / 2);
}

void PracticeItemScore::dispose() {
    _green = _orange = _pink = nullptr;
    _text = nullptr;
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
