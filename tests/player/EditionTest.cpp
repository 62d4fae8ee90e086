#include "PlayerFixture.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/question/OralSwitchBarButtonItem.h"
#include "view/question/questiontype/QuestionType2001.h"

using app::QuestionManager;
using app::QuestionTypeExtend;
using app::StateManager;

class SeniorTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        app::UiManager::setEdition(app::Edition::Senior);
    }
    app::TopNavBarItem& top() { return *player()->topNavBar; }
};

TEST_F(SeniorTest, TheTopBarCarriesTheSoundOfPagesThatAskForIt) {
    auto& screen = openTest(80, 90);
    EXPECT_TRUE(top()._originalBtn->visible());  // true or false with a sound
    for (int page : {-1, 5}) {
        top().showHideSoundButton(page);
        EXPECT_FALSE(top()._originalBtn->visible()) << page;
    }
    StateManager::setLastDoTestQuestionIndexList({});
    dragStrip(200);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 2);
    EXPECT_TRUE(top()._originalBtn->visible());
    harness->saveScreenshot("player_bars_senior");

    tapObject(top()._originalBtn);
    EXPECT_EQ(top()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_TRUE(engine->player().path().endsWith("sound/choice.mp3"));
    dragStrip(200);  // page 3 has the same first sound: it plays on
    EXPECT_EQ(top()._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    dragStrip(-200);
    dragStrip(-200);  // page 1 has another
    EXPECT_EQ(top()._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SeniorTest, LanguageTogglesShowTheLinesOfEveryReadAloudPage) {
    auto& screen = openTest(82, 90);
    auto& bar = *screen.oralSwitchControlBar;
    ASSERT_TRUE(bar.visible());
    EXPECT_TRUE(bar.button1->isAvailable());
    tapObject(bar.button3);  // "中文"
    EXPECT_FALSE(bar.button1->isAvailable());
    EXPECT_TRUE(bar.button3->isAvailable());
    for (int p = 0; p < 3; ++p) {
        auto* page = dynamic_cast<app::QuestionType2001*>(screen.page(p));
        ASSERT_NE(page, nullptr);
        EXPECT_FALSE(page->_displayTxt->visible());
        EXPECT_TRUE(page->_displayTxtCHN->visible());
    }
    bar.SwitchButton(5);
    for (auto* button : {bar.button1, bar.button2, bar.button3, bar.button4})
        EXPECT_FALSE(button->isAvailable());
    harness->saveScreenshot("player_2001_senior_chinese");
}
