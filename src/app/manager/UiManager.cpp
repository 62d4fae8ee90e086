#include "manager/UiManager.h"

#include <QXmlStreamReader>
#include <cmath>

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

}  // namespace app
