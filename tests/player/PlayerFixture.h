#pragma once

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QStringList>
#include <memory>
#include <ostream>

#include <gtest/gtest.h>

#include "platform/display/TextField.h"
#include "platform/media/AudioOutput.h"
#include "platform/native/Device.h"
#include "platform/native/speech/SpeechEngine.h"
#include "platform/native/speech/desktop/SimulatedSpeechEngine.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Header.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScrollContainer.h"

#include "data/QuestionData.h"
#include "manager/DataManager.h"
#include "manager/PopupManager.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "support/AppHarness.h"
#include "view/QuestionScreen.h"
#include "view/element/Popup.h"
#include "view/question/OralSwitchBarItem.h"
#include "view/question/ScorePage.h"
#include "view/question/TopNavBarItem.h"
#include "view/question/questiontype/element/ScoreItem.h"

inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

// The app booted headless with the fixture units in storage, student 7 signed in at curriculum 12,
// book 86, unit 38, a scripted speech engine without microphone and silent playback. The sounds the
// fixture sections name are copies of one short MP3.
class PlayerTest : public ::testing::Test {
protected:
    using Engine = platform::SimulatedSpeechEngine;

    static constexpr double kStripY = 90 + 144;

    void SetUp() override {
        platform::AudioOutput::setDeviceAllowed(false);
        installEngine(Engine::Script());
        app::UiManager::setEdition(app::Edition::Primary);
        harness = std::make_unique<testing_support::AppHarness>();
        seedUnits();
        app::StateManager::studentId = 7;
        app::StateManager::curriculumId = 12;
        app::StateManager::bookId = 86;
        app::StateManager::unitId = 38;
        app::StateManager::unitName = QStringLiteral("Unit 1 Hello");
        app::StateManager::setLastDoTestQuestionIndexList({});
        app::QuestionManager::isContinueDoingTest = false;
        app::QuestionManager::isShowScoreAndTestQuestion = false;
        app::UiManager::allowShowMicroPhoneTip = true;
        // The unit list the quit popup returns to.
        app::ScreenManager::addScreen(app::ScreenManager::UNIT_SCREEN,
                                      [] { return std::make_unique<platform::Sprite>(); });
    }

    void TearDown() override {
        harness.reset();
        app::QuestionManager::list.clear();
        app::QuestionManager::listGroupList.clear();
        app::QuestionManager::isContinueDoingTest = false;
        app::QuestionManager::isShowScoreAndTestQuestion = false;
        app::UiManager::setEdition(app::Edition::Primary);
        platform::SpeechEngine::resetDefault();
        platform::AudioOutput::setDeviceAllowed(true);
    }

    Engine& installEngine(Engine::Script script) {
        script.useMicrophone = false;
        auto made = std::make_unique<Engine>(std::move(script));
        engine = made.get();
        platform::SpeechEngine::install(std::move(made));
        return *engine;
    }

    static QString unitDir(int unit = 38) {
        return platform::Storage::storagePath(
            QStringLiteral("resource/curriculum_12_book_86_exercise_unit_%1").arg(unit));
    }

    // Loads a test of unit 38 and opens the player on it, its start run and its pictures waited for.
    app::QuestionScreen& openTest(int testId, int unitId = 38) {
        app::StateManager::unitId = unitId;
        app::StateManager::testId = testId;
        app::QuestionData().getTestQuestion(testId);
        app::ScreenManager::gotoScreen(app::ScreenManager::QUESTION_SCREEN);
        harness->advance(1500);
        auto* screen = player();
        EXPECT_NE(screen, nullptr);
        return *screen;
    }

    app::QuestionScreen* player() const {
        auto* navigator = app::ScreenManager::navigator();
        return navigator ? dynamic_cast<app::QuestionScreen*>(navigator->activeScreen()) : nullptr;
    }

    platform::ScrollContainer& strip() const { return *app::QuestionScreen::_container.get(); }
    QString counter() const { return player()->topNavBar->orderNumberTxt->text(); }
    QString sectionName() const { return player()->topNavBar->questionTypeTxt->text(); }
    app::ScoreItem* tile(int i) const { return player()->scorePage->tile(i); }

    // A horizontal drag over the strip that moves it by `units` (positive: towards later pages).
    void dragStrip(double units) {
        const double fromX = units > 0 ? 500 : 140;
        harness->drag({fromX, 500}, {fromX - units, 500});
        harness->advance(400);
    }

    // Taps the centre of a display object.
    void tapObject(const platform::DisplayObject* object) {
        ASSERT_NE(object, nullptr);
        const QRectF box = object->getBounds(nullptr);
        harness->tap(box.center() / app::UiManager::scale);
    }

public:
    // The first object of that name inside `from`, visible or not.
    static platform::DisplayObject* findAny(platform::DisplayObject* from, const QString& name) {
        if (!from) return nullptr;
        if (from->name() == name) return from;
        for (int i = 0; i < from->numChildren(); ++i)
            if (auto* hit = findAny(from->childAt(i), name)) return hit;
        return nullptr;
    }

protected:
    // The stored answer row of a question of the current test, or nothing.
    static std::optional<QVariantMap> answerRow(int questionId) {
        const auto result = app::DataManager::execute(
            "SELECT * FROM answer_detail WHERE studentId = ? AND testId = ? AND questionId = ?",
            {app::StateManager::studentId, app::StateManager::testId, questionId});
        if (!result.data || result.data->isEmpty()) return std::nullopt;
        return result.data->first();
    }

    // The popup on top of the popup layer, nullptr while the layer is hidden.
    static app::Popup* topPopup() {
        platform::Sprite* layer = app::PopupManager::layer();
        if (!layer || !layer->visible()) return nullptr;
        for (int i = layer->numChildren() - 1; i >= 0; --i)
            if (auto* popup = dynamic_cast<app::Popup*>(layer->childAt(i))) return popup;
        return nullptr;
    }

    void tapPopupButton(const QString& label) {
        app::Popup* popup = topPopup();
        ASSERT_NE(popup, nullptr) << label.toStdString();
        platform::Button* button = popup->buttonLabelled(label);
        ASSERT_NE(button, nullptr) << label.toStdString();
        harness->touchAtStage(button->getBounds(nullptr).center());
        harness->advance(20);
    }

    // Taps the named object of the player, visible or not (a page beside the shown one is clipped).
    void tapNamed(const QString& name) {
        auto* object = findAny(player(), name);
        ASSERT_NE(object, nullptr) << name.toStdString();
        tapObject(object);
    }

    std::unique_ptr<testing_support::AppHarness> harness;
    Engine* engine = nullptr;

private:
    static void copyTree(const QString& from, const QString& to) {
        QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(".xml")) continue;
            ASSERT_TRUE(platform::Storage::copyFile(file, to + '/' + QDir(from).relativeFilePath(file)));
        }
    }

    static void seedUnits() {
        const QString resource = platform::Storage::storagePath("resource");
        copyTree(QStringLiteral(ORVANE_FIXTURES_DIR "/units"), resource);
        copyTree(QStringLiteral(ORVANE_FIXTURES_DIR "/player"), resource);
        const QString mp3 = QStringLiteral(ORVANE_FIXTURES_DIR "/speech/good-morning.mp3");
        for (const char* name : {"101", "103", "112", "601", "602", "2101", "2301", "301", "401"})
            ASSERT_TRUE(
                platform::Storage::copyFile(mp3, unitDir() + "/sound/" + QString::fromLatin1(name) + ".mp3"));
        for (const char* name : {"tf", "choice", "read", "match", "letters", "fill", "numbers"})
            ASSERT_TRUE(platform::Storage::copyFile(
                mp3, unitDir(90) + "/sound/" + QString::fromLatin1(name) + ".mp3"));
        ASSERT_TRUE(platform::Storage::makeDirs(unitDir(90) + "/pic"));
        for (auto [name, colour] : {std::pair{"red", 0xE04040u}, std::pair{"blue", 0x4060E0u}}) {
            QImage picture(300, 200, QImage::Format_RGB32);
            picture.fill(colour);
            ASSERT_TRUE(picture.save(unitDir(90) + "/pic/" + QString::fromLatin1(name) + ".png"));
        }
    }
};
