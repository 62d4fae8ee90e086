#include "manager/UiManager.h"

#include <QXmlStreamReader>
#include <QImage>
#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Sprite.h"
#include "platform/display/StyleSheet.h"
#include "platform/display/TextField.h"
#include "platform/display/TouchEvent.h"
#include "platform/display/WeakRef.h"
#include "platform/native/Device.h"
#include "platform/storage/Storage.h"
#include "util/Util.h"

namespace app {

namespace {
#ifdef ORVANE_EDITION_SENIOR
Edition g_edition = Edition::Senior;
#else
Edition g_edition = Edition::Primary;
#endif
std::optional<QPointF> g_clickStart;
std::optional<QPointF> g_clickEnd;
platform::WeakRef<platform::Sprite> g_landingLayer;
platform::WeakRef<platform::TextField> g_debugText;
}  // namespace

Edition UiManager::edition() { return g_edition; }
void UiManager::setEdition(Edition edition) { g_edition = edition; }

bool UiManager::isIOS7() {
    const QString os = platform::Device::instance().osText();
    return os.contains("iP") && os.contains('7');
}

bool UiManager::isIOS8() {
    const QString os = platform::Device::instance().osText();
    return os.contains("iP") && os.contains('8');
}

UiManager::DesignSpace UiManager::computeDesignSpace(QSize stage, QSize screen, bool ios7or8,
                                                     const QList<QSize>& table) {
    DesignSpace space;
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i] == stage || table[i] == screen) {
            space.row = static_cast<int>(i);
            break;
        }
    }
    space.enabledWidth = stage.width();
    space.enabledHeight = stage.height() - (ios7or8 ? 40 : 0);
    // With no known row the canvas still spans the stage's width, not a fixed half scale.
    space.scale = space.row >= 0 ? table[space.row].width() / 640.0 : stage.width() / 640.0;
    if (space.scale <= 0) space.scale = 1.0;
    space.offetHeight = static_cast<int>(std::trunc((space.enabledHeight - 920 * space.scale) / space.scale));
    return space;
}

QList<QSize> UiManager::loadScreenTable() {
    QList<QSize> table;
    auto bytes = platform::Storage::readAll(platform::Storage::installPath("resolution.xml"));
    if (!bytes) {
        debug("screen-size table missing");
        return table;
    }
    QXmlStreamReader xml(*bytes);
    if (!xml.readNextStartElement()) return table;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("item")) {
            auto attrs = xml.attributes();
            table.append(QSize(attrs.value("width").toInt(), attrs.value("height").toInt()));
        }
        xml.skipCurrentElement();
    }
    return table;
}

QString UiManager::fontFor(const QString& manufacturer) {
    if (manufacturer.contains("iOS")) return QStringLiteral("Arial Unicode MS");
    if (manufacturer.contains("Android")) return QStringLiteral("sans");
    return {};
}

QString UiManager::getScoreColor(int score) {
    if (score >= 0 && score <= 59) return QStringLiteral("red");
    if (score >= 60 && score <= 79) return QStringLiteral("orange");
    if (score >= 80 && score <= 100) return QStringLiteral("green");
    return {};
}

std::shared_ptr<const platform::StyleSheet> UiManager::buildStyleSheet(const QString& fontFamily) {
    using platform::TextAlign;
    using platform::TextStyle;
    auto sheet = std::make_shared<platform::StyleSheet>();
    auto colour = [&](const char* name, quint32 rgb) {
        TextStyle s;
        s.color = rgb;
        sheet->setStyle(name, s);
    };
    colour("red", 0xFD576E);
    colour("blue", 0x0000FF);
    colour("green", 0x1ABB9B);
    colour("role", 0x00A79E);
    colour("black", 0x000000);
    colour("white", 0xFFFFFF);
    colour("gray", 0xCFD1D2);
    colour("orange", 0xFF9936);
    colour("defaultBlue", 0x2A9EC3);
    colour("resultCurrentScore", 0x2A9EC3);
    TextStyle best;
    best.color = 0x2A9EC3;
    best.bold = true;
    sheet->setStyle("resultBestScore", best);
    TextStyle bold;
    bold.bold = true;
    sheet->setStyle("resultBestOther", bold);
    TextStyle family;
    family.font = fontFamily;
    sheet->setStyle("fontname", family);
    auto size = [&](const char* name, double points) {
        TextStyle s;
        s.size = points;
        sheet->setStyle(name, s);
    };
    size("fontSizeMax", 64);
    size("fontSizeBig", 36);
    size("fontSizeNormal", 30);
    size("fontSizeSmall", 24);
    TextStyle leading;
    leading.leading = 15;
    sheet->setStyle("leading", leading);
    TextStyle right;
    right.align = TextAlign::Right;
    sheet->setStyle("alignRight", right);
    TextStyle centre;
    centre.align = TextAlign::Center;
    sheet->setStyle("alignCenter", centre);
    return sheet;
}

std::unique_ptr<platform::TextField> UiManager::getTextField(const QString& text, double x, double y, double width,
                                                             double height, std::optional<quint32> color,
                                                             std::optional<double> size, bool bold, bool html,
                                                             bool useStyleSheet, const QString& align) {
    auto field = std::make_unique<platform::TextField>();
    field->setWordWrap(true);
    field->setHtml(html);
    if (useStyleSheet) {
        field->setStyleSheet(style ? style : buildStyleSheet(font));
    } else {
        platform::TextFormat format;
        format.font = font;
        if (size) format.size = *size;
        if (color) format.color = *color;
        format.bold = bold;
        format.align = align == QLatin1String("center")  ? platform::TextAlign::Center
                       : align == QLatin1String("right") ? platform::TextAlign::Right
                                                         : platform::TextAlign::Left;
        field->setFormat(format);
    }
    if (width != 0) field->setWidth(width);
    if (height != 0) field->setHeight(height);
    if (x != 0) field->setX(x);
    if (y != 0) field->setY(y);
    field->setText(text);
    return field;
}

bool UiManager::isClick(const platform::DisplayObject* view, const platform::TouchEvent& event) {
    using platform::TouchPhase;
    if (const auto* began = event.touch(view, TouchPhase::Began)) g_clickStart = began->location(view);
    const auto* ended = event.touch(view, TouchPhase::Ended);
    if (ended) g_clickEnd = ended->location(view);
    std::optional<int> distance;
    if (g_clickStart && g_clickEnd) {
        QPointF d = *g_clickEnd - *g_clickStart;
        distance = static_cast<int>(std::sqrt(d.x() * d.x() + d.y() * d.y()));
    }
    if (ended) resetClick();
    return distance && *distance < 20;
}

void UiManager::resetClick() {
    g_clickStart.reset();
    g_clickEnd.reset();
}

static QString landingFile(QSize screen) {
    if (!UiManager::isIOS()) return QStringLiteral("Default-Portrait@2x.png");
    const struct {
        int w, h;
        const char* file;
    } files[] = {{320, 480, "Default.png"},
                 {640, 960, "Default@2x.png"},
                 {640, 1136, "Default-568h@2x.png"},
                 {768, 1024, "Default-Portrait.png"},
                 {1536, 2048, "Default-Portrait@2x.png"},
                 {750, 1334, "LaunchImage-800-667h@2x.png"},
                 {1080, 1920, "LaunchImage-800-Portrait-736h@3x.png"}};
    for (const auto& f : files)
        if (screen == QSize(f.w, f.h) || screen == QSize(f.h, f.w)) return QString::fromLatin1(f.file);
    return QStringLiteral("Default-Portrait@2x.png");
}

QRectF UiManager::landingRect(QSize stagePixels) {
    const double w = stagePixels.width(), h = stagePixels.height();
    double width, height;
    if (w / 640.0 > h / 920.0) {
        width = w;
        height = 920.0 * w / 640.0;
    } else {
        width = 640.0 * h / 920.0;
        height = h;
    }
    return {(w - width) / 2, (h - height) / 2, width, height};
}

void UiManager::showLanding(platform::Sprite* overlay, QSize stagePixels) {
    g_landingLayer = overlay;
    if (!overlay) return;
    const QString path = platform::Storage::installPath(landingFile(platform::Device::instance().screenResolution()));
    auto bytes = platform::Storage::readAll(path);
    QImage picture;
    if (!bytes || !picture.loadFromData(*bytes)) {
        app::debug("launch image unreadable: " + path);
        return;
    }
    auto image = std::make_unique<platform::Image>(picture);
    image->setSmoothing(true);
    QRectF rect = landingRect(stagePixels);
    image->setPosition(rect.x(), rect.y());
    image->setSize(rect.width(), rect.height());
    overlay->addChild(std::move(image));
}

void UiManager::hideLanding() {
    if (auto* layer = g_landingLayer.get()) layer->removeChildren();
}

void UiManager::clear() {
    if (auto* text = g_debugText.get()) text->setText({});
}

platform::TextField* UiManager::debugText() { return g_debugText.get(); }

}  // namespace app
