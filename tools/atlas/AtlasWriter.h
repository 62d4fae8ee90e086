#pragma once

#include <QImage>
#include <QString>
#include <vector>

#include "UiRegions.h"

namespace atlas {

// Packs and draws the regions into one picture and writes it with its description
// <TextureAtlas imagePath="ui.png"><SubTexture name x y width height/>...</TextureAtlas>.
bool writeAtlas(const std::vector<Region>& regions, const QString& folder, QString* error);

// Writes a PNG at the strongest compression.
bool savePng(const QImage& image, const QString& path, QString* error);
bool saveText(const QByteArray& text, const QString& path, QString* error);

}  // namespace atlas
