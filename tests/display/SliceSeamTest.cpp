#include <QImage>

#include <gtest/gtest.h>

#include "platform/display/Scale9Image.h"
#include "platform/display/Stage.h"

// Slices drawn at a fractional scale meet on whole device pixels: a solid panel shows no seams.
TEST(SliceSeamTest, SolidNineSliceAtAFractionalScaleHasNoSeams) {
    QImage solid(50, 50, QImage::Format_ARGB32);
    solid.fill(Qt::white);
    platform::Stage stage(720, 1280);
    stage.setColor(0x000000);
    auto* panel =
        stage.addChild(new platform::Scale9Image(platform::TextureRegion(solid), QRectF(10, 10, 30, 30)));
    panel->setScale(1.125);
    panel->setPosition(13.3, 21.7);
    panel->setSize(333, 101);
    const QImage frame = stage.render();
    const QRect inside = panel->getBounds(nullptr).toAlignedRect().adjusted(2, 2, -2, -2);
    int off = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (frame.pixel(x, y) != qRgb(255, 255, 255)) ++off;
    EXPECT_EQ(off, 0);
}
