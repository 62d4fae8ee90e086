#include "AtlasWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <QXmlStreamWriter>

#include "AtlasPacker.h"

namespace atlas {

namespace {

constexpr int kMaxSide = 2048;
constexpr int kPadding = 2;

bool makeFolderFor(const QString& path, QString* error) {
    if (QDir().mkpath(QFileInfo(path).absolutePath())) {
        return true;
    }
    *error = QStringLiteral("cannot create the folder of %1").arg(path);
    return false;
}

}  // namespace

bool savePng(const QImage& image, const QString& path, QString* error) {
    if (!makeFolderFor(path, error)) {
        return false;
    }
    QImageWriter writer(path, "png");
    writer.setQuality(0);  // PNG reads quality 0 as the highest compression level
    if (!writer.write(image)) {
        *error = QStringLiteral("%1: %2").arg(path, writer.errorString());
        return false;
    }
    return true;
}

bool saveText(const QByteArray& text, const QString& path, QString* error) {
    if (!makeFolderFor(path, error)) {
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size()) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}

bool writeAtlas(const std::vector<Region>& regions, const QString& folder, QString* error) {
    std::vector<QSize> sizes;
    sizes.reserve(regions.size());
    for (const Region& region : regions) {
        sizes.emplace_back(region.width, region.height);
    }
    const std::optional<AtlasPacker::Layout> layout = AtlasPacker(kMaxSide, kPadding).pack(sizes);
    if (!layout) {
        *error = QStringLiteral("the regions do not fit into %1 x %1").arg(kMaxSide);
        return false;
    }

    QImage image(layout->canvas, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    for (size_t i = 0; i < regions.size(); ++i) {
        const QRect rect(layout->positions[i], sizes[i]);
        painter.save();
        painter.setClipRect(rect);  // a region never paints into its neighbour's padding
        painter.translate(rect.topLeft());
        regions[i].draw(painter, QRectF(0, 0, rect.width(), rect.height()));
        painter.restore();
    }
    painter.end();

    QByteArray xmlText;
    QXmlStreamWriter xml(&xmlText);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement("TextureAtlas");
    xml.writeAttribute("imagePath", "ui.png");
    for (size_t i = 0; i < regions.size(); ++i) {
        xml.writeEmptyElement("SubTexture");
        xml.writeAttribute("name", regions[i].name);
        xml.writeAttribute("x", QString::number(layout->positions[i].x()));
        xml.writeAttribute("y", QString::number(layout->positions[i].y()));
        xml.writeAttribute("width", QString::number(regions[i].width));
        xml.writeAttribute("height", QString::number(regions[i].height));
    }
    xml.writeEndElement();
    xml.writeEndDocument();

    return savePng(image.convertToFormat(QImage::Format_ARGB32), folder + "/ui.png", error) &&
           saveText(xmlText, folder + "/ui.xml", error);
}

}  // namespace atlas
