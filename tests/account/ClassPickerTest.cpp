// The grade and class picker: the edition's grades, 30 classes, the confirmation and the back step.
#include "AccountFixture.h"
#include "controller/AndroidBackKey.h"
#include "view/SchoolClassScreen.h"
#include "view/school/PickerBackKey.h"
#include "view/school/SquareButtonItem.h"

using app::ScreenManager;
using app::SquareButtonItem;
using app::StateManager;

namespace {

class ClassPickerTest : public AccountTest {
protected:
    void open() {
        go(ScreenManager::SCHOOL_CLASS_SCREEN);
        _gateway->admin("DELETE", "/admin/calls");
    }
    void storeSchool() {
        StateManager::setProvinceId(2);
        StateManager::setCityId(33);
        StateManager::setCountyId(0);
        StateManager::setSchoolId(1);
    }
    SquareButtonItem* cell(const QString& name) { return find<SquareButtonItem>(name); }
    bool shown(const QString& name) { return _app->find(name) != nullptr; }
};

TEST_F(ClassPickerTest, ListsTheGradesAndAfterAGradeThirtyClasses) {
    open();
    EXPECT_EQ(app::SchoolClassScreen::gradeList,
              (QStringList{"一年级", "二年级", "三年级", "四年级", "五年级", "六年级"}));
    EXPECT_EQ(cell("gradePre_5")->text(), QStringLiteral("六年级"));
    EXPECT_EQ(cell("gradePre_0")->buttonStatus, 1);
    EXPECT_EQ(find<platform::DisplayObject>("classColumn")->x(), -320);
    EXPECT_TRUE(shown("backButton"));
    EXPECT_FALSE(shown("backBlueButton"));

    tapCell("gradePre_1");
    EXPECT_EQ(StateManager::tempGradeId, 1);
    EXPECT_EQ(StateManager::tempClassId, -1);
    EXPECT_EQ(find<platform::DisplayObject>("classColumn")->x(), 320);
    EXPECT_EQ(cell("gradePre_1")->buttonStatus, 2);
    EXPECT_EQ(cell("gradePre_0")->buttonStatus, 1);
    EXPECT_EQ(cell("classPre_0")->text(), QStringLiteral(" ( 1 )班 "));
    EXPECT_EQ(cell("classPre_29")->text(), QStringLiteral(" ( 30 )班 "));
    EXPECT_EQ(cell("classPre_29")->y(), 29 * 80);
    EXPECT_EQ(cell("classPre_29")->buttonStatus, 2);
    EXPECT_EQ(cell("classPre_30"), nullptr);
}

struct ClassCase {
    const char* name;
    app::Edition edition;
    int grade;
    int classIndex;
    const char* shownName;
    int sentGrade;
};

void PrintTo(const ClassCase& c, std::ostream* os) {
    *os << c.name;
}

class ClassChoiceTest : public ClassPickerTest, public ::testing::WithParamInterface<ClassCase> {};

TEST_P(ClassChoiceTest, ConfirmingStoresTheClassSendsTheEditionsGradeAndRoutes) {
    const ClassCase& c = GetParam();
    logIn("student02", "orvane02");
    app::UiManager::setEdition(c.edition);
    open();
    tapCell(QStringLiteral("gradePre_%1").arg(c.grade));
    tapCell(QStringLiteral("classPre_%1").arg(c.classIndex));
    EXPECT_TRUE(shown("backBlueButton"));
    EXPECT_EQ(topPopup(), QStringLiteral("您选择的是 ") + QString::fromUtf8(c.shownName) +
                              QStringLiteral(",\n\n 是否确认！"));
    tapPopupButton(QStringLiteral("确定"));
    EXPECT_EQ(StateManager::classId, c.classIndex + 1);
    // Stored and sent without the blanks that are there for the list.
    const QString stored = QString::fromUtf8(c.shownName).remove(QChar(' '));
    EXPECT_EQ(StateManager::className.value_or(""), stored);
    EXPECT_EQ(StateManager::gradeId, c.grade);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::BOOK_SCREEN);
    settle();
    const QJsonObject sent = lastArgument("Orvane.set_class");
    EXPECT_EQ(sent.value("gradeId").toInt(), c.sentGrade);
    EXPECT_EQ(sent.value("classNo").toInt(), c.classIndex + 1);
    EXPECT_EQ(sent.value("className").toString(), stored);
}

INSTANTIATE_TEST_SUITE_P(
    Editions, ClassChoiceTest,
    ::testing::Values(ClassCase{"firstGradeThirdClass", app::Edition::Primary, 0, 2, "一年级 ( 3 )班 ", 0},
                      ClassCase{"sixthGrade", app::Edition::Primary, 5, 0, "六年级 ( 1 )班 ", 5},
                      ClassCase{"seniorFirst", app::Edition::Senior, 0, 29, "高一 ( 30 )班 ", 9},
                      ClassCase{"seniorThird", app::Edition::Senior, 2, 4, "高三 ( 5 )班 ", 11}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClassPickerTest, WithoutASchoolTheBackStepOnlyRemovesTheBackControls) {
    open();
    tapOn("backButton");
    EXPECT_FALSE(shown("backButton"));
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_CLASS_SCREEN);
    tapCell("gradePre_0");
    tapCell("classPre_0");
    EXPECT_TRUE(shown("backButton"));
    EXPECT_TRUE(shown("backBlueButton"));
    // A grade tap after a cancelled confirmation refills the classes.
    tapPopupButton(QStringLiteral("取消"));
    tapCell("gradePre_2");
    EXPECT_EQ(StateManager::tempClassId, -1);
    EXPECT_EQ(cell("classPre_0")->buttonStatus, 2);
}

TEST_F(ClassPickerTest, TheBackKeyClosesTheConfirmationAndWithASchoolOpensTheSettings) {
    storeSchool();
    open();
    EXPECT_FALSE(app::AndroidBackKey::instance().isListening());
    EXPECT_EQ(app::PickerBackKey::holders(), 1);
    tapCell("gradePre_0");
    tapCell("classPre_0");
    ASSERT_FALSE(popups().isEmpty());
    _app->pressBack();
    EXPECT_TRUE(popups().isEmpty());
    EXPECT_FALSE(app::PopupManager::layer()->visible());
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_EQ(StateManager::classId, -1);
    EXPECT_TRUE(app::AndroidBackKey::instance().isListening());
    EXPECT_EQ(app::AndroidBackKey::instance().interval(), 2000);
}

TEST_F(ClassPickerTest, AClassChosenWithoutASchoolOpensTheSchoolPickerWhichKeepsTheKey) {
    logIn("student01", "orvane01");
    open();
    tapCell("gradePre_0");
    tapCell("classPre_0");
    tapPopupButton(QStringLiteral("确定"));
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
    // One picker followed the other: the global handler stays off, so one press takes one step.
    EXPECT_FALSE(app::AndroidBackKey::instance().isListening());
    EXPECT_EQ(app::PickerBackKey::holders(), 1);
    tapCell("provincePre_0");
    _app->pressBack();
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
}

}  // namespace
