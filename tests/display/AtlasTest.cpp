#include <QStringList>

#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"
#include "platform/log/Log.h"

#include "Printers.h"

using namespace platform;

namespace {

class AtlasTest : public ::testing::Test {
protected:
    void SetUp() override {
        setLogSink([this](const QString& line) { logged << line; });
        ASSERT_TRUE(atlas.load(ORVANE_FIXTURES_DIR "/display/atlas.xml"));
    }
    void TearDown() override { setLogSink(nullptr); }
    TextureAtlas atlas;
    QStringList logged;
};

}  // namespace

TEST_F(AtlasTest, RegionsComeByNameAtTheirOwnSize) {
    EXPECT_EQ(atlas.names().size(), 2);
    TextureRegion dot = atlas.region("dot");
    EXPECT_EQ(dot.rect(), QRect(30, 0, 20, 20));
    Stage stage(40, 40);
    auto* image = stage.addChild(std::make_unique<Image>(dot));
    EXPECT_EQ(image->bounds(), QRectF(0, 0, 20, 20));
    EXPECT_EQ(stage.render().pixel(10, 10), qRgb(255, 255, 0));
}

TEST_F(AtlasTest, MissingRegionIsLoggedOnceAndDrawnAsAPlaceholder) {
    Stage stage(100, 100);
    auto* first = stage.addChild(std::make_unique<Image>(atlas.region("no-such-region")));
    stage.addChild(std::make_unique<Image>(atlas.region("no-such-region")))->setX(60);
    EXPECT_TRUE(first->region().isNull());
    EXPECT_EQ(first->width(), TextureRegion::kPlaceholderSize);
    EXPECT_EQ(logged.filter("no-such-region").size(), 1);
    EXPECT_EQ(stage.render().pixel(10, 10), qRgb(255, 0, 255));
}

TEST_F(AtlasTest, ImagesOfOneRegionAreIndependent) {
    Image a(atlas.region("dot"));
    auto b = std::make_unique<Image>(atlas.region("dot"));
    b->setSize(80, 40);
    b->setX(5);
    b.reset();
    EXPECT_EQ(a.bounds(), QRectF(0, 0, 20, 20));
    EXPECT_EQ(atlas.region("dot").rect(), QRect(30, 0, 20, 20));
}

TEST(AtlasLoad, UnreadableDescriptionFailsAndLeavesTheAtlasEmpty) {
    QStringList logged;
    setLogSink([&](const QString& line) { logged << line; });
    TextureAtlas atlas;
    EXPECT_FALSE(atlas.load(ORVANE_FIXTURES_DIR "/display/missing.xml"));
    EXPECT_TRUE(atlas.region("dot").isNull());
    setLogSink(nullptr);
    EXPECT_FALSE(logged.isEmpty());
}
