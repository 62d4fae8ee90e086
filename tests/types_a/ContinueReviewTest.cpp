#include "TypesFixture.h"
#include "view/question/questiontype/QuestionType1003.h"
#include "view/question/questiontype/QuestionType1007.h"

using app::EnumOptionButtonType;
using app::QuestionManager;

namespace {

constexpr int S1 = EnumOptionButtonType::UNSELECTED;
constexpr int S2 = EnumOptionButtonType::SELECTED;
constexpr int S3 = EnumOptionButtonType::CORRECT;
constexpr int S4 = EnumOptionButtonType::WRONG;

struct Mark {
    const char* letter;
    int state;
};

// One question of a fixture test with a stored answer, opened to continue or to review.
struct StoredCase {
    const char* name;
    int test;
    int questionId;
    const char* saved;
    std::vector<Mark> continued;  // the faces when continuing
    std::vector<Mark> reviewed;   // the faces in review, after scoring
    int tile;                     // the question's score tile in review: 1 right, 2 wrong
};

const QString kLetters = QStringLiteral("A,b,Z,q,c,d,e,f,g,h,i,j");

const StoredCase kStored[] = {
    {"SingleChoiceWrong", 910, 9101, "C", {{"C", S2}, {"A", S1}}, {{"A", S3}, {"B", S1}, {"C", S4}}, 2},
    {"SingleChoiceRight", 910, 9111, "B", {{"B", S2}, {"A", S1}}, {{"B", S3}, {"A", S1}}, 1},
    {"SingleChoiceUnanswered", 910, 9102, "", {{"D", S1}}, {{"D", S3}, {"A", S1}, {"B", S1}}, 2},
    {"MultipleChoiceOneWrong",
     911,
     9201,
     "A|B",
     {{"A", S2}, {"B", S2}, {"C", S1}},
     {{"A", S3}, {"B", S4}, {"C", S3}},
     2},
    {"MultipleChoiceMissingOne",
     911,
     9201,
     "A",
     {{"A", S2}, {"C", S1}},
     {{"A", S3}, {"B", S1}, {"C", S3}},
     2},
    {"MultipleChoiceRight", 911, 9202, "B", {{"B", S2}}, {{"A", S1}, {"B", S3}, {"C", S1}}, 1},
    {"TickWhereTheKeyIsTheCross", 912, 9302, "A", {{"A", S2}, {"B", S1}}, {{"A", S4}, {"B", S3}}, 2},
    {"TrueOrFalseUnanswered", 912, 9301, "", {{"A", S1}, {"B", S1}}, {{"A", S3}, {"B", S1}}, 2},
    {"RightLetter",
     913,
     9401,
     "B|A,b,Z,q,c,d,e,f,g,h,i,j",
     {{"B", S2}, {"A", S1}},
     {{"B", S3}, {"A", S1}},
     1},
    {"WrongLetter",
     913,
     9402,
     "C|A,Q,Z,B,C,D,E,F,G,H,I,J",
     {{"C", S2}},
     {{"B", S3}, {"C", S4}, {"A", S1}},
     2},
    {"SharedPictureWrong", 914, 9501, "C", {{"C", S2}}, {{"A", S3}, {"B", S1}, {"C", S4}}, 2},
    {"SharedPictureRight", 914, 9502, "B", {{"B", S2}}, {{"B", S3}, {"A", S1}}, 1},
};

int pageOf(int questionId) {
    for (int i = 0; i < QuestionManager::list.size(); ++i)
        if (QuestionManager::list.at(i)->questionId == questionId) return i;
    return -1;
}

}  // namespace

class StoredAnswerTest : public TypesTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredAnswerTest, ContinuingShowsTheStoredAnswer) {
    const StoredCase& c = GetParam();
    auto& screen = openWith(c.test, {{c.questionId, QString::fromLatin1(c.saved)}}, false);
    EXPECT_FALSE(QuestionManager::isForbidChangeAnswer);
    EXPECT_EQ(screen.currentPage(), 0);
    for (const Mark& mark : c.continued)
        EXPECT_EQ(state(c.questionId, mark.letter), mark.state) << mark.letter;
}

TEST_P(StoredAnswerTest, ReviewMarksTheKeyAndAWrongAnswer) {
    const StoredCase& c = GetParam();
    auto& screen = openWith(c.test, {{c.questionId, QString::fromLatin1(c.saved)}}, true);
    EXPECT_EQ(screen.currentPage(), screen.questionCount());
    EXPECT_TRUE(QuestionManager::isForbidChangeAnswer);
    for (const Mark& mark : c.reviewed)
        EXPECT_EQ(state(c.questionId, mark.letter), mark.state) << mark.letter;
    EXPECT_EQ(tile(pageOf(c.questionId))->status(), c.tile);

    // No more answers: a tap on a marked option changes neither the face nor the answer.
    const int page = pageOf(c.questionId);
    tapObject(tile(page));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), page);
    const QString letter = QString::fromLatin1(c.reviewed.front().letter);
    const int before = state(c.questionId, letter);
    tapNamed(QStringLiteral("optionButton_%1_%2").arg(c.questionId).arg(letter));
    harness->advance(400);
    EXPECT_EQ(state(c.questionId, letter), before);
    EXPECT_EQ(QuestionManager::list.at(page)->userAnswer, c.saved);
    EXPECT_EQ(storedAnswer(c.questionId), c.saved);
    EXPECT_EQ(screen.currentPage(), page);
}

INSTANTIATE_TEST_SUITE_P(Types, StoredAnswerTest, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TypesTest, MultipleChoiceStoresThePicksInOptionOrderAfterEveryTap) {
    auto& screen = open(911);
    const struct {
        const char* tapped;
        const char* stored;
    } steps[] = {{"optionTxt_9201_C", "C"},
                 {"optionButton_9201_A", "A|C"},
                 {"optionTxt_9201_C", "A"},
                 {"optionButton_9201_A", ""}};
    for (const auto& step : steps) {
        tapNamed(QString::fromLatin1(step.tapped));
        EXPECT_EQ(QuestionManager::list.at(0)->userAnswer, step.stored) << step.tapped;
        EXPECT_EQ(storedAnswer(9201), step.stored) << step.tapped;
        harness->advance(400);
        EXPECT_EQ(screen.currentPage(), 0);  // the page never turns by itself
    }
    EXPECT_EQ(state(9201, "A"), S1);
    EXPECT_EQ(state(9201, "C"), S1);
}

TEST_F(TypesTest, ContinuedMultipleChoiceGoesOnFromItsRestoredPicks) {
    openWith(911, {{9201, "A|C"}}, false);
    auto* page = pageAt<app::QuestionType1003>(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->AnswerArray, QStringList({"A", "", "C"}));
    tapNamed("optionButton_9201_C");
    EXPECT_EQ(storedAnswer(9201), "A");
    EXPECT_EQ(state(9201, "A"), S2);
    EXPECT_EQ(state(9201, "C"), S1);
}

TEST_F(TypesTest, AContinuedLetterPageShowsTheStoredLettersInTheirPlaces) {
    openWith(913, {{9401, "D|" + kLetters}}, false);
    auto* page = pageAt<app::QuestionType1007>(0);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->_distracters.join(','), kLetters);
    EXPECT_EQ(labelOf(findAny(page, "optionButton_9401_C")), "Z");
    EXPECT_EQ(state(9401, "D"), S2);
    // An unanswered page of the same test draws anew.
    auto* unanswered = pageAt<app::QuestionType1007>(1);
    ASSERT_NE(unanswered, nullptr);
    EXPECT_TRUE(unanswered->_distracters.contains("Q"));
    EXPECT_NE(unanswered->_distracters.first(), "Q");
}

TEST_F(TypesTest, ALetterAnswerWithoutItsLettersChoosesNothingOnTheNewDraw) {
    openWith(913, {{9401, "C"}}, true);
    auto* page = pageAt<app::QuestionType1007>(0);
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->_distracters.size(), 12);
    const int right = static_cast<int>(page->_distracters.indexOf("b"));
    ASSERT_GT(right, 0);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(state(9401, QuestionManager::NumtoLetter(i + 1)), i == right ? S3 : S1) << i;
    EXPECT_EQ(tile(0)->status(), 2);
}
