#include "platform/media/AudioDecoder.h"
#include "platform/ui/ScreenNavigator.h"
#include "platform/ui/ScrollContainer.h"

#include "PracticeFixture.h"
#include "view/PracticeScreen.h"

using namespace app;

class PlayAllTest : public PracticeFixture {
protected:
    PracticeScreen* screen() const {
        return dynamic_cast<PracticeScreen*>(ScreenManager::navigator()->activeScreen());
    }
    QString footLabel() const { return textOf(_app->find("practiceFoot"), "practiceFoot_txt"); }
    void tapFoot() { tapOn(part(_app->find("practiceFoot"), "practiceFoot_txt")); }
    static std::int64_t length(int unitId, const QString& file) {
        return platform::AudioDecoder::mp3LengthMs(mp3(unitId, file));
    }
    QString playing() const { return QFileInfo(_engine->player().path()).fileName(); }
    int completions() const { return static_cast<int>(_events.count("originalSoundComplete")); }
};

TEST_F(PlayAllTest, PlaysEveryCardInTurnAndStartsAgainWithoutEnd) {
    openCourse(1, 102);
    tapFoot();
    EXPECT_EQ(footLabel(), "全部暂停");
    EXPECT_TRUE(screen()->isPlaying());
    const QStringList sounds = {"s1021.mp3", "s1022.mp3", "s1023.mp3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(playing(), sounds[i]) << i;
        EXPECT_TRUE(part(card(i), "practiceItemBg_white")->visible()) << i;
        _app->clock().advance(length(1, "sound/" + sounds[i]));
        EXPECT_EQ(completions(), i + 1);
    }
    EXPECT_EQ(_events, (QStringList{"originalSoundComplete", "originalSoundComplete", "originalSoundComplete",
                                    "playAllComplete"}));
    EXPECT_EQ(playing(), sounds[0]);
    EXPECT_EQ(screen()->currentIndex(), 0);
    EXPECT_EQ(footLabel(), "全部暂停");
    EXPECT_EQ(screen()->listens(), (QList<int>{1, 1, 1}));
    for (int id : {1021, 1022, 1023})
        EXPECT_EQ(rows("SELECT listen FROM sentence_log WHERE sentenceId = ?", {id})
                      .value(0)
                      .value("listen")
                      .toInt(),
                  1);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(PlayAllTest, APauseKeepsTheCardAndPlayStartsItAgainFromItsStart) {
    openCourse(1, 102);
    tapFoot();
    _app->clock().advance(length(1, "sound/s1021.mp3") + 200);
    ASSERT_EQ(playing(), "s1022.mp3");
    tapFoot();
    EXPECT_EQ(footLabel(), "循环播放");
    EXPECT_TRUE(screen()->isPaused());
    EXPECT_TRUE(part(card(1), "practiceItemBg_white")->visible());
    _app->clock().advance(20000);
    EXPECT_EQ(completions(), 1);

    tapFoot();
    EXPECT_EQ(footLabel(), "全部暂停");
    EXPECT_EQ(playing(), "s1022.mp3");
    _app->clock().advance(length(1, "sound/s1022.mp3"));
    EXPECT_EQ(playing(), "s1023.mp3");
    EXPECT_EQ(screen()->listens(), (QList<int>{1, 1, 0}));
}

TEST_F(PlayAllTest, ATapOnACardEndsTheLoopAndPlaysThatCard) {
    openCourse(1, 102);
    tapFoot();
    tapCard(1, "original");
    EXPECT_EQ(footLabel(), "循环播放");
    EXPECT_FALSE(screen()->isPlaying());
    EXPECT_EQ(playing(), "s1022.mp3");
    _app->clock().advance(length(1, "sound/s1022.mp3"));
    EXPECT_EQ(_events, (QStringList{"itemChange", "originalSoundComplete"}));
    _app->clock().advance(20000);
    EXPECT_EQ(completions(), 1);
    EXPECT_EQ(screen()->listens(), (QList<int>{0, 1, 0}));
}

struct ScrollCase {
    const char* name;
    int unitId;
    int courseId;
    int cards;
};

class PlayAllScrollTest : public PlayAllTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(PlayAllScrollTest, TheListMovesOneStepPerCardOnceThePlayedCardIsBelowTheMiddle) {
    const ScrollCase& c = GetParam();
    openCourse(c.unitId, c.courseId);
    auto* list = dynamic_cast<platform::ScrollContainer*>(_app->find("practiceScreen_list"));
    const double max = list->maxVerticalScrollPosition();
    const double step = (max + list->height()) / c.cards;
    const double middle = list->height() / 2;
    tapFoot();
    double expected = 0;
    for (int i = 0; i < c.cards; ++i) {
        if (max > 0 && card(i)->y() > middle && expected < max) expected = std::min(expected + step, max);
        _app->advance(600);  // the half-second scroll
        EXPECT_DOUBLE_EQ(list->verticalScrollPosition(), expected) << i;
        _app->advance(length(c.unitId, card(i)->sentence().mp3) - 600);
    }
    if (max > 0) {
        EXPECT_DOUBLE_EQ(expected, max);
    }
    if (c.cards == 8) _app->saveScreenshot("practice_play_all_scrolled");
}

INSTANTIATE_TEST_SUITE_P(Cases, PlayAllScrollTest,
                         ::testing::Values(ScrollCase{"ShortList", 1, 102, 3},
                                           ScrollCase{"LongList", 3, 301, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlayAllTest, ACourseWithoutSentencesShowsAnEmptyListWhoseFooterDoesNothing) {
    openCourse(3, 399);
    EXPECT_EQ(card(0), nullptr);
    tapFoot();
    _app->advance(2000);
    EXPECT_TRUE(_events.isEmpty());
    tapOn(_app->find("practiceScreen_back"));
    EXPECT_EQ(count("course_log"), 0);
}

TEST_F(PlayAllTest, ASoundThatCannotBePlayedIsPassedOverAndTheLoopGoesOn) {
    openCourse(3, 302);  // the second sentence's sound lies outside the unit folder
    tapFoot();
    ASSERT_EQ(playing(), "good-morning.mp3");
    _app->clock().advance(length(3, "sound/good-morning.mp3"));
    EXPECT_EQ(_events, (QStringList{"originalSoundComplete", "playAllComplete"}));
    EXPECT_TRUE(shows(part(card(1), "practiceItem_original"), "play-original"));
    EXPECT_TRUE(screen()->isPlaying());
    EXPECT_EQ(screen()->currentIndex(), 0);
    _app->clock().advance(length(3, "sound/good-morning.mp3"));
    EXPECT_EQ(completions(), 2);
    EXPECT_EQ(screen()->listens(), (QList<int>{2, 0}));
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(PlayAllTest, ALoopOfSoundsThatCannotBePlayedPausesAtOnce) {
    openCourse(3, 302);
    QFile::remove(mp3(3, "sound/good-morning.mp3"));
    tapFoot();
    EXPECT_FALSE(screen()->isPlaying());
    EXPECT_EQ(footLabel(), "循环播放");
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    _app->clock().advance(10000);
    EXPECT_TRUE(_events.isEmpty());
}

TEST_F(PlayAllTest, PlayAllWaitsForTheRunningReadingWhoseScoreReachesOnlyItsCard) {
    _engine->setScript(Engine::Script().setWordScores({8, 8, 8}).setMicrophone(false));
    openCourse(1, 102);
    tapCard(0, "record");
    ASSERT_TRUE(_engine->isRecording());
    tapFoot();
    EXPECT_TRUE(_engine->isRecording());  // the reading goes on
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    tapCard(1, "record");  // still locked
    for (int ms = 0; ms < 30000 && !_events.contains("recordComplete"); ++ms) _app->clock().advance(1);
    EXPECT_EQ(_events.count("recordComplete"), 1);
    EXPECT_EQ(_payloads.value(_events.indexOf("recordComplete")).value("idx").toInt(), 0);
    EXPECT_EQ(playing(), "s1021.mp3");  // then the loop starts
    EXPECT_TRUE(screen()->isPlaying());
    _app->clock().advance(40000);
    EXPECT_EQ(_events.count("recordComplete"), 1);
    EXPECT_EQ(screen()->records(), (QList<int>{1, 0, 0}));
    EXPECT_EQ(textOf(card(1), "practiceItem_recordCount"), "0");
}
