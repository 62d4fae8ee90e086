#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollContainer.h"
#include "platform/ui/TabBar.h"

#include "ManualClockTest.h"
#include "Printers.h"

using namespace platform;

namespace {

std::unique_ptr<Button> makeButton(const QString& label, double w = 200, double h = 68) {
    auto button = std::make_unique<Button>(label);
    button->setUpSkin(std::make_unique<Quad>(w, h, 0x2A9EC3));
    button->setDownSkin(std::make_unique<Quad>(w, h, 0x1ABB9B));
    return button;
}

void tap(Stage& stage, QPointF from, QPointF to) {
    stage.injectTouch(TouchPhase::Began, from);
    stage.injectTouch(TouchPhase::Moved, (from + to) / 2);
    stage.injectTouch(TouchPhase::Moved, to);
    stage.injectTouch(TouchPhase::Ended, to);
}

}  // namespace

TEST(Button, TriggersOnlyWhenATouchEndsOnItWhileEnabled) {
    struct Case {
        const char* what;
        QPointF end;
        bool enabled;
        bool triggers;
    } cases[] = {
        {"tap", {150, 130}, true, true},
        {"slides off", {400, 130}, true, false},
        {"slides off and back", {110, 110}, true, true},
        {"disabled", {150, 130}, false, false},
    };
    for (const Case& c : cases) {
        Stage stage(640, 960);
        Button* button = stage.addChild(makeButton("确定"));
        button->setPosition(100, 100);
        button->setEnabled(c.enabled);
        int triggered = 0;
        button->onTriggered([&](Button& b) {
            EXPECT_EQ(&b, button);
            ++triggered;
        });
        stage.injectTouch(TouchPhase::Began, {150, 130});
        EXPECT_EQ(button->downSkin()->visible(), c.enabled) << c.what;
        stage.injectTouch(TouchPhase::Moved, {400, 130});
        EXPECT_FALSE(button->downSkin()->visible()) << c.what;
        stage.injectTouch(TouchPhase::Moved, c.end);
        stage.injectTouch(TouchPhase::Ended, c.end);
        EXPECT_EQ(triggered, c.triggers ? 1 : 0) << c.what;
        EXPECT_TRUE(button->upSkin()->visible()) << c.what;
    }
}

TEST(Button, TakesItsSkinsSizeOrASetSizeAndCentresItsLabel) {
    auto button = makeButton("OK", 320, 68);
    EXPECT_EQ(button->bounds(), QRectF(0, 0, 320, 68));
    TextFormat format;
    format.size = 30;
    button->setLabelFormat(format);
    button->setSize(230, 68);
    EXPECT_EQ(button->upSkin()->width(), 230);
    EXPECT_EQ(button->downSkin()->height(), 68);
    TextField* label = button->labelField();
    EXPECT_NEAR(label->y() + label->height() / 2, 34, 0.5);
    EXPECT_EQ(label->width(), 230);
    EXPECT_EQ(label->format().align, TextAlign::Center);
}

TEST(Button, HandlerMayReleaseTheButtonsPopup) {
    Stage stage(640, 960);
    auto* popup = stage.addChild(std::make_unique<DisplayObject>());
    Button* ok = popup->addChild(makeButton("确定"));
    ok->onTriggered([&](Button& b) { stage.removeChild(b.parent()); });
    tap(stage, {50, 30}, {50, 30});
    EXPECT_EQ(stage.numChildren(), 0);
}

using ButtonInScroller = ManualClockTest;

TEST_F(ButtonInScroller, DragThatScrollsTakesTheTouchFromTheButton) {
    Stage stage(640, 960);
    auto* list = stage.addChild(std::make_unique<ScrollContainer>(640, 300));
    Button* row = list->addChild(makeButton("row", 640, 100));
    list->addChild(std::make_unique<Quad>(640, 900))->setY(100);
    int triggered = 0, begun = 0, ended = 0;
    row->onTriggered([&](Button&) { ++triggered; });
    list->onBeginInteraction([&] { ++begun; });
    list->onEndInteraction([&] { ++ended; });

    tap(stage, {100, 80}, {100, 50});  // 30 up: a drag
    EXPECT_EQ(triggered, 0);
    EXPECT_EQ(list->verticalScrollPosition(), 30);
    EXPECT_EQ(begun, 1);
    EXPECT_EQ(ended, 1);

    tap(stage, {100, 50}, {100, 45});  // within the threshold: a tap, no interaction
    EXPECT_EQ(triggered, 1);
    EXPECT_EQ(begun, 1);
}

TEST(TabBar, SelectingAnotherTabCallsTheHandlerOnce) {
    Stage stage(640, 960);
    auto* bar = stage.addChild(std::make_unique<TabBar>(640, 90));
    bar->addTab(makeButton("练习"));
    bar->addTab(makeButton("更多"));
    std::vector<int> changes;
    bar->onChange([&](int index) { changes.push_back(index); });
    EXPECT_EQ(bar->selectedIndex(), 0);
    EXPECT_EQ(bar->tabAt(1)->x(), 320);
    EXPECT_TRUE(bar->tabAt(0)->downSkin()->visible());  // the selected tab shows its down skin

    tap(stage, {400, 40}, {400, 40});
    tap(stage, {400, 40}, {400, 40});  // already selected
    bar->setSelectedIndex(0);
    bar->setSelectedIndex(0);
    bar->setSelectedIndex(5);
    EXPECT_EQ(changes, (std::vector<int>{1, 0}));
    EXPECT_TRUE(bar->tabAt(0)->isSelected());
    EXPECT_FALSE(bar->tabAt(1)->isSelected());
}
