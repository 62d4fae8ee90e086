#pragma once

#include <QHash>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

#include "platform/display/TextureRegion.h"

namespace platform {

// One picture and its named regions, read once from a description of the form
//   <TextureAtlas imagePath="ui.png"><SubTexture name="back" x="0" y="0" width="40" height="40"/>...
// The picture path is relative to the description's folder. Loaded at a scale, each region is
// resampled once to that many pixels per unit, so that drawing it at the device's scale is a copy of
// pixels; its size stays in units.
class TextureAtlas final {
public:
    TextureAtlas() = default;
    TextureAtlas(const TextureAtlas&) = delete;
    TextureAtlas& operator=(const TextureAtlas&) = delete;

    // Reads the description and its picture. A failure is logged and leaves the atlas empty.
    bool load(const QString& descriptionPath, double scale = 1.0);
    double scale() const { return _scale; }

    bool isLoaded() const { return _loaded; }
    bool contains(const QString& name) const { return _regions.contains(name); }
    QStringList names() const { return _regions.keys(); }
    // A missing name is logged once and gives a null region, which draws as a placeholder.
    TextureRegion region(const QString& name) const;

private:
    struct Entry {
        std::shared_ptr<const QImage> picture;
        QRect pixels;
        QSize size;  // units
    };

    QHash<QString, Entry> _regions;
    bool _loaded = false;
    double _scale = 1.0;
    mutable QSet<QString> _reported;
};

}  // namespace platform
