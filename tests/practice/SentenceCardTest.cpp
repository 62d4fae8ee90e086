#include "platform/media/AudioDecoder.h"
#include "platform/media/WavFile.h"

#include "PracticeFixture.h"
#include "data/SentenceLogData.h"
#include "manager/QuestionManager.h"
#include "view/element/PracticeItemBg.h"

using namespace app;
using Engine = platform::SimulatedSpeechEngine;

class SentenceCardTest : public PracticeFixture {
protected:
    void script(Engine::Script script) { _engine->setScript(script.setMicrophone(false)); }
    platform::DisplayObject* control(int index, const QString& name) const {
        return part(card(index), "practiceItem_" + name);
    }
    Row sentenceLog(int sentenceId) const {
        return SentenceLogData().getSentenceLog(sentenceId).value_or(Row());
    }
    static std::int64_t lengthOf(const QString& file) { return platform::AudioDecoder::mp3LengthMs(file); }
};

TEST_F(SentenceCardTest, OriginalSoundPlaysForItsLengthThenCountsOneListen) {
    openCourse(1, 102);
    const QString sound = mp3(1, "sound/s1021.mp3");
    const std::int64_t length = lengthOf(sound);
    ASSERT_GT(length, 0);

    tapCard(0, "original");
    EXPECT_EQ(_events, QStringList{"itemChange"});
    EXPECT_EQ(_payloads.value(0).value("idx").toInt(), 0);
    EXPECT_EQ(_payloads.value(0).value("id").toInt(), 1021);
    EXPECT_TRUE(shows(control(0, "original"), "pause"));
    EXPECT_TRUE(part(card(0), "practiceItemBg_white")->visible());
    EXPECT_EQ(_engine->player().path(), sound);
    EXPECT_TRUE(StateManager::isPracticeEnabled);  // the original sound takes no lock

    _app->clock().advance(length - 1);
    EXPECT_EQ(_events.size(), 1);
    _app->clock().advance(1);
    EXPECT_EQ(_events, (QStringList{"itemChange", "originalSoundComplete"}));
    EXPECT_EQ(textOf(card(0), "practiceItem_listenCount"), "1");
    EXPECT_TRUE(shows(control(0, "original"), "play-original"));
    EXPECT_FALSE(part(card(0), "practiceItemBg_white")->visible());  // the screen's reset clears the focus
    const Row first = sentenceLog(1021);
    EXPECT_EQ(first.value("listen").toInt(), 1);
    EXPECT_EQ(first.value("courseId").toInt(), 102);
    EXPECT_EQ(first.value("createTime").toLongLong(), now());
    // A first row waits for the synchronisation like a changed one.
    EXPECT_TRUE(PracticeController::syncState);
    EXPECT_EQ(rows("SELECT isSync FROM student WHERE id = 7").value(0).value("isSync").toInt(), 1);

    // A second listen changes the stored row.
    PracticeController::syncState = false;
    ControllerBase::isSynchronize = true;
    _app->clock().advance(5000);
    tapCard(0, "original");
    EXPECT_EQ(QuestionManager::currentSoundPosition, 0);
    _app->clock().advance(length);
    EXPECT_EQ(sentenceLog(1021).value("listen").toInt(), 2);
    EXPECT_EQ(sentenceLog(1021).value("createTime").toLongLong(), now());
    EXPECT_TRUE(PracticeController::syncState);
    EXPECT_FALSE(ControllerBase::isSynchronize);
    EXPECT_EQ(rows("SELECT isSync FROM student WHERE id = 7").value(0).value("isSync").toInt(), 1);
    EXPECT_EQ(count("sentence_log"), 1);
}

TEST_F(SentenceCardTest, ATapOnThePlayingSoundStopsItWithoutAListen) {
    openCourse(1, 102);
    tapCard(1, "text");
    EXPECT_TRUE(shows(control(1, "original"), "pause"));
    _app->clock().advance(300);
    tapCard(1, "original");
    EXPECT_TRUE(shows(control(1, "original"), "tessaly_play-blue"));
    _app->clock().advance(10000);
    EXPECT_EQ(_events, QStringList{"itemChange"});
    EXPECT_EQ(textOf(card(1), "practiceItem_listenCount"), "0");
    EXPECT_EQ(count("sentence_log"), 0);
}

struct RecordCase {
    const char* name;
    int card;
    Engine::Script script;
    const char* requestName;
    std::int64_t limitMs;
    int score;
    const char* colouredPart;  // empty: the text keeps the display text
};

class RecordingTest : public SentenceCardTest, public ::testing::WithParamInterface<RecordCase> {};

TEST_P(RecordingTest, AFinalResultCountsScoresAndColoursTheReading) {
    const RecordCase& c = GetParam();
    script(c.script);
    openCourse(1, 102);
    auto* text = dynamic_cast<platform::TextField*>(control(c.card, "text"));
    const QString display = text->text();

    tapCard(c.card, "record");
    EXPECT_EQ(_events, QStringList{"itemChange"});
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    EXPECT_TRUE(_engine->lastRequest().contains(QStringLiteral("name=\"%1\"").arg(c.requestName)));
    EXPECT_TRUE(shows(control(c.card, "record"), "finish"));
    EXPECT_FALSE(control(c.card, "record")->touchable());

    _app->clock().advance(c.limitMs);
    EXPECT_TRUE(control(c.card, "record")->touchable());
    EXPECT_TRUE(part(control(c.card, "record"), "pingfen")->visible());
    if (c.score == 73) _app->saveScreenshot("practice_scoring");
    EXPECT_FALSE(StateManager::isPracticeEnabled);

    _app->clock().advance(11000);
    ASSERT_EQ(_events, (QStringList{"itemChange", "recordComplete"}));
    EXPECT_EQ(_payloads[1].value("score").toInt(), c.score);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_TRUE(shows(control(c.card, "record"), "record"));
    EXPECT_FALSE(part(control(c.card, "record"), "pingfen")->visible());
    EXPECT_EQ(textOf(card(c.card), "practiceItem_recordCount"), "1");
    EXPECT_TRUE(control(c.card, "score")->visible());
    EXPECT_EQ(textsOf(control(c.card, "score")), QStringList{QString::number(c.score)});
    EXPECT_TRUE(control(c.card, "user")->visible());
    if (*c.colouredPart)
        EXPECT_TRUE(text->text().contains(c.colouredPart)) << text->text().toStdString();
    else
        EXPECT_EQ(text->text(), display);

    if (c.score == 73) _app->saveScreenshot("practice_scored");
    const int sentenceId = 1021 + c.card;
    EXPECT_EQ(sentenceLog(sentenceId).value("record").toInt(), 1);
    EXPECT_EQ(sentenceLog(sentenceId).value("score").toInt(), c.score);
    EXPECT_TRUE(platform::Storage::exists(PracticeController::getRecordPath(12, 81, 1, 102, sentenceId)));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingTest,
    ::testing::Values(
        RecordCase{
            "WordScores", 2, Engine::Script().setWordScores({7, 7, 8}), "SpAnalyzeOneSentence", 8000, 73,
            "<span class='blue'>I </span><span class='blue'>like </span><span class='green'>pigs </span>"},
        RecordCase{"SecondAlternative", 0, Engine::Script().setWordScores({9, 9, 10, 10}).setAlternative(1),
                   "SpMultipleChoice", 11000, 95,
                   "<span class='green'>It </span><span class='green'>is </span>"},
        RecordCase{"AudioFailure", 2, Engine::Script().setOutcome(Engine::Outcome::AudioFailure),
                   "SpAnalyzeOneSentence", 8000, 0, ""},
        RecordCase{"NoResultByTheDeadline", 1, Engine::Script().setOutcome(Engine::Outcome::NeverAnswers),
                   "SpMultipleChoice", 11000, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SentenceCardTest, TapsDoNothingWhileARecordingWaitsForItsResult) {
    script(Engine::Script().setOutcome(Engine::Outcome::NeverAnswers));
    openCourse(1, 102);
    tapCard(2, "record");
    _app->clock().advance(8000);  // the limit: the record button takes touches again
    for (const QString control : {"original", "record", "text"})
        tapCard(control == "record" ? 2 : 0, control);
    EXPECT_EQ(_events, QStringList{"itemChange"});

    _app->clock().advance(10000);  // the deadline ends the wait as a failed scoring
    ASSERT_EQ(_events.size(), 2);
    tapCard(0, "original");
    EXPECT_EQ(_events.last(), "itemChange");
}

TEST_F(SentenceCardTest, AStoredRowShowsItsBadgeAndCountsAndAKeptRecordingItsButton) {
    DataManager::execute(
        "INSERT INTO sentence_log (studentId, courseId, sentenceId, listen, record, score) VALUES "
        "(7, 102, 1021, 3, 2, 85), (7, 102, 1022, 1, 0, 0)");
    // 32000 bytes in all: a 44-byte header and 31956 bytes of silence.
    platform::PcmAudio silence{16000, 1, QByteArray(32000 - platform::WavFile::kHeaderSize, '\0')};
    platform::Storage::writeAll(PracticeController::getRecordPath(12, 81, 1, 102, 1021),
                                platform::WavFile::encode(silence));
    openCourse(1, 102);

    EXPECT_TRUE(control(0, "score")->visible());
    EXPECT_EQ(textsOf(control(0, "score")), QStringList{"85"});
    EXPECT_EQ(textOf(card(0), "practiceItem_listenCount"), "3");
    EXPECT_EQ(textOf(card(0), "practiceItem_recordCount"), "2");
    EXPECT_TRUE(control(0, "user")->visible());
    EXPECT_FALSE(control(1, "score")->visible());
    EXPECT_EQ(textOf(card(1), "practiceItem_listenCount"), "1");
    EXPECT_FALSE(control(1, "user")->visible());
    EXPECT_EQ(textOf(card(2), "practiceItem_recordCount"), "0");

    // The own recording plays for its size over 32 ms, header included, and takes no lock.
    tapCard(0, "user");
    EXPECT_EQ(_events, QStringList{"itemChange"});
    EXPECT_TRUE(shows(control(0, "user"), "pause"));
    EXPECT_EQ(_engine->player().path(), PracticeController::getRecordPath(12, 81, 1, 102, 1021));
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    _app->clock().advance(999);
    EXPECT_TRUE(shows(control(0, "user"), "pause"));
    _app->clock().advance(1);
    EXPECT_TRUE(shows(control(0, "user"), "avatar"));
    EXPECT_EQ(_events, QStringList{"itemChange"});
    _app->saveScreenshot("practice_stored_rows");
}

TEST_F(SentenceCardTest, AHiddenSentenceKeepsRoomForItsReadingAndShowsItOnceScored) {
    openCourse(3, 302, QStringLiteral("Fifteen chars!!"), QStringLiteral("20"));
    EXPECT_EQ(card(0)->textHeight(), 100);
    EXPECT_EQ(card(1)->y(), 20 + 100 + PracticeItemBg::EXTRA_HEIGHT + 20);
    auto* text = dynamic_cast<platform::TextField*>(control(0, "text"));

    script(Engine::Script().setOutcome(Engine::Outcome::AudioFailure));
    tapCard(0, "record");
    _app->clock().advance(20000);
    EXPECT_TRUE(text->text().contains(QChar(0x2026)));

    script(Engine::Script().setWordScores({9, 9, 9, 9, 9, 9, 9}));
    tapCard(0, "record");
    _app->clock().advance(20000);
    EXPECT_FALSE(text->text().contains(QChar(0x2026)));
    EXPECT_TRUE(text->text().contains("<span class='green'>bag? </span>"));
    EXPECT_EQ(sentenceLog(3021).value("record").toInt(), 2);
    EXPECT_EQ(sentenceLog(3021).value("score").toInt(), 90);
    _app->saveScreenshot("practice_hidden_sentence");
}

TEST_F(SentenceCardTest, ContentOutsideTheUnitFolderIsRefused) {
    openCourse(3, 302, QStringLiteral("Fifteen chars!!"), QStringLiteral("20"));
    EXPECT_EQ(part(card(1), "practiceItem_picture"), nullptr);
    EXPECT_TRUE(logHas("refused the content path \"../../outside.png\""));
    // Display text is shown as text, with its line break.
    EXPECT_TRUE(textOf(card(1), "practiceItem_text").contains("Two<br/>lines &amp; more"));

    // A sound that cannot be played ends at once, without a listen, and frees the lock.
    tapCard(1, "original");
    EXPECT_TRUE(logHas("refused the content path \"../../outside.mp3\""));
    EXPECT_TRUE(_engine->player().path().isEmpty());
    EXPECT_TRUE(shows(control(1, "original"), "play-original"));
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    _app->clock().advance(10000);
    EXPECT_EQ(_events, QStringList{"itemChange"});
    EXPECT_EQ(textOf(card(1), "practiceItem_listenCount"), "0");
    tapCard(1, "original");  // and starts again at the next tap
    EXPECT_EQ(_events, (QStringList{"itemChange", "itemChange"}));
}

TEST_F(SentenceCardTest, LeavingTheScreenEndsTheCardsWithoutCallingThemLater) {
    script(Engine::Script().setOutcome(Engine::Outcome::NeverAnswers));
    openCourse(1, 102);
    tapCard(0, "original");
    tapCard(2, "record");
    ASSERT_TRUE(_engine->isRecording());
    show(ScreenManager::COURSE_SCREEN);
    EXPECT_FALSE(_engine->isRecording());  // a recording waiting for its result ends with its card
    _app->advance(40000);
    EXPECT_EQ(_events, (QStringList{"itemChange", "itemChange"}));
    EXPECT_EQ(count("sentence_log"), 0);
}
