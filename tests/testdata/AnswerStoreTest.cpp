#include "TestDataFixture.h"
#include "data/QuestionData.h"

using namespace app;

namespace {
Rows rows(const QString& where = "1", const QVariantList& values = {}) {
    const StatementResult result = DataManager::execute(
        "SELECT studentId, testId, questionType, questionId, userAnswer, updateTime, totalQuestionCount, "
        "isCorrect "
        "FROM answer_detail WHERE " +
            where + " ORDER BY id",
        values);
    EXPECT_TRUE(result.ok) << result.error.toStdString();
    return result.data.value_or(Rows());
}

void answer(int testId, int type, int questionId, const QString& userAnswer) {
    StateManager::testId = testId;
    QuestionData::updateQuestionUserAnswer(type, questionId, userAnswer);
}

// Scores every question of a loaded test as the score page does, half a second later.
void score(int testId) {
    StateManager::testId = testId;
    QuestionData().getTestQuestion(testId);
    QuestionData().getAnswerDetail(testId);
    const int counted = QuestionManager::getTotalQuestionRequiredScore(QuestionManager::list);
    for (const auto& question : QuestionManager::list)
        QuestionData::updateQuestionScore(question->questionId,
                                          QuestionManager::judgeQuestion(*question) ? 1 : 0, counted);
}

QString answerOf(int testId, int questionId) {
    StateManager::testId = testId;
    QuestionData().getTestQuestion(testId);
    QuestionData().getAnswerDetail(testId);
    for (const auto& question : QuestionManager::list)
        if (question->questionId == questionId) return question->userAnswer;
    return "<not loaded>";
}
}  // namespace

class AnswerStoreTest : public TestDataFixture {};

TEST_F(AnswerStoreTest, TwoTestsSharingAQuestionIdKeepTheirOwnAnswers) {
    answer(40, 1001, 101, "A");
    answer(45, 1001, 101, "B");
    answer(45, 1001, 101, "C");  // rewrites its own test's row only

    const Rows stored = rows();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].value("testId").toInt(), 40);
    EXPECT_EQ(stored[0].value("userAnswer").toString(), "A");
    EXPECT_EQ(stored[0].value("questionType").toInt(), 1001);
    EXPECT_EQ(stored[0].value("totalQuestionCount").toInt(), -1);
    EXPECT_EQ(stored[0].value("updateTime").toString(), "2026-01-01 08:00:00");  // UTC+8 wall clock
    EXPECT_EQ(stored[1].value("testId").toInt(), 45);
    EXPECT_EQ(stored[1].value("userAnswer").toString(), "C");

    EXPECT_EQ(answerOf(40, 101), "A");
    EXPECT_EQ(answerOf(45, 101), "C");
    EXPECT_EQ(QuestionData().getAnswerDetailCount(40), 1);
    EXPECT_EQ(QuestionData().getAnswerDetailCount(45), 1);
    EXPECT_EQ(QuestionData().getAnswerDetailCount(50), 0);

    StateManager::testId = 45;
    QuestionData::updateQuestionScore(101, 1, 3);
    QuestionData::updateQuestionScore(102, 1, 3);  // never answered: no row, nothing written
    const Rows scored = rows();
    ASSERT_EQ(scored.size(), 2);
    EXPECT_TRUE(scored[0].value("isCorrect").isNull());
    EXPECT_EQ(scored[0].value("totalQuestionCount").toInt(), -1);
    EXPECT_EQ(scored[1].value("isCorrect").toString(), "1");
    EXPECT_EQ(scored[1].value("totalQuestionCount").toInt(), 3);
}

TEST_F(AnswerStoreTest, TheSeniorEditionLeavesTheTypeOut) {
    UiManager::setEdition(Edition::Senior);
    answer(40, 1001, 101, "A");
    EXPECT_TRUE(rows().first().value("questionType").isNull());
}

TEST_F(AnswerStoreTest, ClearingForgetsOnlyThisStudentsAnswersToTheTest) {
    answer(40, 1001, 101, "A");
    answer(45, 1001, 101, "B");
    StateManager::studentId = 8;
    answer(45, 1001, 101, "D");
    StateManager::studentId = 7;

    QuestionData::clearAnswerDetail(45);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "questionScreen");
    const Rows left = rows();
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0].value("testId").toInt(), 40);
    EXPECT_EQ(left[1].value("studentId").toInt(), 8);
}

TEST_F(AnswerStoreTest, WithoutASignedInStudentNothingIsReadOrCleared) {
    answer(40, 1001, 101, "A");
    score(40);
    StateManager::studentId = 0;
    QuestionData::clearAnswerDetail(40);
    EXPECT_EQ(ScreenManager::lastRequestedScreen(), "");
    EXPECT_EQ(rows().size(), 1);
    EXPECT_EQ(QuestionData().getAnswerDetailCount(40), -1);
    EXPECT_EQ(QuestionData().getTestScore(40), -1);
    QuestionData().getTestQuestion(40);
    QuestionData().getAnswerDetail(40);
    EXPECT_EQ(QuestionManager::list.first()->userAnswer, "");
}

TEST_F(AnswerStoreTest, TestScoreOfSpokenAndWrittenTests) {
    for (Edition edition : {Edition::Primary, Edition::Senior}) {
        SCOPED_TRACE(edition == Edition::Primary ? "primary" : "senior");
        UiManager::setEdition(edition);
        DataManager::execute("DELETE FROM answer_detail");

        // Spoken: the mean of the 2001 scores over the questions that are not 2003; the 2003 score stays out.
        answer(50, 2001, 2101, "85");
        answer(50, 2001, 2102, "70");
        answer(50, 2003, 2301, "100");
        EXPECT_EQ(QuestionData().getTestScore(50), -1);  // answered, not yet scored
        score(50);
        EXPECT_EQ(QuestionData().getTestScore(50), 77);

        // Written with a 2003 question: 2 right of 4 questions, the free answer never right.
        answer(45, 1001, 101, "A");
        answer(45, 1001, 102, "B");
        answer(45, 1001, 103, "D");
        answer(45, 2003, 2301, "90");
        score(45);
        EXPECT_EQ(rows("testId = 45 AND questionId = 2301").first().value("totalQuestionCount").toInt(), 3);
        EXPECT_EQ(QuestionData().getTestScore(45), 50);

        // No answers at all: no score.
        EXPECT_EQ(QuestionData().getTestScore(40), -1);
    }
}

TEST_F(AnswerStoreTest, ATestWithOneScoredAnswerCountsTheRestAsWrong) {
    answer(45, 1001, 101, "A");
    score(45);
    EXPECT_EQ(QuestionData().getTestScore(45), 25);
}
