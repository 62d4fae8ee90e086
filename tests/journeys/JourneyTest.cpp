// A pupil's road through the whole app, from launch on a clean device, by taps and the back key only.
#include <algorithm>

#include "JourneyFixture.h"
#include "view/QuestionScreen.h"
#include "view/question/QuestionTypeExtend.h"
#include "view/element/UnitTestItem.h"

using app::ScreenManager;
using app::StateManager;

namespace {
const QString kWritten = QStringLiteral("unitTestItem_151");
const QString kSpoken = QStringLiteral("unitTestItem_152");
}  // namespace

class PupilJourneyTest : public JourneyTest {
protected:
    app::QuestionScreen* player() const {
        return dynamic_cast<app::QuestionScreen*>(ScreenManager::navigator()->activeScreen());
    }
    bool onScorePage() const { return _app->showsText(QStringLiteral("答题情况")); }
    // Swipes page after page, as a finger does, until the score page shows.
    void swipeToScorePage() {
        for (int i = 0; i < 12 && !onScorePage(); ++i) {
            _app->drag({500, 500}, {300, 500});
            step();
        }
        ASSERT_TRUE(onScorePage());
    }
    // The player's back and its "确定" lead back to the unit list.
    void leavePlayer() {
        tap(QStringLiteral("questionScreen_back"));
        ASSERT_EQ(topPopup(), QStringLiteral("确定要退出练习吗？"));
        tapPopupButton(QStringLiteral("确定"));
        ASSERT_EQ(screen(), ScreenManager::UNIT_SCREEN);
    }
    // Records on the shown spoken page and waits for its score.
    void readAloud() {
        auto* page = player()->page(player()->currentPage());
        ASSERT_NE(page, nullptr);
        platform::DisplayObject* record = testing_support::AppHarness::find(page, QStringLiteral("recordBtn"));
        ASSERT_NE(record, nullptr);
        tapObject(record);
        step(15000);
    }
    bool hasBadge(const QString& test) const {
        auto* row = dynamic_cast<app::UnitTestItem*>(_app->find(test));
        return row && row->hasScore();
    }

    void writtenTestToTheScorePageThenReviewAndRedo() {
        tap(kWritten, 1500);
        ASSERT_EQ(screen(), ScreenManager::QUESTION_SCREEN);
        tap(QStringLiteral("optionTxt_1101_B"));  // the right answer; the player turns the page
        swipeToScorePage();
        _app->saveScreenshot("journey_written_score");
        leavePlayer();
        EXPECT_TRUE(hasBadge(kWritten));

        // A scored test asks first: "取消" shows the last result, "确定" starts again.
        tap(kWritten);
        ASSERT_EQ(topPopup(), QStringLiteral("是否重做试题？按取消查看上次成绩！"));
        tapPopupButton(QStringLiteral("取消"), 1500);
        ASSERT_EQ(screen(), ScreenManager::QUESTION_SCREEN);
        leavePlayer();
        tap(kWritten);
        tapPopupButton(QStringLiteral("确定"), 1500);
        ASSERT_EQ(screen(), ScreenManager::QUESTION_SCREEN);
        EXPECT_FALSE(onScorePage());
        leavePlayer();
    }

    void spokenTestToTheScorePage() {
        tap(kSpoken, 1500);
        ASSERT_EQ(screen(), ScreenManager::QUESTION_SCREEN);
        readAloud();
        swipeToScorePage();
        leavePlayer();
        EXPECT_TRUE(hasBadge(kSpoken));
    }

    // The unit's sentence practice: one course read through to its result board, then a sync.
    void sentencePractice() {
        tap(QStringLiteral("unitCourseItem"), 1000);
        ASSERT_EQ(screen(), ScreenManager::COURSE_SCREEN);
        readCourse(0);
        synchronise(QStringLiteral("courseScreen_sync"));
        tap(QStringLiteral("courseScreen_back"));
        ASSERT_EQ(screen(), ScreenManager::UNIT_SCREEN);
    }

    // Every row of the settings menu, and back to it.
    void settingsRows() {
        tapText(QStringLiteral("更多"));
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);
        _app->saveScreenshot("journey_settings");

        tap(QStringLiteral("settingRow_1"));
        ASSERT_EQ(screen(), ScreenManager::PROFILE_SCREEN);
        tap(QStringLiteral("backButton"));
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);

        tap(QStringLiteral("settingRow_2"), 600);
        ASSERT_EQ(screen(), ScreenManager::BOOK_SCREEN);
        back();  // a book is chosen: the book grid's back leads to the settings
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);

        tap(QStringLiteral("settingRow_9"));
        ASSERT_EQ(screen(), ScreenManager::HOME_SCREEN);
        EXPECT_NE(_app->find(QStringLiteral("homeItem_0")), nullptr);  // today's practice
        _app->saveScreenshot("journey_history");
        back();
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);

        tap(QStringLiteral("settingRow_3"));
        ASSERT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
        tap(QStringLiteral("backButton"));
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);

        tap(QStringLiteral("settingRow_4"));
        ASSERT_EQ(screen(), ScreenManager::SCHOOL_CLASS_SCREEN);
        _app->saveScreenshot("journey_class_picker");
        tapText(QStringLiteral("班级号"));
        ASSERT_EQ(screen(), ScreenManager::CLASS_SCREEN);
        tap(QStringLiteral("classHint"));
        ASSERT_EQ(screen(), ScreenManager::CLASS_STATEMENT_SCREEN);
        tap(QStringLiteral("backButton"));
        ASSERT_EQ(screen(), ScreenManager::CLASS_SCREEN);
        type(QStringLiteral("classInput"), QStringLiteral("12345678"));
        tap(QStringLiteral("joinButton"));
        ASSERT_EQ(topPopup(), QStringLiteral("你已成功加入班级！"));
        tapPopupButton(QStringLiteral("确定"));
        ASSERT_EQ(screen(), ScreenManager::SETTING_SCREEN);
        EXPECT_TRUE(_app->showsText(QStringLiteral("五年级(1)班")));

        tap(QStringLiteral("settingRow_5"));
        EXPECT_EQ(topPopup(), QStringLiteral("确定要清空音频吗？"));
        tapPopupButton(QStringLiteral("取消"));
        tap(QStringLiteral("settingRow_6"));
        tap(QStringLiteral("settingRow_7"));
        EXPECT_EQ(_dialled, QStringList{"tel:" + app::PopupManager::customerServicePhone});
        tap(QStringLiteral("settingRow_8"));
        EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    }

    void logout() {
        tap(QStringLiteral("settingRow_10"));
        ASSERT_EQ(topPopup(), QStringLiteral("确定退出当前账号吗？"));
        _app->saveScreenshot("journey_logout_confirm");
        tapPopupButton(QStringLiteral("取消"));
        EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
        tap(QStringLiteral("settingRow_10"));
        tapPopupButton(QStringLiteral("确定"));
        ASSERT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
        EXPECT_EQ(backQueue(), QStringList{ScreenManager::LOGIN_SCREEN});
        EXPECT_LE(StateManager::studentId, 0);
        EXPECT_FALSE(StateManager::hasSchool());
    }

    // The links of the login: registration with its agreement, and the find-password page.
    void accountPages() {
        tap(QStringLiteral("registerLink"));
        ASSERT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
        tap(QStringLiteral("agreementLine"));
        ASSERT_EQ(screen(), ScreenManager::POLICY_SCREEN);
        tap(QStringLiteral("backButton"));
        ASSERT_EQ(screen(), ScreenManager::REGISTER_SCREEN);
        back();
        ASSERT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
        tap(QStringLiteral("findPasswordLink"));
        ASSERT_EQ(screen(), ScreenManager::FIND_PASSWORD_SCREEN);
        tap(QStringLiteral("backButton"));
        ASSERT_EQ(screen(), ScreenManager::LOGIN_SCREEN);
    }
};

TEST_F(PupilJourneyTest, EveryScreenIsReachedByTapsFromLaunchAndALoginFindsItAllAgain) {
    ASSERT_EQ(screen(), ScreenManager::LOGIN_SCREEN);  // a clean device: nobody signed in
    accountPages();
    logIn(QStringLiteral("student02"), QStringLiteral("orvane02"));
    ASSERT_EQ(screen(), ScreenManager::BOOK_SCREEN);  // a school and no book yet
    tap(QStringLiteral("bookCover_0"), 600);
    ASSERT_EQ(screen(), ScreenManager::UNIT_SCREEN);

    ASSERT_NO_FATAL_FAILURE(downloadFirstUnit());
    _app->saveScreenshot("journey_test_list");

    ASSERT_NO_FATAL_FAILURE(writtenTestToTheScorePageThenReviewAndRedo());
    ASSERT_NO_FATAL_FAILURE(spokenTestToTheScorePage());
    ASSERT_NO_FATAL_FAILURE(sentencePractice());
    ASSERT_NO_FATAL_FAILURE(settingsRows());
    ASSERT_NO_FATAL_FAILURE(logout());

    logIn(QStringLiteral("student02"), QStringLiteral("orvane02"));
    ASSERT_EQ(screen(), ScreenManager::UNIT_SCREEN);  // the book as it was left
    EXPECT_TRUE(_app->showsText(QStringLiteral("一年级上册")));
    openFirstUnit();
    EXPECT_TRUE(hasBadge(kSpoken));

    QStringList unreached;
    for (const QString& id : ScreenManager::navigator()->screenIds())
        if (!_visited.contains(id)) unreached << id;
    unreached.sort();
    EXPECT_EQ(unreached, QStringList()) << "visited: " << QStringList(_visited.values()).join(", ").toStdString();
}
