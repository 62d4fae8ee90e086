#include "platform/display/Image.h"
#include "platform/storage/ZipArchive.h"
#include "platform/ui/ScrollContainer.h"

#include "AppFixture.h"
#include "controller/UnitController.h"
#include "data/QuestionData.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "view/element/UnitItem.h"
#include "view/element/UnitTestItem.h"

using namespace app;

namespace {
const QString kUnit1 = QStringLiteral("curriculum_12_book_81_exercise_unit_1");
const QString kUnit2 = QStringLiteral("curriculum_12_book_81_exercise_unit_2");

// The icon a unit row shows: 2 for download (as 1), 3 expand, 4 fold, 0 none.
int iconOf(UnitItem* row) {
    if (!row || !row->downloadImg) return -1;
    if (row->downloadImg->visible()) return 2;
    if (row->expandImg->visible()) return 3;
    if (row->foldImg->visible()) return 4;
    return 0;
}
}  // namespace

class UnitScreenTest : public AppFixture {
protected:
    void TearDown() override {
        UnitController::freeSpaceProbe = nullptr;
        QuestionManager::lastUnitScrollPosition = 0;
        QuestionManager::list.clear();
        QuestionManager::listGroupList.clear();
        AppFixture::TearDown();
    }

    void install(const QString& folder, int unitId) {
        const auto result = platform::ZipArchive::unpack(samplePackageFile(folder), unitFolder(unitId));
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
    }

    void showUnits() {
        ScreenManager::gotoScreen(ScreenManager::UNIT_SCREEN);
        _app->advance(600);
    }

    UnitItem* unitRow(int index) const {
        return dynamic_cast<UnitItem*>(_app->find("unitNameItem_" + QString::number(index)));
    }
    UnitTestItem* testRow(int testId) const {
        return dynamic_cast<UnitTestItem*>(_app->find("unitTestItem_" + QString::number(testId)));
    }
    platform::ScrollContainer* list() const {
        return dynamic_cast<platform::ScrollContainer*>(_app->find("unitScreen_list"));
    }
    void tapRow(platform::DisplayObject* row) {
        ASSERT_NE(row, nullptr);
        _app->touchAtStage(row->getBounds(nullptr).center());
        QCoreApplication::processEvents();
    }
    // The y of every unit row, in list order.
    QList<double> unitRowYs() const {
        QList<double> ys;
        for (int i = 0; unitRow(i); ++i) ys << unitRow(i)->y();
        return ys;
    }

    // Test 151 (written, 8 questions) scored 1 of 8; test 152 (spoken) scored 70 on each question.
    static void storeScores() {
        for (int q = 1101; q <= 1108; ++q)
            DataManager::execute(
                "INSERT INTO answer_detail (studentId, testId, questionType, questionId, userAnswer, "
                "totalQuestionCount, isCorrect) VALUES (7, 151, 1001, ?, ?, 8, ?)",
                {q, q == 1101 ? "B" : "Z", q == 1101 ? "1" : "0"});
        for (int q = 1109; q <= 1112; ++q)
            DataManager::execute(
                "INSERT INTO answer_detail (studentId, testId, questionType, questionId, userAnswer, "
                "totalQuestionCount, isCorrect) VALUES (7, 152, 2001, ?, '70', 4, '1')",
                {q});
    }
};

TEST_F(UnitScreenTest, EnteringOnADownloadedUnitOpensItsTestListAtTheLastScrollPosition) {
    install(kUnit1, 1);
    install(kUnit2, 2);
    QuestionManager::lastUnitScrollPosition = 20;
    showUnits();
    EXPECT_TRUE(_app->showsText("练习"));
    EXPECT_TRUE(_app->showsText("一年级上册"));
    ASSERT_NE(unitRow(6), nullptr);
    EXPECT_EQ(unitRow(7), nullptr);
    EXPECT_EQ(StateManager::unitList->size(), 7);
    EXPECT_EQ(StateManager::unitList->at(3).value("indexId").toInt(), 3);

    EXPECT_EQ(iconOf(unitRow(0)), 4);
    EXPECT_EQ(iconOf(unitRow(1)), 3);
    EXPECT_EQ(iconOf(unitRow(2)), 2);
    ASSERT_NE(testRow(151), nullptr);
    ASSERT_NE(testRow(152), nullptr);
    // The unit has courses: sentence practice heads its list, a row like a test's without a badge.
    auto* practice = dynamic_cast<UnitTestItem*>(_app->find("unitCourseItem"));
    ASSERT_NE(practice, nullptr);
    EXPECT_EQ(practice->titleTxt->text(), QStringLiteral("句子跟读"));
    EXPECT_EQ(practice->_scoreItem, nullptr);
    EXPECT_EQ(practice->x(), 30);
    EXPECT_EQ(practice->y(), 124);
    EXPECT_EQ(testRow(151)->titleTxt->text(), "Unit 1 听力练习");
    EXPECT_EQ(testRow(151)->x(), 30);
    EXPECT_EQ(testRow(151)->y(), 228);
    EXPECT_EQ(testRow(152)->y(), 332);
    EXPECT_EQ(unitRowYs(), (QList<double>{20, 436, 540, 644, 748, 852, 956}));
    EXPECT_EQ(list()->verticalScrollPosition(), 20);
}

TEST_F(UnitScreenTest, EnteringOnAUnitWithoutContentOpensNothing) {
    install(kUnit2, 2);
    QuestionManager::lastUnitScrollPosition = 20;
    showUnits();
    EXPECT_EQ(_app->find("unitTestItem_251"), nullptr);
    EXPECT_EQ(unitRowYs(), (QList<double>{20, 124, 228, 332, 436, 540, 644}));
    EXPECT_EQ(list()->verticalScrollPosition(), 0);
}

TEST_F(UnitScreenTest, TappingOpensClosesAndSwitchesTestLists) {
    install(kUnit1, 1);
    install(kUnit2, 2);
    StateManager::unitId = 5;
    showUnits();
    tapRow(unitRow(1));
    EXPECT_EQ(StateManager::unitId, 2);
    EXPECT_EQ(StateManager::unitName, "Unit 2");
    EXPECT_EQ(iconOf(unitRow(1)), 4);
    ASSERT_NE(testRow(251), nullptr);
    EXPECT_EQ(unitRowYs(), (QList<double>{20, 124, 540, 644, 748, 852, 956}));

    tapRow(unitRow(0));  // another downloaded unit: the open list closes, this one opens
    EXPECT_EQ(iconOf(unitRow(0)), 4);
    EXPECT_EQ(iconOf(unitRow(1)), 3);
    EXPECT_EQ(testRow(251), nullptr);
    EXPECT_NE(testRow(151), nullptr);

    tapRow(unitRow(0));  // the open one closes
    EXPECT_EQ(iconOf(unitRow(0)), 3);
    EXPECT_EQ(testRow(151), nullptr);
    EXPECT_EQ(_app->find("unitCourseItem"), nullptr);
    EXPECT_EQ(unitRowYs(), (QList<double>{20, 124, 228, 332, 436, 540, 644}));
}

struct TapCase {
    const char* name;
    int studentId;
    bool downloaded;
    bool offline;
    std::int64_t freeSpace;
    const char* popup;  // empty: the test list opens
};

void PrintTo(const TapCase& c, std::ostream* os) {
    *os << c.name;
}

class UnitTapTest : public UnitScreenTest, public ::testing::WithParamInterface<TapCase> {};

TEST_P(UnitTapTest, ATapOnAUnitLeadsWhereItsStateSays) {
    const TapCase& c = GetParam();
    install(kUnit1, 1);  // its list is open from the start for a logged-in pupil
    if (c.downloaded) install(kUnit2, 2);
    StateManager::studentId = c.studentId;
    platform::NetworkState::setForcedOffline(c.offline);
    UnitController::freeSpaceProbe = [space = c.freeSpace] { return space; };
    showUnits();
    if (c.studentId <= 0) {
        EXPECT_EQ(iconOf(unitRow(1)), 2);  // no one to show content to
    }

    tapRow(unitRow(1));
    EXPECT_EQ(StateManager::unitId, 2);  // the unit is current whatever follows
    if (*c.popup) {
        EXPECT_EQ(popupMessages(), QStringList{c.popup});
        EXPECT_EQ(testRow(251), nullptr);
        if (c.studentId > 0) {
            EXPECT_NE(testRow(151), nullptr);  // the open list stays
        }
    } else {
        EXPECT_TRUE(popupMessages().isEmpty());
        EXPECT_NE(testRow(251), nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnitTapTest,
    ::testing::Values(
        TapCase{"NotLoggedIn", 0, false, false, 1LL << 40, "您尚未登录，请先登录。"},
        TapCase{"NotLoggedInDownloaded", 0, true, false, 1LL << 40, "您尚未登录，请先登录。"},
        TapCase{"Downloaded", 7, true, false, 1LL << 40, ""},
        TapCase{"DownloadedOffline", 7, true, true, 0, ""},
        TapCase{"Offline", 7, false, true, 1LL << 40, "请打开网络连接！"},
        TapCase{"OneByteShortOfSpace", 7, false, false, 31457279, "存储空间不足，请先清理空间！"},
        TapCase{"JustEnoughSpace", 7, false, false, 31457280, "新内容需要下载，建议使用WIFI下载！"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UnitScreenTest, ADownloadFromATapMarksTheRowAndASecondTapOpensItsTests) {
    serve(kUnit2);
    showUnits();
    UnitItem* row = unitRow(1);
    EXPECT_EQ(iconOf(row), 2);
    tapRow(row);
    ASSERT_TRUE(tapPopupButton("下载"));
    ASSERT_TRUE(pumpUntil([] { return popupMessages().contains("下载完成！"); }));
    EXPECT_EQ(iconOf(row), 3);
    EXPECT_EQ(testRow(251), nullptr);  // not opened by the download
    EXPECT_EQ(row->_indexId, 1);
    EXPECT_FALSE(row->data.contains("indexId"));  // the unit table's row
    EXPECT_EQ(row->data.value("id").toInt(), 2);

    ASSERT_TRUE(tapPopupButton("确定"));
    EXPECT_TRUE(popups().isEmpty());
    tapRow(row);
    EXPECT_NE(testRow(251), nullptr);
}

TEST_F(UnitScreenTest, ATestWithAScoreAsksToRedoOneWithAnswersToContinueAnyOtherOpensThePlayer) {
    install(kUnit1, 1);
    install(kUnit2, 2);
    storeScores();
    DataManager::execute(
        "UPDATE answer_detail SET totalQuestionCount = -1 WHERE testId = 152");  // not scored
    showUnits();
    ASSERT_NE(testRow(151), nullptr);
    EXPECT_TRUE(testRow(151)->hasScore());
    EXPECT_EQ(testRow(152)->_scoreItem, nullptr);  // answers without a score
    EXPECT_FALSE(testRow(152)->hasScore());

    tapRow(testRow(151));
    EXPECT_EQ(StateManager::testId, 151);
    EXPECT_FALSE(QuestionManager::isShowScoreAndTestQuestion);
    EXPECT_EQ(QuestionManager::list.size(), 8);
    EXPECT_EQ(popupMessages(), QStringList{"是否重做试题？按取消查看上次成绩！"});
    PopupManager::closeAllPopups();

    tapRow(testRow(152));
    EXPECT_EQ(popupMessages(), QStringList{"上次中途退出练习，本次是否继续"});
    PopupManager::closeAllPopups();

    tapRow(unitRow(1));
    QuestionManager::isContinueDoingTest = true;
    tapRow(testRow(251));
    EXPECT_TRUE(popupMessages().isEmpty());
    EXPECT_FALSE(QuestionManager::isContinueDoingTest);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::QUESTION_SCREEN);
}

TEST_F(UnitScreenTest, ATestTapUsesTheUnitWhoseListShowsIt) {
    install(kUnit1, 1);
    platform::NetworkState::setForcedOffline(true);
    showUnits();
    tapRow(unitRow(2));  // not downloaded and offline: unit 3 becomes current, unit 1's list stays
    EXPECT_EQ(StateManager::unitId, 3);
    PopupManager::closeAllPopups();

    tapRow(testRow(151));
    EXPECT_EQ(StateManager::unitId, 1);
    EXPECT_EQ(StateManager::unitName, "Unit 1");
    EXPECT_EQ(QuestionManager::list.size(), 8);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::QUESTION_SCREEN);
}

TEST_F(UnitScreenTest, TheEndOfAScrollGestureKeepsThePosition) {
    install(kUnit1, 1);
    showUnits();
    _app->drag({320, 700}, {320, 500});
    EXPECT_GT(list()->verticalScrollPosition(), 0);
    EXPECT_EQ(QuestionManager::lastUnitScrollPosition, static_cast<int>(list()->verticalScrollPosition()));
}

TEST_F(UnitScreenTest, BadgesTakeTheirBandsAndShowInTheOpenList) {
    const struct {
        int score;
        int state;
    } bands[] = {{0, 2}, {59, 2}, {60, 3}, {80, 3}, {81, 1}, {100, 1}};
    for (const auto& band : bands) EXPECT_EQ(UnitTestItem::badgeState(band.score), band.state) << band.score;

    install(kUnit1, 1);
    install(kUnit2, 2);
    storeScores();
    showUnits();
    ASSERT_NE(testRow(151)->_scoreItem, nullptr);
    ASSERT_NE(testRow(152)->_scoreItem, nullptr);
    EXPECT_TRUE(_app->showsText("12"));
    EXPECT_TRUE(_app->showsText("70"));
    _app->saveScreenshot("unit_list_with_tests");
}
