#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <optional>

#include "data/ContentItems.h"
#include "data/ContentSource.h"
#include "model/question/QuestionGroup.h"
#include "model/question/Test.h"

namespace app {

// A unit's tests from its content folder, and the pupil's answers in the table answer_detail.
// Holds nothing between calls: every call reads its files or rows afresh. Every answer row is keyed by
// student, test and question, since two tests may share question ids.
class QuestionData final {
public:
    // Writers, for the signed-in student and the test being taken.
    static void updateQuestionUserAnswer(int questionType, int questionId, const QString& userAnswer);
    static void updateQuestionScore(int questionId, int isCorrect, int totalQuestionCount);
    // The same for a named test, for a scoring that is written after its player may have closed.
    static void updateQuestionScore(int testId, int questionId, int isCorrect, int totalQuestionCount);
    // One scoring's correctness for many questions, on one connection in one transaction.
    struct QuestionScore {
        int questionId;
        int isCorrect;
    };
    static bool updateQuestionScores(int testId, const QList<QuestionScore>& scores, int totalQuestionCount);
    // Forgets the student's answers to a test and opens the test player.
    static void clearAnswerDetail(int testId);

    QList<Test> getTestList(int unitId) const;
    // Loads a test of the current unit into list and listGroupList of QuestionManager.
    void getTestQuestion(int testId) const;
    bool isOralTest(int testId) const;
    // The student's score of a scored test, 0..100, or -1 when there is none.
    int getTestScore(int testId) const;
    int getAnswerDetailCount(int testId) const;
    // Copies the stored answers into the loaded questions.
    void getAnswerDetail(int testId) const;

    // The full path of a content file inside a unit folder; nothing (logged) for a path that leaves it.
    static std::optional<QString> getContentPath(int unitId, const QString& relative);

    // The tests of a unit's "map.xml"; nothing when the file is missing.
    static std::optional<QList<Test>> readTests(const ContentSource& source);
    // Reads the sections of a test from its files; false when a file was missing, with the sections
    // read so far.
    static bool readTest(const ContentSource& source, const Test& test, QList<QuestionGroup>& sections,
                         QuestionList* pages = nullptr);

private:
    using Item = ContentItem;

    // The attributes of the root's "item" children; nothing when the file is missing or refused.
    static std::optional<QList<Item>> readItems(const ContentSource& source, const QString& relative);
    // The last test of the current unit with that id.
    static std::optional<Test> findTest(int testId);
    // Reads the sections of a test; false when a file was missing, with the sections read so far.
    static bool readTest(int testId, QList<QuestionGroup>& sections, QuestionList* pages);
    static std::shared_ptr<Question> makeQuestion(const Item& item, const Item& first,
                                                  const QuestionGroup& section, int typeIdx,
                                                  int typeQuestionIdx);
};

}  // namespace app
