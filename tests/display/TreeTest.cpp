#include <cmath>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include "Printers.h"

using namespace platform;

namespace {

std::vector<QString>* journal = nullptr;

class Probe final : public Sprite {
public:
    explicit Probe(QString name) { setName(std::move(name)); }
    ~Probe() override {
        if (journal) journal->push_back("deleted " + name());
    }
    void dispose() override {
        if (journal) journal->push_back("dispose " + name());
        Sprite::dispose();
    }

protected:
    void onFirstAddedToStage() override { journal->push_back("first " + name()); }
    void onAddedToStage() override { journal->push_back("added " + name()); }
    void onRemovedFromStage() override { journal->push_back("removed " + name()); }
};

class TreeTest : public ::testing::Test {
protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<QString> log;
};

}  // namespace

TEST_F(TreeTest, StageNoticesReachTheWholeSubtreeParentsFirst) {
    Stage stage(640, 960);
    auto screen = std::make_unique<Probe>("screen");
    screen->addChild(std::make_unique<Probe>("child"));
    Probe* raw = stage.addChild(std::move(screen));
    EXPECT_EQ(log, (std::vector<QString>{"first screen", "added screen", "first child", "added child"}));
    log.clear();
    stage.removeChild(raw);
    EXPECT_EQ(log, (std::vector<QString>{"removed screen", "removed child", "dispose screen", "dispose child",
                                         "deleted screen", "deleted child"}));
}

TEST_F(TreeTest, ReaddingAChildRestacksItWithoutLeavingTheStage) {
    Stage stage(640, 960);
    auto* page = stage.addChild(std::make_unique<Sprite>());
    auto* area = page->addChild(std::make_unique<Probe>("area"));
    page->addChild(std::make_unique<Quad>(10, 10));
    log.clear();
    page->addChild(area);
    EXPECT_EQ(page->childIndex(area), 1);
    EXPECT_TRUE(log.empty());

    // Moving to another parent on the stage is a removal and an addition, not a first addition.
    auto* other = stage.addChild(std::make_unique<Sprite>());
    other->addChildAt(area, 0);
    EXPECT_EQ(area->parent(), other);
    EXPECT_EQ(page->numChildren(), 1);
    EXPECT_EQ(log, (std::vector<QString>{"removed area", "added area"}));
}

TEST_F(TreeTest, TakenChildSurvivesAndLookupsFindChildren) {
    Sprite root;
    auto* a = root.addChild(std::make_unique<Probe>("a"));
    root.addChild(std::make_unique<Probe>("b"));
    EXPECT_EQ(root.childByName("b"), root.childAt(1));
    EXPECT_EQ(root.childAt(2), nullptr);
    std::unique_ptr<DisplayObject> taken = root.takeChild(a);
    EXPECT_EQ(taken->parent(), nullptr);
    EXPECT_EQ(root.numChildren(), 1);
    EXPECT_TRUE(log.empty());
    taken.reset();
    EXPECT_EQ(log, (std::vector<QString>{"deleted a"}));
}

TEST(Geometry, BoundsAndCoordinatesFollowScaleRotationAndPivot) {
    Stage stage(640, 960);
    auto* layer = stage.addChild(std::make_unique<Sprite>());
    layer->setPosition(100, 50);
    layer->setScale(2);
    auto* quad = layer->addChild(std::make_unique<Quad>(40, 20));
    quad->setPivot(20, 10);
    quad->setPosition(50, 50);
    quad->setRotation(std::numbers::pi / 2);

    QPointF corner = quad->localToGlobal({0, 0});  // turned a quarter about the centre
    EXPECT_NEAR(corner.x(), 100 + 2 * 60, 1e-9);
    EXPECT_NEAR(corner.y(), 50 + 2 * 30, 1e-9);
    QPointF back = quad->globalToLocal(corner);
    EXPECT_NEAR(back.x(), 0, 1e-9);
    EXPECT_NEAR(back.y(), 0, 1e-9);

    QRectF inLayer = quad->bounds();
    EXPECT_NEAR(inLayer.left(), 40, 1e-9);
    EXPECT_NEAR(inLayer.top(), 30, 1e-9);
    EXPECT_NEAR(inLayer.width(), 20, 1e-9);
    EXPECT_NEAR(inLayer.height(), 40, 1e-9);
    QRectF onStage = quad->getBounds(nullptr);
    EXPECT_NEAR(onStage.width(), 40, 1e-9);
    EXPECT_NEAR(onStage.height(), 80, 1e-9);
}

TEST(Geometry, SettingAContainersWidthScalesItAndALeafResizesItself) {
    Sprite box;
    box.addChild(std::make_unique<Quad>(50, 10));
    box.addChild(std::make_unique<Quad>(10, 10))->setX(50);
    box.setWidth(120);  // the children span 60
    EXPECT_DOUBLE_EQ(box.scaleX(), 2);
    EXPECT_DOUBLE_EQ(box.width(), 120);

    Quad quad(50, 10);
    quad.setSize(120, 30);
    EXPECT_DOUBLE_EQ(quad.scaleX(), 1);
    EXPECT_EQ(quad.bounds(), QRectF(0, 0, 120, 30));
}
