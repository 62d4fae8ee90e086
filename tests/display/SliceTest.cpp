#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Scale3Image.h"
#include "platform/display/Scale9Image.h"
#include "platform/display/Stage.h"
#include "platform/display/TextureAtlas.h"

using namespace platform;

namespace {

std::vector<QRectF> targets(const std::vector<Slice>& slices) {
    std::vector<QRectF> result;
    for (const Slice& s : slices) result.push_back(s.target);
    return result;
}

TextureRegion blank(int w, int h) {
    return TextureRegion(QImage(w, h, QImage::Format_ARGB32_Premultiplied));
}

}  // namespace

TEST(Slices, NineSliceKeepsCornersAndStretchesEdgesAndCentre) {
    struct Case {
        QSizeF size;
        std::vector<QRectF> expected;  // row by row
    } cases[] = {
        {{100, 50},
         {{0, 0, 10, 10},
          {10, 0, 80, 10},
          {90, 0, 10, 10},
          {0, 10, 10, 30},
          {10, 10, 80, 30},
          {90, 10, 10, 30},
          {0, 40, 10, 10},
          {10, 40, 80, 10},
          {90, 40, 10, 10}}},
        // Narrower than the two corners: the corners share the width, no middle column.
        {{10, 30},
         {{0, 0, 5, 10}, {5, 0, 5, 10}, {0, 10, 5, 10}, {5, 10, 5, 10}, {0, 20, 5, 10}, {5, 20, 5, 10}}},
    };
    for (const Case& c : cases) {
        Scale9Image image(blank(30, 30), QRectF(10, 10, 10, 10));
        image.setSize(c.size.width(), c.size.height());
        EXPECT_EQ(targets(image.slices()), c.expected) << c.size.width();
        EXPECT_EQ(image.bounds(), QRectF(QPointF(0, 0), c.size));
    }
    Scale9Image image(blank(30, 30), QRectF(10, 10, 10, 10));
    EXPECT_EQ(image.slices()[4].source, QRectF(10, 10, 10, 10));
}

TEST(Slices, ThreeSliceStretchesOnlyTheMiddle) {
    struct Case {
        Scale3Image::Direction direction;
        QSizeF size;
        std::vector<QRectF> expected;
    } cases[] = {
        {Scale3Image::Direction::Horizontal, {400, 68}, {{0, 0, 25, 68}, {25, 0, 350, 68}, {375, 0, 25, 68}}},
        // Half as thick: the caps scale with the thickness.
        {Scale3Image::Direction::Horizontal,
         {400, 34},
         {{0, 0, 12.5, 34}, {12.5, 0, 375, 34}, {387.5, 0, 12.5, 34}}},
        {Scale3Image::Direction::Vertical, {68, 500}, {{0, 0, 68, 25}, {0, 25, 68, 450}, {0, 475, 68, 25}}},
    };
    for (const Case& c : cases) {
        bool horizontal = c.direction == Scale3Image::Direction::Horizontal;
        Scale3Image image(horizontal ? blank(320, 68) : blank(68, 320), 25, 270, c.direction);
        image.setSize(c.size.width(), c.size.height());
        EXPECT_EQ(targets(image.slices()), c.expected) << c.size.width() << "x" << c.size.height();
    }
}

TEST(Slices, NineSliceDrawsEachPartOfTheRegionWhereItLands) {
    TextureAtlas atlas;
    ASSERT_TRUE(atlas.load(ORVANE_FIXTURES_DIR "/display/atlas.xml"));
    Stage stage(100, 50);
    auto* image = stage.addChild(std::make_unique<Scale9Image>(atlas.region("grid"), QRectF(10, 10, 10, 10)));
    image->setSize(100, 50);
    QImage shot = stage.render();
    const QRgb red = qRgb(255, 0, 0), green = qRgb(0, 255, 0), blue = qRgb(0, 0, 255);
    struct Probe {
        QPoint at;
        QRgb color;
    } probes[] = {{{3, 3}, red},     {{96, 46}, red},  {{50, 4}, green}, {{4, 25}, green},
                  {{50, 46}, green}, {{50, 25}, blue}, {{15, 15}, blue}, {{85, 35}, blue}};
    for (const Probe& p : probes) EXPECT_EQ(shot.pixel(p.at), p.color) << p.at.x() << "," << p.at.y();
}
