#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "platform/display/Sprite.h"
#include "platform/display/Stage.h"
#include "platform/ui/ScreenNavigator.h"

#include "ManualClockTest.h"
#include "Printers.h"

using namespace platform;

namespace {

struct Journal {
    int made = 0;
    std::vector<QString> events;
};

class Screen final : public Sprite {
public:
    Screen(Journal& journal, QString id) : _journal(journal), _tag(id + QString::number(++journal.made)) {}
    ~Screen() override { _journal.events.push_back("deleted " + _tag); }
    void dispose() override {
        _journal.events.push_back("dispose " + _tag);
        Sprite::dispose();
    }
    const QString& tag() const { return _tag; }

protected:
    void onFirstAddedToStage() override { _journal.events.push_back("built " + _tag); }

private:
    Journal& _journal;
    QString _tag;
};

class ScreenNavigatorTest : public ManualClockTest {
protected:
    void SetUp() override {
        ManualClockTest::SetUp();
        navigator = stage->addChild(std::make_unique<ScreenNavigator>(640));
        for (QString id : {"unitScreen", "settingScreen", "loginScreen"})
            navigator->addScreen(id, [this, id] { return std::make_unique<Screen>(journal, id); });
    }
    void TearDown() override {
        stage.reset();  // its timers belong to the manual clock
        ManualClockTest::TearDown();
    }
    QString active() const { return static_cast<Screen*>(navigator->activeScreen())->tag(); }

    Journal journal;
    std::unique_ptr<Stage> stage = std::make_unique<Stage>(640, 960);
    ScreenNavigator* navigator = nullptr;
};

}  // namespace

TEST_F(ScreenNavigatorTest, EachShowMakesANewScreenAndTheOldGoesWhenTheSlideEnds) {
    navigator->showScreen("unitScreen");
    EXPECT_EQ(journal.events, (std::vector<QString>{"built unitScreen1"}));
    EXPECT_EQ(navigator->activeScreen()->x(), 0);

    DisplayObject* setting = navigator->showScreen("settingScreen");
    EXPECT_EQ(setting->x(), 640);  // comes in from the right
    advance(288);                  // 18 frames: 0.288 s of 0.3 s
    EXPECT_GT(setting->x(), 0);
    EXPECT_EQ(navigator->numChildren(), 2);
    EXPECT_EQ(journal.events.size(), 2u);
    advance(16);  // the frame that ends the slide releases the old screen
    EXPECT_EQ(setting->x(), 0);
    EXPECT_EQ(navigator->numChildren(), 1);
    EXPECT_EQ(journal.events, (std::vector<QString>{"built unitScreen1", "built settingScreen2",
                                                    "dispose unitScreen1", "deleted unitScreen1"}));

    // Back to a screen on the stack: a new instance, from the left.
    DisplayObject* unit = navigator->showScreen("unitScreen");
    EXPECT_EQ(unit->x(), -640);
    EXPECT_EQ(active(), "unitScreen3");
    advance(400);
    EXPECT_EQ(navigator->activeScreenId(), "unitScreen");
    EXPECT_EQ(navigator->numChildren(), 1);
}

TEST_F(ScreenNavigatorTest, ShowingTheActiveOrAnUnknownIdChangesNothing) {
    DisplayObject* unit = navigator->showScreen("unitScreen");
    EXPECT_EQ(navigator->showScreen("unitScreen"), unit);
    EXPECT_EQ(navigator->showScreen("homeScreen"), nullptr);
    EXPECT_EQ(journal.made, 1);
    EXPECT_EQ(navigator->activeScreenId(), "unitScreen");
    EXPECT_FALSE(navigator->isTransitioning());
}

TEST_F(ScreenNavigatorTest, ShowDuringASlideEndsItFirstAndClearReleasesAll) {
    navigator->showScreen("unitScreen");
    navigator->showScreen("settingScreen");
    advance(100);
    navigator->showScreen("loginScreen");  // unitScreen1 goes at once, settingScreen2 slides out
    ASSERT_GE(journal.events.size(), 2u);
    EXPECT_EQ(journal.events[journal.events.size() - 2], "deleted unitScreen1");
    EXPECT_EQ(journal.events.back(), "built loginScreen3");
    EXPECT_EQ(navigator->numChildren(), 2);
    navigator->clearScreen();
    EXPECT_EQ(navigator->numChildren(), 0);
    EXPECT_EQ(navigator->activeScreen(), nullptr);
    EXPECT_TRUE(navigator->activeScreenId().isEmpty());
    advance(400);
    EXPECT_EQ(std::count_if(journal.events.begin(), journal.events.end(),
                            [](const QString& e) { return e.startsWith("deleted"); }),
              3);
}
