#include "view/element/PracticeFoot.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"

#include "event/PracticeEvent.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

PracticeFoot::PracticeFoot() {
    auto bar = TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, QRectF(5, 5, 40, 40));
    bar->setSize(WIDTH, HEIGHT);
    bar->setTouchable(false);
    addChild(std::move(bar));

    playAll = addChild(TextureManager::getImage(TextureManager::PLAY_ALL));
    playAll->setName(QStringLiteral("practiceFoot_playAll"));
    playAll->setPosition(20, (HEIGHT - playAll->height()) / 2);
    pauseAll = addChild(TextureManager::getImage(TextureManager::PAUSE_ALL));
    pauseAll->setName(QStringLiteral("practiceFoot_pauseAll"));
    pauseAll->setPosition(20, (HEIGHT - pauseAll->height()) / 2);
    pauseAll->setVisible(false);

    txt = addChild(
        UiManager::getTextField(PLAY_LABEL, 0, 0, 0, 0, UiManager::WHITE, UiManager::FONT_SIZE_NORMAL));
    txt->setName(QStringLiteral("practiceFoot_txt"));
    txt->setPosition(playAll->x() + playAll->width() + 20, (HEIGHT - txt->textHeight()) / 2);

    addTouchListener([this](platform::TouchEvent& event) { onTouch(event); });
    _bus.listen(PracticeEvent::PLAY_All_COMPLETE, [this](const BusEvent&) { showPlayFace(); });
}

PracticeFoot::~PracticeFoot() = default;

void PracticeFoot::showPlayFace() {
    if (!txt) return;
    playAll->setVisible(true);
    pauseAll->setVisible(false);
    txt->setText(PLAY_LABEL);
}

void PracticeFoot::showPauseFace() {
    if (!txt) return;
    playAll->setVisible(false);
    pauseAll->setVisible(true);
    txt->setText(PAUSE_LABEL);
}

// No distance test: a touch counts by where it began, wherever it ends.
void PracticeFoot::onTouch(platform::TouchEvent& event) {
    const platform::Touch& touch = event.touch();
    if (touch.phase() == platform::TouchPhase::Began) {
        const bool onText = touch.isOn(txt);
        if (touch.isOn(playAll) || (onText && txt->text() == PLAY_LABEL))
            _pressed = Pressed::Play;
        else if (touch.isOn(pauseAll) || (onText && txt->text() == PAUSE_LABEL))
            _pressed = Pressed::Pause;
        else
            _pressed = Pressed::None;
        return;
    }
    if (touch.phase() != platform::TouchPhase::Ended) return;
    const Pressed pressed = _pressed;
    _pressed = Pressed::None;
    if (pressed == Pressed::Play) {
        showPauseFace();
        Messager::getInstance().dispatchEvent(PracticeEvent(PracticeEvent::PLAY_ALL));
    } else if (pressed == Pressed::Pause) {
        showPlayFace();
        Messager::getInstance().dispatchEvent(PracticeEvent(PracticeEvent::PAUSE_ALL));
    }
}

void PracticeFoot::dispose() {
    _bus.clear();
    removeTouchListeners();
    playAll = pauseAll = nullptr;
    txt = nullptr;
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
