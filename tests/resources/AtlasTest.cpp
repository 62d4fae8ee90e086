#include <QFile>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QXmlStreamReader>
#include <vector>

#include <gtest/gtest.h>

namespace {

const QString kAtlasDir = QStringLiteral(ORVANE_INSTALL_DIR "/atlas/");

// Every region name the app's views and its texture constants name, in the order the constants are declared.
constexpr const char* kNamedRegions[] = {
    // asked for by views
    "arrow-home-item",
    "avatar-common",
    "avatar-user-bg",
    "back",
    "btn-bg-white-light",
    "circle-gray",
    "circle-orange",
    "drill",
    "finish",
    "graph",
    "icon-class",
    "icon-practice",
    "icon-home",
    "icon-setting",
    "input-bg",
    "item-gray-dark",
    "item-gray-light",
    "pause",
    "pause-all",
    "play-arrow",
    "play-original",
    "play-all",
    "progress-bg",
    "record",
    "rect-gray-dark",
    "rect-gray-dark-round-border",
    "rect-gray-dark-round-half",
    "rect-gray-light",
    "rect-green-dark",
    "rect-white",
    "rect-white-border",
    "rect-white-round",
    "rect-white-round-border",
    "rect-black",
    "rect-black-round",
    "score-bg-green",
    "score-bg-orange",
    "score-bg-pink",
    "star-big-gray",
    "star-big-yellow",
    "star-gray",
    "star-yellow",
    "sync-off",
    "sync-on",
    "record-over",
    "loadingImg",
    "syncRedCircle",
    "tessaly_back",
    "tessaly_btn_bg-blue-light-style2",
    "tessaly_btn_bg-blue-light-bordor-style2",
    "tessaly_btn-bg-blue-dark",
    "tessaly_btn-bg-blue-light",
    "tessaly_btn-bg-border-dark",
    "tessaly_btn-bg-border-light",
    "tessaly_btn-bg-yellow-border-dark",
    "tessaly_btn-bg-yellow-light",
    "tessaly_icon-aboutus",
    "tessaly_icon-book",
    "tessaly_icon-clean",
    "tessaly_icon-feedback",
    "tessaly_icon-password",
    "tessaly_icon-phone",
    "tessaly_icon-profile",
    "tessaly_icon-version",
    "tessaly_icon-search-school",
    "tessaly_progress-left",
    "tessaly_progress-right",
    "tessaly_rect-orange",
    "tessaly_rect-blue-dark",
    "tessaly_rect-blue-dark-round-small",
    "tessaly_rect-blue-light",
    "tessaly_rect-pink",
    "tessaly_score-bg-blue",
    "tessaly_score-bg-blue-outline",
    "tessaly_triangle-gray-dark",
    "tessaly_unit-download",
    "tessaly_unit-expend",
    "tessaly_unit-fold",
    "tessaly_play-blue",
    // declared, asked for by no view
    "btn-bg-border-dark",
    "btn-bg-border-light",
    "btn-bg-green-dark",
    "btn-bg-green-light",
    "btn-bg-white-dark",
    "checkbox-checked",
    "checkbox-unchecked",
    "fireworks",
    "icon-book",
    "icon-clean",
    "icon-password",
    "icon-feedback",
    "icon-message",
    "icon-phone",
    "icon-profile",
    "icon-qq",
    "icon-rank",
    "icon-version",
    "play-unlogin",
    "progress-fill",
    "progress-left",
    "progress-right",
    "rect-gray-dark-round",
    "rect-gray-light-border",
    "rect-green-dark-round-small",
    "rect-green-light",
    "share-qzone",
    "share-wechat",
    "slider-off",
    "slider-on",
    "load-pro",
    "play-green",
    "tessaly_choosebook-selected",
    "tessaly_choosebook-unselected",
    "tessaly_progress-fill",
    "tessaly_unit-bg-available",
    "tessaly_unit-bg-unavailable",
    "tessaly_unit-lock",
    // our own
    "picker-chosen",
};
static_assert(std::size(kNamedRegions) == 118);

// The stretch grids the views cut regions with. A nine-slice centre needs corners on its far side as large
// as on its near side; a three-slice needs at least one pixel after its middle part.
struct Grid {
    std::vector<const char*> names;
    QRect nineSliceCentre;  // null for a three-slice grid
    int first = 0;
    int middle = 0;
};
const Grid kGrids[] = {
    {{"rect-gray-light", "rect-gray-dark", "rect-black", "rect-black-round", "rect-green-dark", "rect-white",
      "rect-white-border", "item-gray-dark", "item-gray-light", "tessaly_rect-blue-dark",
      "tessaly_rect-blue-dark-round-small"},
     QRect(5, 5, 40, 40)},
    {{"rect-gray-dark", "tessaly_rect-blue-dark"}, QRect(5, 5, 30, 30)},
    {{"rect-white-round", "rect-white-round-border", "rect-gray-dark-round-border",
      "rect-gray-dark-round-half", "rect-black-round"},
     QRect(10, 10, 30, 30)},
    {{"tessaly_btn-bg-blue-dark", "tessaly_btn-bg-blue-light", "tessaly_btn-bg-border-dark",
      "tessaly_btn-bg-border-light"},
     QRect(30, 0, 260, 68)},
    {{"tessaly_btn_bg-blue-light-style2", "tessaly_btn_bg-blue-light-bordor-style2"}, QRect(25, 25, 80, 18)},
    {{"progress-bg"}, QRect(20, 2, 60, 44)},
    {{"picker-chosen"}, QRect(10, 0, 30, 80)},
    {{"tessaly_progress-left", "tessaly_progress-right"}, QRect(0, 0, 18, 44)},
    {{"tessaly_progress-fill"}, QRect(5, 5, 40, 34)},
    {{"btn-bg-white-light", "tessaly_btn-bg-border-dark", "tessaly_btn-bg-yellow-light",
      "tessaly_btn-bg-yellow-border-dark", "tessaly_btn-bg-blue-light", "tessaly_btn-bg-blue-dark"},
     QRect(),
     25,
     270},
};

struct Atlas {
    QString imagePath;
    std::vector<std::pair<QString, QRect>> regions;
    QHash<QString, QRect> byName;
    QString error;
};

Atlas readAtlas() {
    Atlas atlas;
    QFile file(kAtlasDir + "ui.xml");
    if (!file.open(QIODevice::ReadOnly)) {
        atlas.error = file.errorString();
        return atlas;
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement) {
            continue;
        }
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"TextureAtlas") {
            atlas.imagePath = a.value("imagePath").toString();
        } else if (xml.name() == u"SubTexture") {
            const QString name = a.value("name").toString();
            const QRect rect(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(),
                             a.value("height").toInt());
            atlas.regions.emplace_back(name, rect);
            atlas.byName.insert(name, rect);
        }
    }
    if (xml.hasError()) {
        atlas.error = xml.errorString();
    }
    return atlas;
}

class AtlasTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { atlas = new Atlas(readAtlas()); }
    static void TearDownTestSuite() {
        delete atlas;
        atlas = nullptr;
    }
    static Atlas* atlas;
};
Atlas* AtlasTest::atlas = nullptr;

TEST_F(AtlasTest, DescriptionParsesAndNamesItsPicture) {
    ASSERT_TRUE(atlas->error.isEmpty()) << atlas->error.toStdString();
    EXPECT_EQ(atlas->imagePath, "ui.png");
    EXPECT_EQ(atlas->byName.size(), qsizetype(atlas->regions.size())) << "a region name is listed twice";
}

TEST_F(AtlasTest, HoldsEveryNamedRegion) {
    for (const char* name : kNamedRegions) {
        EXPECT_TRUE(atlas->byName.contains(name)) << name;
    }
}

TEST_F(AtlasTest, HoldsTheHundredRingFramesNumberedFromZero) {
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_TRUE(atlas->byName.contains(QStringLiteral("pro-a%1").arg(frame))) << frame;
    }
    EXPECT_FALSE(atlas->byName.contains("pro-a100"));
}

TEST_F(AtlasTest, RegionsFitTheStretchGridsTheyAreCutWith) {
    for (const Grid& grid : kGrids) {
        for (const char* name : grid.names) {
            ASSERT_TRUE(atlas->byName.contains(name)) << name;
            const QRect region = atlas->byName.value(name);
            if (!grid.nineSliceCentre.isNull()) {
                const QRect& c = grid.nineSliceCentre;
                EXPECT_GE(region.width(), 2 * c.x() + c.width()) << name;
                EXPECT_GE(region.height(), 2 * c.y() + c.height()) << name;
            } else {
                EXPECT_GT(region.width(), grid.first + grid.middle) << name;
            }
        }
    }
}

TEST_F(AtlasTest, RegionsLieInsideThePictureAndKeepAGapBetweenThem) {
    const QImage picture(kAtlasDir + atlas->imagePath);
    ASSERT_FALSE(picture.isNull());
    EXPECT_LE(picture.width(), 2048);
    EXPECT_LE(picture.height(), 2048);
    const auto& regions = atlas->regions;
    for (size_t i = 0; i < regions.size(); ++i) {
        const auto& [name, rect] = regions[i];
        EXPECT_FALSE(rect.isEmpty()) << name.toStdString();
        EXPECT_TRUE(picture.rect().contains(rect)) << name.toStdString();
        const QRect padded = rect.adjusted(-1, -1, 1, 1);
        for (size_t j = i + 1; j < regions.size(); ++j) {
            EXPECT_FALSE(padded.intersects(regions[j].second))
                << name.toStdString() << " touches " << regions[j].first.toStdString();
        }
    }
}

}  // namespace
