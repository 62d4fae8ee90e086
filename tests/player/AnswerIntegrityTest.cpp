#include "platform/display/Stage.h"
#include "platform/ui/TextArea.h"

#include "PlayerFixture.h"
#include "util/speech/SpeechText.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/question/Enum/EnumOptionButtonType.h"
#include "view/question/questiontype/QuestionType1007.h"
#include "view/question/questiontype/element/OptionButtonItem.h"
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

using app::EnumOptionButtonType;
using app::QuestionManager;
using app::QuestionTypeExtend;
using app::StateManager;

// Answers reach the question they were given for and are stored before anything reads them.
class AnswerIntegrityTest : public PlayerTest {
protected:
    QuestionTypeExtend& page(int index) { return *player()->page(index); }

    void startRecording(int index, QList<int> wordScores) {
        engine->setScript(Engine::Script().setWordScores(std::move(wordScores)).setMicrophone(false));
        tapObject(page(index)._recordBtn);
        ASSERT_EQ(page(index)._recordStatus, QuestionTypeExtend::RECORD_PLAYING) << index;
    }

    static QString recording(int testId, int questionId) {
        return platform::Storage::storagePath(
            QStringLiteral("record/12-86-90-%1-%2.wav").arg(testId).arg(questionId));
    }

    // The state an option button of a question shows, -1 when there is none.
    int optionState(int questionId, const QString& letter) {
        auto* found = findAny(player(), QStringLiteral("optionButton_%1_%2").arg(questionId).arg(letter));
        if (auto* badge = dynamic_cast<app::OptionButtonItem*>(found)) return badge->buttonStatus;
        if (auto* square = dynamic_cast<app::OptionSquareButtonItem*>(found)) return square->buttonStatus;
        return -1;
    }

    platform::TextArea* input(int questionId) {
        return dynamic_cast<platform::TextArea*>(findAny(player(), QStringLiteral("textInputTxt_%1").arg(questionId)));
    }

    // The input focused and the text typed; the focus stays on it.
    void typeAndKeepFocus(int questionId, const QString& text) {
        platform::TextArea* area = input(questionId);
        ASSERT_NE(area, nullptr);
        tapObject(area);
        ASSERT_TRUE(area->hasFocus());
        area->setText(text);
    }

    // A drag to the next page that starts on the input itself.
    void dragFromInput(int questionId) {
        const QPointF from = input(questionId)->getBounds(nullptr).center() / app::UiManager::scale;
        harness->drag(from, from - QPointF(200, 0));
        harness->advance(400);
    }

    static QString storedAnswer(int questionId) {
        const auto row = answerRow(questionId);
        return row ? row->value("userAnswer").toString() : QStringLiteral("<no row>");
    }
};

// Test 82: page 1 shares its sound with page 0, page 2 has none.
TEST_F(AnswerIntegrityTest, ARecordingLeftUnfinishedNeverTakesTheNextPagesResult) {
    auto& screen = openTest(82, 90);
    strip().scrollToPosition(640, 0, 0);
    screen.setBottomBarStatus(1);
    startRecording(1, {3, 3, 3});
    harness->advance(2000);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 2);
    EXPECT_TRUE(StateManager::isPracticeEnabled);  // the move ended the recording and its lock
    EXPECT_EQ(page(1)._recordStatus, QuestionTypeExtend::RECORD_STOPED);
    startRecording(2, {9, 9});
    harness->advance(page(2)._recodeTime + 15000);

    EXPECT_EQ(QuestionManager::list.at(1)->userAnswer, QString());
    EXPECT_FALSE(answerRow(8202).has_value());
    EXPECT_FALSE(platform::Storage::exists(recording(82, 8202)));
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "90");
    EXPECT_TRUE(platform::Storage::exists(recording(82, 8203)));
}

TEST_F(AnswerIntegrityTest, EvenAMoveBetweenPagesOfOneSoundEndsTheRecording) {
    auto& screen = openTest(82, 90);
    startRecording(0, {6, 8});
    harness->advance(2000);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 1);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
    startRecording(1, {9, 9, 9});
    harness->advance(page(1)._recodeTime + 15000);
    EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, QString());
    EXPECT_EQ(QuestionManager::list.at(1)->userAnswer, "90");
}

TEST_F(AnswerIntegrityTest, ClosingThePlayerEndsARecordingUnderWay) {
    openTest(82, 90);
    startRecording(0, {6, 8});
    harness->advance(2000);
    harness->pressBack();
    tapPopupButton(QStringLiteral("确定"));
    harness->advance(20000);
    ASSERT_EQ(player(), nullptr);
    EXPECT_FALSE(answerRow(8201).has_value());
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

// Test 86: two letter pages; the first asks for "b", the second for "Q".
struct LetterCase {
    const char* name;
    bool continued;  // a wrong letter stored before, then the right one chosen
};

class LetterMarksTest : public AnswerIntegrityTest, public ::testing::WithParamInterface<LetterCase> {
protected:
    app::QuestionType1007& letters(int index) { return *dynamic_cast<app::QuestionType1007*>(&page(index)); }
    QString placeOf(int index, bool right) {
        const auto& shown = letters(index)._distracters;
        const QString key = QuestionManager::list.at(index)->answer;
        for (int i = 0; i < shown.size(); ++i)
            if ((shown.at(i) == key) == right) return QuestionManager::NumtoLetter(i + 1);
        return {};
    }
};

TEST_P(LetterMarksTest, TheChosenLetterIsMarkedAfterScoring) {
    StateManager::testId = 86;
    if (GetParam().continued) {
        QuestionManager::isContinueDoingTest = true;
        // A stored wrong answer with the letters it was shown: "a" is never "b".
        app::QuestionData::updateQuestionUserAnswer(1007, 8601, "A|a,c,d,e,f,g,h,i,j,k,l,b");
    }
    auto& screen = openTest(86, 90);
    const QString wrong = placeOf(0, false);
    const QString right = placeOf(0, true);
    const QString chosen = GetParam().continued ? right : wrong;
    tapNamed(QStringLiteral("optionButton_8601_%1").arg(chosen));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 1);
    tapNamed(QStringLiteral("optionButton_8602_%1").arg(placeOf(1, true)));  // the last: scores
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), 2);

    EXPECT_EQ(optionState(8601, right), EnumOptionButtonType::CORRECT);
    if (GetParam().continued) {
        EXPECT_EQ(optionState(8601, QStringLiteral("A")), EnumOptionButtonType::UNSELECTED);
    } else {
        EXPECT_EQ(optionState(8601, wrong), EnumOptionButtonType::WRONG);
    }
    EXPECT_EQ(optionState(8602, placeOf(1, true)), EnumOptionButtonType::CORRECT);
}

INSTANTIATE_TEST_SUITE_P(Player, LetterMarksTest,
                         ::testing::Values(LetterCase{"FreshWrongAnswer", false},
                                           LetterCase{"ChangedToTheRightOne", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Test 87: two fill-in pages, "pen|ruler" and "blue".
TEST_F(AnswerIntegrityTest, ASwipeThatStartsOnTheInputStoresItsAnswerFirst) {
    auto& screen = openTest(87, 90);
    typeAndKeepFocus(8701, QStringLiteral("pen"));
    dragFromInput(8701);
    ASSERT_EQ(screen.currentPage(), 1);
    EXPECT_EQ(storedAnswer(8701), "pen");
    EXPECT_FALSE(input(8701)->hasFocus());
}

TEST_F(AnswerIntegrityTest, ScoringJudgesTheTextInTheFocusedInput) {
    auto& screen = openTest(87, 90);
    strip().scrollToPosition(640, 0, 0);
    typeAndKeepFocus(8702, QStringLiteral("blue"));
    dragFromInput(8702);
    ASSERT_EQ(screen.currentPage(), 2);
    EXPECT_TRUE(QuestionManager::list.at(1)->isCorrect);
    EXPECT_EQ(tile(1)->status(), 1);
    harness->advance(1000);
    EXPECT_EQ(answerRow(8702)->value("isCorrect").toString(), "1");
    EXPECT_EQ(app::QuestionData().getTestScore(87), 50);  // the badge agrees with the score page
}

TEST_F(AnswerIntegrityTest, TheBackKeyStoresTheFocusedAnswerBeforeTheQuitPopup) {
    openTest(87, 90);
    typeAndKeepFocus(8701, QStringLiteral("ruler"));
    harness->pressBack();
    EXPECT_EQ(storedAnswer(8701), "ruler");
    tapPopupButton(QStringLiteral("确定"));
    EXPECT_EQ(storedAnswer(8701), "ruler");
}

TEST_F(AnswerIntegrityTest, TheScoringOfRecordIsStoredBeforeTheScorePageShows) {
    StateManager::setLastDoTestQuestionIndexList(QStringLiteral("80_4"));
    auto& screen = openTest(80, 90);
    tapNamed(QStringLiteral("optionTxt_8013_A"));  // the last question: the score page shows
    ASSERT_EQ(screen.currentPage(), 5);
    // No wait: quitting now leaves the badge of this scoring.
    EXPECT_EQ(answerRow(8013)->value("isCorrect").toInt(), 1);
    EXPECT_EQ(app::QuestionData().getTestScore(80), 20);
}

TEST_F(AnswerIntegrityTest, AResultStillUnderWayAtScoringDoesNotChangeTheScoredAnswer) {
    auto& screen = openTest(82, 90);
    startRecording(0, {8, 9});
    harness->advance(page(0)._recodeTime + 2500);
    strip().scrollToPosition(2 * 640, 0, 0);
    startRecording(2, {9, 9});
    harness->advance(page(2)._recodeTime);  // the recording ends; its scoring is under way
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 3);
    harness->advance(15000);
    EXPECT_EQ(QuestionManager::list.at(2)->userAnswer, "0");
    EXPECT_TRUE(harness->showsText(QStringLiteral(">28<")));  // 85 / 3
    EXPECT_EQ(app::QuestionData().getTestScore(82), 28);
}

// Test 84: two free answers only.
TEST_F(AnswerIntegrityTest, ATestOfFreeAnswersOnlyGetsItsBadge) {
    auto& screen = openTest(84, 90);
    startRecording(0, {5, 5, 5, 5});
    harness->advance(page(0)._recodeTime + 2500);
    ASSERT_TRUE(answerRow(8401).has_value());
    dragStrip(200);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 2);
    EXPECT_GT(answerRow(8401)->value("totalQuestionCount").toInt(), 0);
    EXPECT_EQ(app::QuestionData().getTestScore(84), 0);
}

// Test 85: keys with blanks around them; the stored answers are the keys' letters.
struct KeyCase {
    const char* name;
    int questionId;
    const char* right;
    const char* other;
};

class KeyMarksTest : public AnswerIntegrityTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMarksTest, TheKeyIsMarkedAsScoringReadsIt) {
    StateManager::testId = 85;
    for (auto [id, answer] : {std::pair{8501, "B"}, {8502, "C"}, {8503, "A"}, {8504, "A"}})
        app::QuestionData::updateQuestionUserAnswer(0, id, QString::fromLatin1(answer));
    QuestionManager::isContinueDoingTest = true;
    QuestionManager::isShowScoreAndTestQuestion = true;
    openTest(85, 90);
    const KeyCase& c = GetParam();
    EXPECT_EQ(optionState(c.questionId, c.right), EnumOptionButtonType::CORRECT);
    EXPECT_EQ(optionState(c.questionId, c.other), EnumOptionButtonType::UNSELECTED);
    EXPECT_TRUE(harness->showsText(QStringLiteral(">100<")));
}

INSTANTIATE_TEST_SUITE_P(Player, KeyMarksTest,
                         ::testing::Values(KeyCase{"SingleChoice", 8501, "B", "A"},
                                           KeyCase{"WithBadges", 8502, "C", "A"},
                                           KeyCase{"SharedPicture", 8503, "A", "B"},
                                           KeyCase{"TrueOrFalse", 8504, "A", "B"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AnswerIntegrityTest, DecimalWordScoresAreAveragedAsGiven) {
    const QString text = QStringLiteral(
        "<invoke name=\"SpAnalyzeOneSentenceDone\" returntype=\"xml\"><arguments><number>0</number><array>"
        "<property id=\"0\"><number>7.5</number></property><property id=\"1\"><number>8.5</number>"
        "</property></array></arguments></invoke>");
    EXPECT_EQ(app::SpeechText::read(text).score, 80);
    const QString thirds = QString(text).replace("7.5", "6.66").replace("8.5", "6.67");
    EXPECT_EQ(app::SpeechText::read(thirds).score, 66);  // 66.65, then cut
}

// The shared sound timer: a sound started on another control replaces the one playing, and the old
// one's completion must not free the lock while the new one plays.
TEST_F(AnswerIntegrityTest, ArmingTheSoundTimerCancelsTheEarlierOne) {
    auto* old = harness->stage().addChild(new app::OralSwitchBarItem());
    auto* current = harness->stage().addChild(new app::TopNavBarItem());
    for (auto [control, length] : {std::pair<QuestionTypeExtend*, double>{old, 1000}, std::pair<QuestionTypeExtend*, double>{current, 5000}}) {
        control->_originalStatus = QuestionTypeExtend::ORIGINAL_PAUSE;
        control->_soundTime = length;
        QuestionManager::currentSoundPosition = 0;
        control->functionResumeSound();
        ASSERT_EQ(control->_originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    }
    harness->clock().advance(1500);
    EXPECT_FALSE(StateManager::isPracticeEnabled);
    EXPECT_EQ(current->_originalStatus, QuestionTypeExtend::ORIGINAL_PLAYING);
    EXPECT_EQ(old->_originalStatus, QuestionTypeExtend::ORIGINAL_STOPED);  // its sound was replaced
    harness->clock().advance(4000);
    EXPECT_TRUE(StateManager::isPracticeEnabled);
}

// Test 82: a near-empty recording on the page after a move still shows the microphone help.
TEST_F(AnswerIntegrityTest, TheFirstSilentRecordingOnANewPageShowsTheMicrophoneHelp) {
    auto& screen = openTest(82, 90);
    dragStrip(200);
    ASSERT_EQ(screen.currentPage(), 1);
    engine->setScript(Engine::Script().setOutcome(Engine::Outcome::NearEmptyRecording).setMicrophone(false));
    tapObject(page(1)._recordBtn);
    harness->advance(page(1)._recodeTime + 2500);
    ASSERT_NE(topPopup(), nullptr);
}

TEST_F(AnswerIntegrityTest, LowScoresCountPerQuestionNotPerPlaceInASection) {
    const QString temp = platform::Storage::documentsPath(QStringLiteral("Vocatrix/temp/__tmp.wav"));
    ASSERT_TRUE(platform::Storage::makeDirs(platform::Storage::documentsPath(QStringLiteral("Vocatrix/temp"))));
    ASSERT_TRUE(platform::Storage::writeAll(temp, QByteArray(2000, 'x')));
    app::UiManager::getAudioTip({}, 30, 0, 101);
    app::UiManager::getAudioTip({}, 30, 0, 101);
    app::UiManager::getAudioTip({}, 30, 0, 201);  // the first of another section
    EXPECT_EQ(topPopup(), nullptr);
    app::UiManager::getAudioTip({}, 30, 0, 201);
    app::UiManager::getAudioTip({}, 30, 0, 201);
    EXPECT_NE(topPopup(), nullptr);
}
