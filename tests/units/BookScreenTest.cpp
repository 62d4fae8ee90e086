#include <QStringList>

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "platform/log/Log.h"
#include "platform/ui/Header.h"

#include "controller/BookController.h"
#include "data/StudentData.h"
#include "manager/DataManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "support/AppHarness.h"
#include "view/BookScreen.h"

using namespace app;
using testing_support::AppHarness;

namespace {
// The centre of the cover at a grid position, in design units of the stage.
QPointF coverCentre(int position) {
    return {40 + (position % 2) * 300 + 130.0, 90 + 40 + (position / 2) * 300 + 130.0};
}

AppHarness::Options options() {
    AppHarness::Options o;
    o.start = false;
    return o;
}
}  // namespace

class BookScreenTest : public ::testing::Test {
protected:
    void TearDown() override {
        platform::setLogSink(nullptr);
        UiManager::setEdition(Edition::Primary);
    }

    // A logged-in pupil with a school reaches the book grid from the screen given.
    void showBooks(Edition edition, const QString& from, int bookId = -1) {
        UiManager::setEdition(edition);
        _app.boot();
        _app.advance(1100);  // the launch image goes
        Student pupil;
        pupil.id = 7;
        StudentData().loginStudent(pupil);
        StateManager::studentId = 7;
        StateManager::bookId = bookId;
        StateManager::currentScreen = from;
        ScreenManager::gotoScreen(ScreenManager::BOOK_SCREEN);
        _app.advance(600);
    }

    platform::DisplayObject* grid() const { return _app.find("bookScreen_container"); }

    AppHarness _app{options()};
};

TEST_F(BookScreenTest, ThePrimaryGridShowsTwelveCoversAndNoBackFromStartUp) {
    showBooks(Edition::Primary, ScreenManager::LOGIN_SCREEN);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(StateManager::currentScreen, ScreenManager::BOOK_SCREEN);
    EXPECT_EQ(StateManager::previousScreen, ScreenManager::LOGIN_SCREEN);
    EXPECT_TRUE(_app.showsText("选择练习"));
    EXPECT_EQ(_app.find("bookScreen_back"), nullptr);
    EXPECT_EQ(_app.find("bookScreen_frame"), nullptr);  // no current book, no frame
    for (int i = 0; i < 12; ++i) EXPECT_NE(_app.find("bookCover_" + QString::number(i)), nullptr) << i;
    EXPECT_EQ(_app.find("bookCover_12"), nullptr);

    platform::DisplayObject* fifth = _app.find("bookCover_4");
    EXPECT_EQ(fifth->x(), 40);
    EXPECT_EQ(fifth->y(), 640);
    EXPECT_TRUE(BookScreen::coverPath(4).endsWith("assets/book_primary_cover_5.png"));
    _app.saveScreenshot("book_grid_primary");
}

TEST_F(BookScreenTest, FromTheSettingsTheHeaderGoesBackAndTheCurrentBookIsFramed) {
    showBooks(Edition::Primary, ScreenManager::SETTING_SCREEN, 86);
    platform::DisplayObject* frame = _app.find("bookScreen_frame");
    ASSERT_NE(frame, nullptr);
    platform::DisplayObject* cover = _app.find("bookCover_5");  // book 86 is the sixth in sequence
    EXPECT_EQ(frame->x(), cover->x() - 4);
    EXPECT_EQ(frame->y(), cover->y() - 4);
    EXPECT_EQ(frame->width(), 268);
    _app.saveScreenshot("book_grid_primary_from_settings");

    ASSERT_NE(_app.find("bookScreen_back"), nullptr);
    _app.tap({20 + 65, 45});
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::SETTING_SCREEN);
}

TEST_F(BookScreenTest, TheSeniorGridShowsItsSixCovers) {
    showBooks(Edition::Senior, ScreenManager::LOGIN_SCREEN, 103);
    for (int i = 0; i < 6; ++i) EXPECT_NE(_app.find("bookCover_" + QString::number(i)), nullptr) << i;
    EXPECT_EQ(_app.find("bookCover_6"), nullptr);
    EXPECT_TRUE(BookScreen::coverPath(2).endsWith("assets/book_cover_3.png"));
    EXPECT_EQ(_app.find("bookScreen_frame")->x(), _app.find("bookCover_2")->x() - 4);
    _app.saveScreenshot("book_grid_senior");
}

TEST_F(BookScreenTest, ATapMakesTheBookAndItsFirstUnitCurrentAndStoresThem) {
    showBooks(Edition::Primary, ScreenManager::LOGIN_SCREEN, 86);
    for (int pass = 0; pass < 2; ++pass) {  // the framed book again runs every step
        SCOPED_TRACE(pass);
        ScreenManager::gotoScreen(ScreenManager::BOOK_SCREEN);
        _app.advance(600);
        StudentData().updateStudent([] {
            Student reset;
            reset.unitId = 0;
            return reset;
        }());
        _app.tap(coverCentre(5));
        EXPECT_EQ(StateManager::curriculumId, 12);
        EXPECT_EQ(StateManager::bookId, 86);
        EXPECT_EQ(StateManager::bookName, "三年级下册");
        EXPECT_EQ(StateManager::unitId, 36);
        EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::UNIT_SCREEN);
        const auto row = StudentData().getStudent();
        ASSERT_TRUE(row);
        EXPECT_EQ(row->value("curriculumId").toInt(), 12);
        EXPECT_EQ(row->value("bookId").toInt(), 86);
        EXPECT_EQ(row->value("unitId").toInt(), 36);
    }
}

TEST_F(BookScreenTest, ABookWithoutUnitsDoesNotOpen) {
    QStringList log;
    platform::setLogSink([&log](const QString& line) { log << line; });
    showBooks(Edition::Primary, ScreenManager::LOGIN_SCREEN);
    ASSERT_TRUE(DataManager::execute("DELETE FROM unit WHERE bookId = ?", {81}).ok);
    _app.tap(coverCentre(0));
    EXPECT_EQ(StateManager::bookId, -1);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), ScreenManager::BOOK_SCREEN);
    EXPECT_TRUE(log.filter("book 81 has no units").size() == 1) << log.join('\n').toStdString();
}

TEST_F(BookScreenTest, ABookBeyondThePackagedCoversShowsItsName) {
    UiManager::setEdition(Edition::Primary);
    _app.boot();
    _app.advance(1100);
    ASSERT_TRUE(
        DataManager::execute("INSERT INTO book (id, curriculumId, name, sequence) VALUES (93, 12, ?, 13)",
                             {QStringLiteral("拓展读本")})
            .ok);
    StateManager::studentId = 7;
    ScreenManager::gotoScreen(ScreenManager::BOOK_SCREEN);
    _app.advance(600);
    EXPECT_NE(_app.find("bookCover_12"), nullptr);
    EXPECT_TRUE(_app.showsText("拓展读本"));
}

TEST_F(BookScreenTest, AnEmptyBookTableGivesAnEmptyGrid) {
    _app.boot();
    ASSERT_TRUE(DataManager::execute("DELETE FROM book").ok);
    StateManager::studentId = 7;
    ScreenManager::gotoScreen(ScreenManager::BOOK_SCREEN);
    _app.advance(600);
    ASSERT_NE(grid(), nullptr);
    EXPECT_EQ(_app.find("bookCover_0"), nullptr);
}

class BookControllerTest : public ::testing::Test {
protected:
    AppHarness _app;
};

TEST_F(BookControllerTest, WritesOnlyTheThreeIdsOverTheStoredRow) {
    Student student;
    student.id = 7;
    student.username = "pupil";
    student.classId = 3;
    student.bookId = 81;
    StudentData().loginStudent(student);
    StateManager::studentId = 7;

    BookController().updateStudentData(12, 86, -1);  // -1 is not written
    const auto row = StudentData().getStudent();
    ASSERT_TRUE(row);
    EXPECT_EQ(row->value("id").toInt(), 7);
    EXPECT_EQ(row->value("username").toString(), "pupil");
    EXPECT_EQ(row->value("classId").toInt(), 3);
    EXPECT_EQ(row->value("curriculumId").toInt(), 12);
    EXPECT_EQ(row->value("bookId").toInt(), 86);
    EXPECT_NE(row->value("unitId").toInt(), -1);
}

TEST_F(BookControllerTest, InsertsARowWhenTheTableIsEmpty) {
    ASSERT_TRUE(DataManager::execute("DELETE FROM student").ok);
    BookController().updateStudentData(13, 101, 201);
    const auto rows = DataManager::execute("SELECT * FROM student").data;
    ASSERT_TRUE(rows);
    ASSERT_EQ(rows->size(), 1);
    EXPECT_EQ(rows->at(0).value("curriculumId").toInt(), 13);
    EXPECT_EQ(rows->at(0).value("bookId").toInt(), 101);
    EXPECT_EQ(rows->at(0).value("unitId").toInt(), 201);
    EXPECT_TRUE(rows->at(0).value("username").isNull());
}
