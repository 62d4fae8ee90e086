#include "manager/TextureManager.h"

#include "platform/display/Image.h"
#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/TextureAtlas.h"
#include "platform/storage/Storage.h"

#include "manager/UiManager.h"

namespace app {

namespace {
std::unique_ptr<platform::TextureAtlas>& atlasSlot() {
    static std::unique_ptr<platform::TextureAtlas> atlas;
    return atlas;
}

platform::TextureRegion regionOf(const QString& name) {
    auto& atlas = atlasSlot();
    // A missing atlas or region draws as the placeholder; the atlas logs the name once.
    return atlas ? atlas->region(name) : platform::TextureRegion();
}
}  // namespace

void TextureManager::init() {
    auto atlas = std::make_unique<platform::TextureAtlas>();
    // Resampled once to the design scale: regions drawn on a screen then copy pixels unscaled.
    atlas->load(platform::Storage::installPath("atlas/ui.xml"), UiManager::deviceDesignSpace().scale);
    atlasSlot() = std::move(atlas);
}

bool TextureManager::isReady() {
    return atlasSlot() && atlasSlot()->isLoaded();
}

platform::TextureAtlas* TextureManager::atlas() {
    return atlasSlot().get();
}

std::unique_ptr<platform::Image> TextureManager::getImage(const QString& name) {
    return std::make_unique<platform::Image>(regionOf(name));
}

std::unique_ptr<platform::Scale9Image> TextureManager::getScale9Image(const QString& name,
                                                                      const QRectF& centre) {
    return std::make_unique<platform::Scale9Image>(regionOf(name), centre);
}

std::unique_ptr<platform::Scale3Image> TextureManager::getScale3Image(const QString& name, double first,
                                                                      double second,
                                                                      const QString& direction) {
    auto dir = direction == QLatin1String("vertical") ? platform::Scale3Image::Direction::Vertical
                                                      : platform::Scale3Image::Direction::Horizontal;
    return std::make_unique<platform::Scale3Image>(regionOf(name), first, second, dir);
}

}  // namespace app
