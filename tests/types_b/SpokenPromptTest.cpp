#include "platform/ui/ImageLoader.h"

#include "TypesBFixture.h"
#include "event/PracticeEvent.h"
#include "util/speech/SpeechRecording.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/element/PracticeItemScore.h"
#include "view/element/PracticeItemUserButton.h"

using app::QuestionManager;
using app::QuestionTypeExtend;
using app::StateManager;

// Test 92 of unit 91: pages 0 to 2 spoken answers to a prompt, page 3 a free answer, 4 the score page.
class SpokenPromptTest : public TypesBTest {
protected:
    app::QuestionType2002& page(int index) { return pageAs<app::QuestionType2002>(index); }

    // Taps the record button of a page and waits past the time limit and the result's grace.
    void record(int index, Engine::Script script) {
        engine->setScript(std::move(script.setMicrophone(false)));
        tapObject(page(index)._recordBtn);
        ASSERT_EQ(page(index)._recordStatus, QuestionTypeExtend::RECORD_PLAYING);
        harness->advance(static_cast<std::int64_t>(page(index)._recodeTime) +
                         app::SpeechRecording::RESULT_GRACE_MS + 1500);
    }

    QString shownText(int index) { return page(index)._displayTxt->text(); }
};

namespace {
using Script = platform::SimulatedSpeechEngine::Script;
using Outcome = platform::SimulatedSpeechEngine::Outcome;

struct SpokenCase {
    const char* name;
    int page;
    int questionId;
    Script script;
    const char* request;  // the kind of request sent
    int score;
    bool badge;
    std::vector<QString> shows;  // parts of the main text after the result
};
void PrintTo(const SpokenCase& c, std::ostream* out) {
    *out << c.name;
}

// clang-format off
const SpokenCase kSpoken[] = {
    {"PromptScoredWordByWord", 0, 9201, Script().setWordScores({6, 8, 9, 9}), "SpAnalyzeOneSentence",
     80, true, {"<span class='blue'>It </span>", "<span class='green'>cat </span>"}},
    {"ChosenAlternativeColoured", 1, 9202, Script().setWordScores({9, 9, 6, 6}).setAlternative(1),
     "SpMultipleChoice", 75, true, {"<span class='green'>It </span>", "<span class='blue'>pen </span>"}},
    {"EngineFailureScoresZero", 0, 9201, Script().setOutcome(Outcome::AudioFailure), "SpAnalyzeOneSentence",
     0, true, {"It is a cat"}},
    {"SilentEngineEndsAsZero", 1, 9202, Script().setOutcome(Outcome::NeverAnswers), "SpMultipleChoice",
     0, true, {"A pen/It is a pen"}},
    {"FreeAnswerKeepsItsPrompt", 3, 9204, Script().setWordScores({3, 4}), "SpMultipleChoice",
     35, false, {"Talk about your day"}},
    {"SilentFreeAnswerEndsAsZero", 3, 9204, Script().setOutcome(Outcome::NeverAnswers), "SpMultipleChoice",
     0, false, {"Talk about your day"}},
};
// clang-format on
}  // namespace

class SpokenCaseTest : public SpokenPromptTest, public ::testing::WithParamInterface<SpokenCase> {};

TEST_P(SpokenCaseTest, TheScoreIsAnnouncedStoredAndShownAsThePageSays) {
    const SpokenCase& c = GetParam();
    openAt(kSpokenTest, c.page);
    QVariantMap announced;
    app::BusListeners bus;
    bus.listen(app::PracticeEvent::RECORD_COMPLETE,
               [&announced](const app::BusEvent& event) { announced = event.data.toMap(); });
    record(c.page, c.script);
    EXPECT_TRUE(engine->lastRequest().contains(QLatin1String(c.request)));
    EXPECT_EQ(announced.value("score").toInt(), c.score);
    EXPECT_EQ(announced.value("id").toInt(), c.questionId);
    EXPECT_EQ(announced.value("idx").toInt(), page(c.page)._idx);
    EXPECT_EQ(QuestionManager::list.at(c.page)->userAnswer, QString::number(c.score));
    EXPECT_EQ(storedAnswer(c.questionId), std::optional<QString>(QString::number(c.score)));
    EXPECT_EQ(page(c.page)._scoreBadge->visible(), c.badge);
    for (const QString& part : c.shows)
        EXPECT_TRUE(shownText(c.page).contains(part)) << shownText(c.page).toStdString();
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(page(c.page)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
    EXPECT_TRUE(page(c.page)._recordBtn->touchable());
}

INSTANTIATE_TEST_SUITE_P(Spoken, SpokenCaseTest, ::testing::ValuesIn(kSpoken),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SpokenPromptTest, TheReferenceAnswerTakesThePromptsPlaceFromTheFirstRecording) {
    openAt(kSpokenTest, 1);
    EXPECT_TRUE(shownText(1).contains("What is this?"));
    EXPECT_EQ(page(1)._recordBtn->alpha(), 1.0);
    engine->setScript(Script().setOutcome(Outcome::AudioFailure).setMicrophone(false));
    tapObject(page(1)._recordBtn);
    EXPECT_TRUE(shownText(1).contains("A pen/It is a pen"));
    EXPECT_FALSE(shownText(1).contains("What is this?"));
    EXPECT_EQ(page(1)._recodeTime, 13000);  // "A pen|It is a pen" is five pieces
    const platform::DisplayObject& text = *page(1)._displayTxt;
    EXPECT_EQ(page(1)._recordBtn->y(), text.y() + text.height() + 50);
    harness->advance(15000);
    EXPECT_TRUE(shownText(1).contains("A pen/It is a pen"));
}

TEST_F(SpokenPromptTest, APictureIsFittedWithinItsBoxAndEverythingFollowsBelowIt) {
    openAt(kSpokenTest, 0);
    EXPECT_EQ(QuestionManager::totalImageCount, 0);
    struct Fitted {
        int page;
        double width;
        double height;
    };
    for (const Fitted f : {Fitted{0, 250 * 4 / 3.0, 250}, Fitted{2, 312.5, 250}}) {
        ASSERT_NE(page(f.page)._promptImage, nullptr) << f.page;
        const QRectF box = page(f.page)._promptImage->bounds();
        EXPECT_NEAR(box.width(), f.width, 0.01) << f.page;
        EXPECT_NEAR(box.height(), f.height, 0.01) << f.page;
        EXPECT_NEAR(box.center().x(), 300, 0.01) << f.page;  // the card's middle in the scroll area
        EXPECT_EQ(box.top(), 0);
        EXPECT_GE(page(f.page)._displayTxt->y(), f.height);
        EXPECT_GE(page(f.page)._scoreBadge->y(), f.height);
        EXPECT_GT(page(f.page)._recordBtn->y(), page(f.page)._displayTxt->y());
    }
    EXPECT_EQ(page(2)._promptImage->name(), "optionImage_9203");
    EXPECT_EQ(page(2)._data->question, QString());
    EXPECT_EQ(page(1)._promptImage, nullptr);
}

TEST_F(SpokenPromptTest, WithoutASoundThereIsNoOriginalButtonAndThePromptPlaysNothing) {
    openAt(kSpokenTest, 1);
    EXPECT_FALSE(page(1)._originalBtn->visible());
    EXPECT_TRUE(page(0)._originalBtn->visible());
    tapObject(page(1)._displayTxt);
    EXPECT_EQ(page(1)._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    EXPECT_EQ(engine->player().state(), platform::AudioPlayer::State::Stopped);
}

TEST_F(SpokenPromptTest, TheQuestionsSoundPlaysFromThePrompt) {
    openAt(kSpokenTest, 0);
    tapObject(page(0)._displayTxt);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    harness->advance(static_cast<std::int64_t>(page(0)._soundTime) + 50);
    EXPECT_EQ(page(0)._originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

TEST_F(SpokenPromptTest, TheFreeAnswerShowsEveryReferenceAnswerOnALineOfItsOwn) {
    openAt(kSpokenTest, 3);
    auto& free = pageAs<app::QuestionType2003>(3);
    ASSERT_NE(free._displayTxtCHN, nullptr);
    EXPECT_TRUE(free._displayTxtCHN->text().contains(
        QStringLiteral("参考答案:<br/>I get up at six<br/>I go to school")));
    EXPECT_GT(free._displayTxtCHN->y(), free._recordBtn->y() + 80);
    EXPECT_EQ(page(0)._displayTxtCHN, nullptr);
}

TEST_F(SpokenPromptTest, ContinuingShowsASavedScoreOnlyWhereAScoreShows) {
    saveAnswer(kSpokenTest, 2002, 9201, "85");
    saveAnswer(kSpokenTest, 2003, 9204, "35");
    QuestionManager::isContinueDoingTest = true;
    openAt(kSpokenTest, 0);
    EXPECT_TRUE(page(0)._scoreBadge->visible());
    EXPECT_TRUE(harness->showsText("85"));
    EXPECT_FALSE(page(1)._scoreBadge->visible());  // nothing saved
    EXPECT_FALSE(page(3)._scoreBadge->visible());
}

TEST_F(SpokenPromptTest, TheOwnRecordingShowsOnceItExists) {
    openAt(kSpokenTest, 0);
    EXPECT_FALSE(page(0)._userBtn->visible());
    record(0, Script().setWordScores({9, 9, 9, 9}));
    EXPECT_TRUE(page(0)._userBtn->visible());
    EXPECT_TRUE(platform::Storage::exists(recording(kSpokenTest, 9201)));
}

TEST_F(SpokenPromptTest, ReviewTurnsRecordingOffButTheSoundsStillPlay) {
    saveAnswer(kSpokenTest, 2002, 9201, "85");
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    auto& screen = openTest(kSpokenTest, kUnit);
    ASSERT_EQ(screen.currentPage(), 4);
    tapObject(tile(3));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 3);
    EXPECT_EQ(tile(3)->text(), "-");
    EXPECT_TRUE(pageAs<app::QuestionType2003>(3).isRecordDisabled());
    // Its face says so too: faded, where an answering page's button is whole.
    EXPECT_LT(page(3)._recordBtn->alpha(), 0.5);
    harness->saveScreenshot("player_review_record_disabled");
    tapObject(page(3)._recordBtn);
    EXPECT_EQ(page(3)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
    EXPECT_FALSE(engine->isRecording());
    tapObject(page(3)._originalBtn);
    EXPECT_EQ(page(3)._originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
}

TEST_F(SpokenPromptTest, AFreeAnswerTakesNoPartInTheTestScore) {
    auto& screen = openAt(kSpokenTest, 0);
    record(0, Script().setWordScores({9, 9, 9, 9}));  // 90
    for (int i = 0; i < 3; ++i) dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 3);
    record(3, Script().setWordScores({3, 4}));  // 35, not counted
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 4);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">30<")));  // (90 + 0 + 0) / 3
    EXPECT_EQ(tile(0)->status(), 1);
    EXPECT_EQ(tile(1)->status(), 2);
    EXPECT_EQ(tile(3)->text(), "-");
    EXPECT_EQ(QuestionManager::list.at(3)->userAnswer, "35");
}

TEST_F(SpokenPromptTest, APageLeftWhileItsRecordingIsScoredHearsNoMore) {
    openAt(kSpokenTest, 0);
    engine->setScript(Script().setWordScores({9, 9, 9, 9}).setMicrophone(false));
    tapObject(page(0)._recordBtn);
    harness->advance(3000);
    harness->pressBack();
    tapPopupButton(QStringLiteral("确定"));
    harness->advance(400);
    ASSERT_EQ(player(), nullptr);
    harness->advance(30000);
    EXPECT_FALSE(storedAnswer(9201).has_value());
}
