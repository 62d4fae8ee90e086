/*
 * Draws one list row and keeps its three status icons stacked in the same place, with showBtn
 * deciding which is seen. The first state is worked out when the row joins the display, from the
 * unit's folder on disk and whether a pupil is logged in. Later changes need another showBtn call,
 * as nothing here watches the folder.
 */
#include "view/element/UnitItem.h"

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextField.h"
#include "platform/storage/Storage.h"

#include "manager/DataManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
constexpr double kIconX = 500;
constexpr double kIconY = 12;

platform::Image* addIcon(platform::DisplayObject& row, const QString& region) {
    auto icon = TextureManager::getImage(region);
    icon->setPosition(kIconX, kIconY);
    // Icons start hidden, so none shows until showBtn picks one.
    icon->setVisible(false);
    return row.addChild(std::move(icon));
}
}  // namespace

UnitItem::UnitItem(QVariantMap unit) : data(std::move(unit)) {}

int UnitItem::unitId() const {
    return StateManager::toInt(data.value("id"));
}

void UnitItem::onFirstAddedToStage() {
    _indexId = StateManager::toInt(data.value("indexId"));
    auto face = TextureManager::getScale9Image(TextureManager::RECT_WHITE_BORDER, {5, 5, 40, 40});
    face->setSize(580, 84);
    bg = addChild(std::move(face));
    addChild(UiManager::getTextField(data.value("name").toString(), 20, 23, 0, 0, UiManager::BLACK,
                                     UiManager::FONT_SIZE_NORMAL));
    downloadImg = addIcon(*this, TextureManager::TESSALY_UNIT_DOWNLOAD);
    expandImg = addIcon(*this, TextureManager::TESSALY_UNIT_EXPEND);
    foldImg = addIcon(*this, TextureManager::TESSALY_UNIT_FOLD);
    // Without the folder the state is 2. With it, a logged-in pupil gets the expand icon (3),
    // while no pupil leaves the download icon (1).
    if (!isDownload())
        showBtn(2);
    else
        showBtn(StateManager::studentId > 0 ? 3 : 1);
}

void UnitItem::showBtn(int state) {
    // The icons exist only between the first display and dispose; a call outside that time is
    // dropped, not remembered.
    if (!downloadImg) return;
    downloadImg->setVisible(state == 1 || state == 2);
    expandImg->setVisible(state == 3);
    foldImg->setVisible(state == 4);
}

bool UnitItem::isDownload(const std::optional<QList<QVariantMap>>&) const {
    const int id = unitId();
    return platform::Storage::isDirectory(DataManager::getResourceDir(id) +
                                          DataManager::getUnitResourceDir(id));
}

void UnitItem::dispose() {
    data.clear();
    bg = nullptr;
    downloadImg = expandImg = foldImg = nullptr;
    platform::Sprite::dispose();
}

}  // namespace app
