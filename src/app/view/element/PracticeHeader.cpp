/*
 * Stateless builders that put together header pieces from TextureManager and UiManager parts. Each
 * returns a std::unique_ptr or a plain value, so the caller owns the result until it hands it on
 * to a parent. Since nothing is kept between calls, every call makes new objects.
 */
#include "view/element/PracticeHeader.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/TextField.h"
#include "platform/ui/Header.h"

#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

std::unique_ptr<platform::DisplayObject> PracticeHeader::ground(double width, double height) {
    auto ground = TextureManager::getScale9Image(TextureManager::RECT_GRAY_LIGHT, QRectF(5, 5, 40, 40));
    ground->setSize(width, height);
    // The ground is only a backdrop, so it must not take touches itself.
    ground->setTouchable(false);
    return ground;
}

platform::TextFormat PracticeHeader::format(double size, quint32 color, bool bold) {
    platform::TextFormat f;
    f.font = UiManager::font;
    f.size = size;
    f.color = color;
    f.bold = bold;
    return f;
}

std::unique_ptr<platform::Sprite> PracticeHeader::backArea(std::unique_ptr<platform::DisplayObject> block,
                                                           const QString& iconRegion) {
    auto area = std::make_unique<platform::Sprite>();
    // The block is sized before the move, because the pointer is empty afterwards.
    block->setSize(130, UiManager::HEAD_HEIGHT);
    area->addChild(std::move(block));
    auto icon = TextureManager::getImage(iconRegion);
    // Centres the icon across the 130 wide block: an icon 50 wide lands at x = 40.
    icon->setPosition((130 - icon->width()) / 2, 20);
    area->addChild(std::move(icon));
    return area;
}

std::unique_ptr<platform::Header> PracticeHeader::courseBand(const QString& courseName,
                                                             const QString& coursePage) {
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    auto name =
        UiManager::getTextField(courseName, 0, 0, 0, 0, UiManager::BLACK, UiManager::FONT_SIZE_NORMAL);
    // The name is set while the pointer is still held here; after push_back it is null.
    name->setName(QStringLiteral("courseBand_name"));
    left.push_back(std::move(name));
    std::vector<std::unique_ptr<platform::DisplayObject>> right;
    auto page =
        UiManager::getTextField("P" + coursePage, 0, 0, 0, 0, UiManager::BLACK, UiManager::FONT_SIZE_NORMAL);
    page->setName(QStringLiteral("courseBand_page"));
    right.push_back(std::move(page));
    auto band = UiManager::getCommonHeader(
        TextureManager::getScale9Image(TextureManager::RECT_GRAY_DARK, QRectF(5, 5, 40, 40)), {}, {},
        std::move(left), std::move(right));
    band->setHeight(UiManager::SUB_HEADER_HEIGHT);
    band->layout();
    // Puts the band's top edge at HEAD_HEIGHT, so it starts where a header of that height ends.
    band->setY(UiManager::HEAD_HEIGHT);
    return band;
}

}  // namespace app
