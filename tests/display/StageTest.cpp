#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include "Printers.h"

using namespace platform;

TEST(Stage, ScreenshotIsDeviceSizedWithLayersInOrderAndTheOverlayOnTop) {
    Stage stage(320, 480, 2.0);  // stage units, two device pixels each
    stage.setColor(0x000000);
    auto* bottom = stage.addChild(std::make_unique<Sprite>());
    auto* top = stage.addChild(std::make_unique<Sprite>());
    top->addChild(std::make_unique<Quad>(20, 20, 0x00FF00))->setPosition(10, 10);
    bottom->addChild(std::make_unique<Quad>(100, 100, 0xFF0000));
    auto* half = top->addChild(std::make_unique<Quad>(10, 10, 0x0000FF));
    half->setPosition(200, 200);
    half->setAlpha(0.5);
    // The overlay is in device pixels, above every layer.
    QImage launch(4, 4, QImage::Format_RGB32);
    launch.fill(qRgb(255, 255, 255));
    stage.overlay()->addChild(std::make_unique<Image>(launch))->setPosition(600, 900);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = QDir(dir.path()).filePath("stage.png");
    ASSERT_TRUE(stage.render().save(path));
    QImage shot(path);
    ASSERT_EQ(shot.size(), QSize(640, 960));
    EXPECT_EQ(shot.pixel(30, 30), qRgb(0, 255, 0));    // the upper layer's quad at stage (15, 15)
    EXPECT_EQ(shot.pixel(150, 150), qRgb(255, 0, 0));  // the lower layer shows around it
    EXPECT_EQ(shot.pixel(300, 300), qRgb(0, 0, 0));    // background
    EXPECT_NEAR(qBlue(shot.pixel(410, 410)), 128, 2);  // half-transparent blue over black
    EXPECT_EQ(shot.pixel(601, 901), qRgb(255, 255, 255));

    bottom->setVisible(false);
    EXPECT_EQ(stage.render().pixel(150, 150), qRgb(0, 0, 0));
}

TEST(Stage, TouchOnEmptyAreaTargetsTheStageAndOverlayTakesNoTouches) {
    Stage stage(320, 480, 2.0);
    auto launch = QImage(640, 960, QImage::Format_RGB32);
    stage.overlay()->addChild(std::make_unique<Image>(launch));
    DisplayObject* target = nullptr;
    stage.addTouchListener([&](TouchEvent& e) { target = e.target(); });
    stage.injectTouch(TouchPhase::Began, {100, 100});
    EXPECT_EQ(target, &stage);
}
