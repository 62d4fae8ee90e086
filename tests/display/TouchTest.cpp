#include <functional>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"

#include "Printers.h"

using namespace platform;

namespace {

// A layer at (100, 100) scaled by 2 holding quad "a" and, above it and overlapping, quad "b".
struct Scene {
    Stage stage{640, 960};
    Sprite* layer = stage.addChild(std::make_unique<Sprite>());
    Quad* a = layer->addChild(std::make_unique<Quad>(50, 50));
    Quad* b = layer->addChild(std::make_unique<Quad>(50, 50));
    std::vector<QString> heard;

    Scene() {
        layer->setName("layer");
        layer->setPosition(100, 100);
        layer->setScale(2);
        a->setName("a");
        b->setName("b");
        b->setPosition(25, 25);
        for (DisplayObject* o : std::vector<DisplayObject*>{&stage, layer, a, b})
            o->addTouchListener(
                [this, o](TouchEvent& e) { heard.push_back(o == &stage ? QString("stage") : o->name()); });
    }
    // Stage point of layer-local (x, y).
    static QPointF at(double x, double y) { return {100 + 2 * x, 100 + 2 * y}; }
};

}  // namespace

TEST(Touch, TopmostObjectIsHitAndTheTouchBubblesToItsAncestors) {
    Scene s;
    DisplayObject* target = nullptr;
    QPointF inB;
    s.b->addTouchListener([&](TouchEvent& e) {
        target = e.target();
        inB = e.touch().location(s.b);
    });
    s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
    EXPECT_EQ(target, s.b);
    EXPECT_EQ(inB, QPointF(5, 5));
    EXPECT_EQ(s.heard, (std::vector<QString>{"b", "layer", "stage"}));
}

TEST(Touch, HiddenOrUntouchableObjectsAreNotHit) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        const char* expectedTarget;
    } cases[] = {
        {"hidden top quad", [](Scene& s) { s.b->setVisible(false); }, "a"},
        {"untouchable top quad", [](Scene& s) { s.b->setTouchable(false); }, "a"},
        {"untouchable layer", [](Scene& s) { s.layer->setTouchable(false); }, "stage"},
        {"hidden layer", [](Scene& s) { s.layer->setVisible(false); }, "stage"},
    };
    for (const Case& c : cases) {
        Scene s;
        c.change(s);
        s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
        ASSERT_FALSE(s.heard.empty()) << c.what;
        EXPECT_EQ(s.heard.front(), c.expectedTarget) << c.what;
    }
}

TEST(Touch, MovesAndEndStayWithTheTargetAndReadInLocalCoordinates) {
    Scene s;
    std::vector<std::pair<TouchPhase, QPointF>> seen;
    s.a->addTouchListener([&](TouchEvent& e) {
        if (const Touch* t = e.touch(s.a)) seen.emplace_back(t->phase(), t->location(s.a));
    });
    s.stage.injectTouch(TouchPhase::Began, Scene::at(10, 10));
    s.stage.injectTouch(TouchPhase::Moved, Scene::at(200, 10));  // far off the quad
    s.stage.injectTouch(TouchPhase::Ended, Scene::at(200, 20));
    s.stage.injectTouch(TouchPhase::Moved, Scene::at(10, 10));  // no touch in progress: ignored
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(TouchPhase::Began, QPointF(10, 10)));
    EXPECT_EQ(seen[1], std::make_pair(TouchPhase::Moved, QPointF(200, 10)));
    EXPECT_EQ(seen[2], std::make_pair(TouchPhase::Ended, QPointF(200, 20)));
}

TEST(Touch, StopPropagationKeepsAncestorsUninformed) {
    Scene s;
    s.b->addTouchListener([](TouchEvent& e) { e.stopPropagation(); });
    s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
    EXPECT_EQ(s.heard, (std::vector<QString>{"b"}));
}

TEST(Touch, ListenersGoWithTheirObject) {
    Scene s;
    s.layer->removeChild(s.b);
    s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
    EXPECT_EQ(s.heard, (std::vector<QString>{"a", "layer", "stage"}));
}

TEST(Touch, ListenerMayReleaseItsOwnObjectAndAncestorsDuringDispatch) {
    Scene s;
    // A popup's button closes the popup: the layer goes with the quad under the finger.
    s.b->addTouchListener([&](TouchEvent&) { s.stage.removeChild(s.layer); });
    s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
    EXPECT_EQ(s.heard, (std::vector<QString>{"b", "stage"}));
    EXPECT_EQ(s.stage.numChildren(), 0);
    s.stage.injectTouch(TouchPhase::Ended, Scene::at(30, 30));  // the target is gone: nothing to tell
    EXPECT_EQ(s.heard.size(), 2u);
}

TEST(Touch, ListenerRemovedDuringDispatchIsNotCalledLater) {
    Scene s;
    ListenerId second = 0;
    int secondCalls = 0;
    s.b->addTouchListener([&](TouchEvent&) { s.b->removeTouchListener(second); });
    second = s.b->addTouchListener([&](TouchEvent&) { ++secondCalls; });
    s.stage.injectTouch(TouchPhase::Began, Scene::at(30, 30));
    EXPECT_EQ(secondCalls, 0);
}
