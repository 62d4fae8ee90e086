#pragma once

#include <QList>
#include <QVariantMap>
#include <optional>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class Scale9Image;
}  // namespace platform

namespace app {

// A unit's row of the unit list, 580 x 84: the unit's name and one icon telling whether its content is
// downloaded (download) and whether its test list is open (fold) or closed (expand).
class UnitItem final : public platform::Sprite {
public:
    explicit UnitItem(QVariantMap unit);

    // The unit's record (id, name, the list's indexId); replacing it changes nothing shown.
    QVariantMap data;
    // The record's indexId as it was when the row was first shown.
    int _indexId = -1;

    platform::Scale9Image* bg = nullptr;
    platform::Image* downloadImg = nullptr;
    platform::Image* expandImg = nullptr;
    platform::Image* foldImg = nullptr;

    // 1 and 2 the download icon, 3 the expand icon, 4 the fold icon, anything else none.
    void showBtn(int state = 0);
    // Whether the unit's folder exists in resource/; the list does not change the answer.
    bool isDownload(const std::optional<QList<QVariantMap>>& unitList = {}) const;
    int unitId() const;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;
};

}  // namespace app
