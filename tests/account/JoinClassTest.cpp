// Joining a class by its number, and the class number read from the input.
#include "AccountFixture.h"
#include "controller/ClassController.h"
#include "data/StudentData.h"

using app::ClassController;
using app::ScreenManager;
using app::StateManager;

namespace {

struct NumberCase {
    const char* text;
    int number;
};

TEST(ClassNumber, IsTheInputReadAsANumberCutAndWrappedInto32Bits) {
    const NumberCase cases[] = {
        {"88888888", 88888888},
        {"  12345678 ", 12345678},
        {"\t42\n", 42},
        {"12.9", 12},
        {"-3.7", -3},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"1e3", 1000},
        {"0x10", 16},
        {"4294967297", 1},
        {"2147483648", -2147483648},
        {".5", 0},
        {"+7", 7},
        {"1 2", 0},
        {"Infinity", 0},
    };
    for (const NumberCase& c : cases)
        EXPECT_EQ(ClassController::classNumberOf(QString::fromUtf8(c.text)), c.number) << c.text;
}

class JoinClassTest : public AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        logIn("student01", "orvane01");
        go(ScreenManager::CLASS_SCREEN);
        _gateway->admin("DELETE", "/admin/calls");
    }
    void join(const QString& text) {
        type("classInput", text);
        tapOn("joinButton");
        finish(0);
    }
};

TEST_F(JoinClassTest, AKnownNumberJoinsTheClassAndLeadsToTheSettings) {
    join(QStringLiteral(" 88888888 "));
    EXPECT_EQ(lastArgument("Orvane.bind_class").value("classId").toInt(), 88888888);
    EXPECT_EQ(StateManager::classId, 88888888);
    EXPECT_EQ(StateManager::className.value_or(""), QStringLiteral("三年级(2)班"));
    const auto row = app::StudentData().getStudent();
    EXPECT_EQ(row->value("classId").toInt(), 88888888);
    EXPECT_EQ(row->value("className").toString(), QStringLiteral("三年级(2)班"));
    EXPECT_EQ(topPopup(), QStringLiteral("你已成功加入班级！"));
    tapPopupButton(QStringLiteral("确定"));
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
    EXPECT_TRUE(_app->showsText("三年级(2)班"));
}

TEST_F(JoinClassTest, AnUnknownNumberOrAnEmptyInputShowsTheFailureAndStoresNothing) {
    for (const QString& text : {QStringLiteral("11111111"), QString()}) {
        join(text);
        EXPECT_EQ(message(), QStringLiteral("加入失败，请输入正确的班级号"));
        EXPECT_EQ(StateManager::classId, 0) << text.toStdString();
        EXPECT_TRUE(popups().isEmpty());
    }
    EXPECT_EQ(lastArgument("Orvane.bind_class").value("classId").toInt(), 0);
}

TEST_F(JoinClassTest, BackLeadsToTheScreenBeforeAndTheHintToTheHowToPage) {
    tapOn("classHint");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::CLASS_STATEMENT_SCREEN);
    tapOn("backButton");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::CLASS_SCREEN);
    // The class screen is still the current one: the way back is that of the first visit.
    tapOn("backButton");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SCHOOL_SCREEN);
}


TEST_F(JoinClassTest, BackFromAVisitThatBeganAtTheLoginLeadsToTheSettings) {
    go(ScreenManager::LOGIN_SCREEN);
    go(ScreenManager::CLASS_SCREEN);
    ASSERT_EQ(StateManager::previousScreen, ScreenManager::LOGIN_SCREEN);
    tapOn("backButton");
    _app->advance(400);
    EXPECT_EQ(screen(), ScreenManager::SETTING_SCREEN);
}

}  // namespace
