#include "platform/display/TextureAtlas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>

#include "platform/log/Log.h"

namespace platform {

bool TextureAtlas::load(const QString& descriptionPath, double scale) {
    _loaded = false;
    _regions.clear();
    _scale = scale > 0 ? scale : 1.0;
    QFile file(descriptionPath);
    if (!file.open(QIODevice::ReadOnly)) {
        log("TextureAtlas: cannot read " + descriptionPath);
        return false;
    }
    QXmlStreamReader xml(&file);
    QString imagePath;
    QHash<QString, QRect> regions;
    if (!xml.readNextStartElement() || xml.name() != QLatin1String("TextureAtlas")) {
        if (!xml.hasError()) xml.raiseError("the root element is not TextureAtlas");
    } else {
        imagePath = xml.attributes().value("imagePath").toString();
        while (xml.readNextStartElement()) {
            if (xml.name() == QLatin1String("SubTexture")) {
                auto a = xml.attributes();
                regions.insert(a.value("name").toString(),
                               QRect(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                                     a.value("height").toInt()));
            }
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError()) {
        log(QString("TextureAtlas: %1 line %2: %3")
                .arg(descriptionPath)
                .arg(xml.lineNumber())
                .arg(xml.errorString()));
        return false;
    }
    QString picturePath = QFileInfo(descriptionPath).dir().filePath(imagePath);
    QImage picture(picturePath);
    if (imagePath.isEmpty() || picture.isNull()) {
        log("TextureAtlas: cannot read the picture " + picturePath);
        return false;
    }
    auto whole = std::make_shared<const QImage>(
        std::move(picture).convertToFormat(QImage::Format_ARGB32_Premultiplied));
    for (auto it = regions.cbegin(); it != regions.cend(); ++it) {
        const QRect rect = it.value() & whole->rect();
        if (_scale == 1.0 || rect.isEmpty()) {
            _regions.insert(it.key(), {whole, it.value(), it.value().size()});
            continue;
        }
        // Each region on its own, so that smoothing never pulls in a neighbour's edge.
        const QSize pixels(std::max(1, static_cast<int>(std::lround(rect.width() * _scale))),
                           std::max(1, static_cast<int>(std::lround(rect.height() * _scale))));
        auto scaled = std::make_shared<const QImage>(
            whole->copy(rect).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        _regions.insert(it.key(), {scaled, scaled->rect(), it.value().size()});
    }
    _loaded = true;
    return true;
}

TextureRegion TextureAtlas::region(const QString& name) const {
    auto it = _regions.constFind(name);
    if (it == _regions.cend()) {
        if (!_reported.contains(name)) {
            _reported.insert(name);
            log("TextureAtlas: no region named " + name);
        }
        return TextureRegion(nullptr, QRect(), name);
    }
    return TextureRegion(it->picture, it->pixels, it->size, name);
}

}  // namespace platform
