#include "TestDataFixture.h"

using namespace app;

namespace {
struct Answered {
    int type;
    QString userAnswer;
    QString answer = "A";
};

QList<QuestionGroup> sectionsOf(std::initializer_list<std::initializer_list<Answered>> sections) {
    QList<QuestionGroup> result;
    int id = 1;
    for (const auto& questions : sections) {
        QuestionGroup section;
        section.questionType = questions.size() > 0 ? questions.begin()->type : 0;
        for (const Answered& a : questions) {
            auto q = std::make_shared<Question>();
            q->questionId = id++;
            q->questionTypeId = a.type;
            q->userAnswer = a.userAnswer;
            q->answer = a.answer;
            section.questionGroupList << q;
        }
        section.questionCount = static_cast<int>(section.questionGroupList.size());
        result << section;
    }
    return result;
}

bool judged(int type, const QString& userAnswer, const QString& answer) {
    Question q;
    q.questionTypeId = type;
    q.userAnswer = userAnswer;
    q.answer = answer;
    return QuestionManager::judgeQuestion(q);
}
}  // namespace

TEST(ScoreTest, JudgingFollowsEachTypesRule) {
    struct Case {
        int type;
        QString userAnswer;
        QString answer;
        bool right;
    };
    const Case cases[] = {
        {2001, "60", "", true},       {2001, "59", "", false},       {2002, "80", "", true},
        {2001, " ", "", false},       {2002, "abc", "", false},      {2003, "", "", true},
        {1007, "C|q,W,e", "e", true}, {1007, "C|q,W,e", "E", true},  {1007, "B|q,W,e", "e", false},
        {1007, "", "e", false},       {1007, "Z|q,W,e", "e", false}, {1006, "", "", false},
        {1006, "B", "", false},       {1006, "B", "B", true},        {1002, " cat ", "dog|cat", true},
        {1003, "B|A", "A|B", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString("%1 '%2' '%3'").arg(c.type).arg(c.userAnswer, c.answer).toStdString());
        EXPECT_EQ(judged(c.type, c.userAnswer, c.answer), c.right);
    }
}

TEST(ScoreTest, OneScoreForSpokenAndWrittenTests) {
    struct Case {
        const char* what;
        QList<QuestionGroup> sections;
        int score;
    };
    const Case cases[] = {
        {"spoken 85, 70 and unanswered", sectionsOf({{{2001, "85"}, {2001, "70"}, {2001, ""}}}), 51},
        {"spoken with a free answer", sectionsOf({{{2001, "85"}, {2002, "70"}}, {{2003, "100"}}}), 77},
        {"spoken, all free answers", sectionsOf({{{2003, "90"}, {2003, "80"}}}), 0},
        {"written 2 of 3", sectionsOf({{{1001, "A"}, {1001, "A"}, {1001, "B"}}}), 66},
        {"written 7 of 9",
         sectionsOf({{{1001, "A"},
                      {1001, "A"},
                      {1001, "A"},
                      {1001, "A"},
                      {1001, "A"},
                      {1001, "A"},
                      {1001, "A"},
                      {1001, "B"},
                      {1001, ""}}}),
         77},
        {"written with spoken and free answers", sectionsOf({{{1001, "A"}}, {{2001, "60"}, {2003, "90"}}}),
         66},
        {"written without answers", sectionsOf({{{1001, ""}, {1003, ""}}}), 0},
        {"spoken score over 100 is cut", sectionsOf({{{2001, "250"}}}), 100},
        {"empty test", {}, 0},
        {"empty first section", sectionsOf({{}, {{1001, "A"}}}), 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(QuestionManager::calculateTestScore(c.sections), c.score);
    }
}
