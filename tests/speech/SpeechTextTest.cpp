#include <gtest/gtest.h>

#include "SpeechFixture.h"
#include "util/speech/SpeechRecording.h"
#include "util/speech/SpeechText.h"

using namespace app;

namespace {
QString done(const QStringList& scores) {
    QString xml =
        R"(<invoke name="SpAnalyzeOneSentenceDone" returntype="xml"><arguments><number>10</number><array>)";
    for (int i = 0; i < scores.size(); ++i)
        xml += QString(R"(<property id="%1"><number>%2</number></property>)").arg(i).arg(scores[i]);
    return xml + "</array></arguments></invoke>";
}
QString done(const QList<int>& scores) {
    QStringList texts;
    for (int score : scores) texts << QString::number(score);
    return done(texts);
}
}  // namespace

TEST(SpeechTextTest, OneSentenceRequestCarriesTheFilteredSentence) {
    EXPECT_EQ(SpeechText::request("Good morning, Miss Li."),
              R"(<invoke name="SpAnalyzeOneSentence" returntype="xml"><arguments><number>10</number>)"
              R"(<string>Good morning Miss Li</string></arguments></invoke>)");
    // The blank that replaced "!" stands before the line break when the ends are trimmed, so it stays.
    EXPECT_EQ(SpeechText::request("Hello!\n"),
              R"(<invoke name="SpAnalyzeOneSentence" returntype="xml"><arguments><number>10</number>)"
              R"(<string>Hello </string></arguments></invoke>)");
}

TEST(SpeechTextTest, AlternativesGiveTheMultipleChoiceRequestInOrder) {
    EXPECT_EQ(SpeechText::request("It's a cat.|It is a cat."),
              R"(<invoke name="SpMultipleChoice" returntype="xml"><arguments><number>10</number><array>)"
              R"(<property id="0"><string>It&apos;s a cat</string></property>)"
              R"(<property id="1"><string>It is a cat</string></property>)"
              R"(</array></arguments></invoke>)");
}

TEST(SpeechTextTest, TrailingBarAddsAnEmptyAlternative) {
    EXPECT_EQ(SpeechText::request("Yes|"),
              R"(<invoke name="SpMultipleChoice" returntype="xml"><arguments><number>10</number><array>)"
              R"(<property id="0"><string>Yes</string></property>)"
              R"(<property id="1"><string></string></property>)"
              R"(</array></arguments></invoke>)");
}

TEST(SpeechTextTest, RequestTextsAreEscapedCharacterData) {
    // The double quotes are punctuation that filter blanks out; what is left is escaped.
    EXPECT_EQ(SpeechText::request(R"(Tom & Jerry say "1 < 2" isn't >)"),
              R"(<invoke name="SpAnalyzeOneSentence" returntype="xml"><arguments><number>10</number>)"
              R"(<string>Tom &amp; Jerry say 1 &lt; 2 isn&apos;t &gt;</string></arguments></invoke>)");
    EXPECT_EQ(SpeechText::escapeXml(R"(a"b)"), "a&quot;b");
}

TEST(SpeechTextTest, EmptyExpectedTextSendsAnEmptySentence) {
    EXPECT_EQ(SpeechText::request(""),
              R"(<invoke name="SpAnalyzeOneSentence" returntype="xml"><arguments><number>10</number>)"
              R"(<string></string></arguments></invoke>)");
}

struct ResultCase {
    const char* name;
    std::optional<QString> text;
    SpeechResult::Status status;
    int score;
    QList<int> wordScores;
};

// The case's name is enough in the test list.
void PrintTo(const ResultCase& c, std::ostream* os) { *os << c.name; }

class SpeechResultTable : public ::testing::TestWithParam<ResultCase> {};

TEST_P(SpeechResultTable, ReadsStatusScoreAndWordScores) {
    const ResultCase& c = GetParam();
    const SpeechResult result = SpeechText::read(c.text);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(result.wordScores, c.wordScores);
}

INSTANTIATE_TEST_SUITE_P(
    Results, SpeechResultTable,
    ::testing::Values(
        ResultCase{"absent", std::nullopt, SpeechResult::Status::Nothing, 0, {}},
        ResultCase{"empty", QString(""), SpeechResult::Status::Nothing, 0, {}},
        ResultCase{
            "interim", QString("<status>AudioRecordEnd</status>"), SpeechResult::Status::Interim, 0, {}},
        ResultCase{"failure", QString("AudioFailure"), SpeechResult::Status::Failure, 0, {}},
        ResultCase{"other", QString("<invoke name=\"Busy\"/>"), SpeechResult::Status::Failure, 0, {}},
        ResultCase{"sevenEightNine", done({7, 8, 9}), SpeechResult::Status::Done, 80, {7, 8, 9}},
        ResultCase{"sevenEight", done({7, 8}), SpeechResult::Status::Done, 75, {7, 8}},
        ResultCase{"oneTwoTwo", done({1, 2, 2}), SpeechResult::Status::Done, 16, {1, 2, 2}},
        ResultCase{"sevenSevenEight", done({7, 7, 8}), SpeechResult::Status::Done, 73, {7, 7, 8}},
        ResultCase{"tenTen", done({10, 10}), SpeechResult::Status::Done, 100, {10, 10}},
        ResultCase{"clamped", done({12, -3}), SpeechResult::Status::Done, 50, {10, 0}},
        ResultCase{"clampedBeyondInt",
                   done(QStringList{"1e10", "-1e10", "nan", "8"}),
                   SpeechResult::Status::Done,
                   45,
                   {10, 0, 0, 8}},
        ResultCase{"emptyArray", done(QList<int>{}), SpeechResult::Status::Done, 0, {}},
        ResultCase{
            "noArray",
            QString(
                R"(<invoke name="SpAnalyzeOneSentenceDone"><arguments><number>10</number></arguments></invoke>)"),
            SpeechResult::Status::Failure,
            0,
            {}},
        ResultCase{
            "propertyWithoutNumber",
            QString(
                R"(<invoke name="SpAnalyzeOneSentenceDone"><arguments><array><property id="0"><number>9</number></property><property id="1"/></array></arguments></invoke>)"),
            SpeechResult::Status::Done,
            45,
            {9, 0}},
        ResultCase{
            "broken", QString("SpAnalyzeOneSentenceDone array <"), SpeechResult::Status::Failure, 0, {}},
        ResultCase{
            "multiChoice",
            QString(
                R"(<invoke name="SpMultiChoiceDone" returntype="xml"><arguments><number>10</number><number>1</number><array><property id="0"><number>6</number></property><property id="1"><number>9</number></property></array></arguments></invoke>)"),
            SpeechResult::Status::Done,
            75,
            {6, 9}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SpeechTextTest, MultipleChoiceResultNamesItsAlternative) {
    const struct {
        const char* number;
        int alternative;
    } cases[] = {{"1", 1}, {"0", 0}, {"x", -1}, {"1e10", -1}, {"nan", -1}};
    for (const auto& c : cases) {
        const SpeechResult result = SpeechText::read(
            QString(R"(<invoke name="SpMultiChoiceDone" returntype="xml"><arguments><number>10</number>)") +
            "<number>" + c.number + "</number>" +
            R"(<array><property id="0"><number>6</number></property></array></arguments></invoke>)");
        EXPECT_TRUE(result.multipleChoice);
        EXPECT_EQ(result.alternative, c.alternative) << c.number;
    }
}

TEST(SpeechTextTest, WordColoursFollowTheScoreBands) {
    const struct {
        int score;
        const char* color;
    } cases[] = {{0, "red"}, {5, "red"}, {6, "blue"}, {7, "blue"}, {8, "green"}, {10, "green"}};
    for (const auto& c : cases) EXPECT_EQ(SpeechText::wordColor(c.score), c.color) << c.score;
}

TEST(SpeechTextTest, ColouredSentenceSpansEachWordAndLeavesMissingScoresRed) {
    EXPECT_EQ(SpeechText::colorSentence("I like ? apples", SpeechText::read(done({7, 9}))),
              "<span class='fontname'><span class='blue'>I </span><span class='green'>like </span>"
              "<span class='red'>apples </span></span>");
}

TEST(SpeechTextTest, MultipleChoiceColoursOnlyTheRecognisedAlternative) {
    const SpeechResult result = SpeechText::read(QString(
        R"(<invoke name="SpMultiChoiceDone" returntype="xml"><arguments><number>10</number><number>1</number>)"
        R"(<array><property id="0"><number>8</number></property><property id="1"><number>3</number></property>)"
        R"(</array></arguments></invoke>)"));
    EXPECT_EQ(SpeechText::colorSentence("Yes it is|No it isn't", result),
              "<span class='fontname'><span class='green'>No </span><span class='red'>it </span>"
              "<span class='red'>isn't </span></span>");
}

TEST(SpeechTextTest, FailureOrUnknownAlternativeLeavesTheTextPlainAndEscaped) {
    EXPECT_EQ(SpeechText::colorSentence("Tom & Jerry", SpeechText::read(QString("AudioFailure"))),
              "<span class='fontname'>Tom &amp; Jerry</span>");
    const SpeechResult unknown = SpeechText::read(QString(
        R"(<invoke name="SpMultiChoiceDone"><arguments><number>10</number><number>5</number><array/></arguments></invoke>)"));
    EXPECT_EQ(SpeechText::colorSentence("a|b", unknown), "<span class='fontname'>a|b</span>");
}

TEST(SpeechTextTest, TimeLimitCountsFilteredPiecesUpToThirtySeconds) {
    const struct {
        std::int64_t base;
        const char* text;
        std::int64_t limit;
    } cases[] = {
        {8000, "How are you today?", 12000},
        {8000, "", 9000},
        {5000, "I am fine.", 8000},
        {5000, "It is red|It is blue", 10000},  // "red|It" is one piece
        {8000, "a b c d e f g h i j k l m n o p q r s t u v", 30000},
        {5000, "a b c d e f g h i j k l m n o p q r s t u v w x y z", 30000},
    };
    for (const auto& c : cases) EXPECT_EQ(SpeechRecording::timeLimit(c.base, c.text), c.limit) << c.text;
}
