/*
 * Stacks two faces and a label, and switches between the looks by hiding or showing the upper face
 * and recolouring the text. The state is held in _available from construction on, so it can be set
 * before the parts exist; the build ends by applying it.
 */
#include "view/question/OralSwitchBarButtonItem.h"

#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
const QRectF kGrid(25, 25, 80, 18);
constexpr quint32 kGrey = 0x6C6E70;
}  // namespace

OralSwitchBarButtonItem::OralSwitchBarButtonItem(int kind, const QString& label, double width, double height)
    : _label(label), _width(width), _height(height), _available(kind == 1) {}

void OralSwitchBarButtonItem::onFirstAddedToStage() {
    auto dimmed =
        TextureManager::getScale9Image(TextureManager::TESSALY_BTN_BG_BLUE_LIGHT_BORDER_STYLE2, kGrid);
    dimmed->setSize(_width, _height);
    // This face stays visible in both states; the highlighted one, added after it at the same
    // size, covers it when shown.
    _dimmed = addChild(std::move(dimmed));
    auto highlighted =
        TextureManager::getScale9Image(TextureManager::TESSALY_BTN_BG_BLUE_LIGHT_STYLE2, kGrid);
    highlighted->setSize(_width, _height);
    _highlighted = addChild(std::move(highlighted));
    auto label = UiManager::getTextField(_label, 0, 0, 0, 0, UiManager::WHITE, UiManager::FONT_SIZE_NORMAL);
    label->setWordWrap(false);
    label->setTouchable(false);
    _labelTxt = addChild(std::move(label));
    // The text is measured after it is added, then centred: a label 80 wide on a button 120 wide
    // starts at x = 20.
    _labelTxt->setPosition((_width - _labelTxt->textWidth()) / 2, (_height - _labelTxt->textHeight()) / 2);
    show(_available);
}

void OralSwitchBarButtonItem::setAvailable() {
    show(true);
}

void OralSwitchBarButtonItem::setUnvailable() {
    show(false);
}

void OralSwitchBarButtonItem::show(bool available) {
    _available = available;
    // Before the build only the state is stored.
    if (!_labelTxt) return;
    _highlighted->setVisible(available);
    platform::TextFormat format = _labelTxt->format();
    format.color = available ? UiManager::WHITE : kGrey;
    _labelTxt->setFormat(format);
}

void OralSwitchBarButtonItem::dispose() {
    _dimmed = _highlighted = nullptr;
    _labelTxt = nullptr;
    Sprite::dispose();
}

}  // namespace app
