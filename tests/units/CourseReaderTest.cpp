#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include "UnitsFixture.h"
#include "data/CourseData.h"
#include "data/CourseLogData.h"
#include "data/QuestionData.h"
#include "data/SentenceData.h"
#include "manager/QuestionManager.h"

using namespace app;

namespace {
struct SampleUnit {
    int curriculumId;
    int bookId;
    int unitId;
};
const SampleUnit kSamples[] = {{12, 81, 1}, {12, 81, 2}, {12, 86, 36}, {13, 101, 201}, {13, 101, 202}};

bool isMp3(const QString& path) {
    const QByteArray head = platform::Storage::readAll(path).value_or(QByteArray()).left(3);
    return head == "ID3" || (head.size() == 3 && static_cast<unsigned char>(head[0]) == 0xFF);
}

bool isPng(const QString& path) {
    return platform::Storage::readAll(path).value_or(QByteArray()).startsWith("\x89PNG");
}

// Every picture a question names: prompts, options and matching pictures, split at "|".
QStringList picturesOf(const Question& question) {
    QStringList found;
    for (const QString& text : {question.question, question.image, question.distracters.join('|')})
        for (const QString& part : text.split('|'))
            if (QuestionManager::hasImage(part)) found << part.trimmed();
    return found;
}
}  // namespace

class CourseReaderTest : public UnitsFixture {
protected:
    void TearDown() override {
        QuestionManager::list.clear();
        QuestionManager::listGroupList.clear();
        UnitsFixture::TearDown();
    }

    void writeUnitFile(const QString& name, const QByteArray& content) {
        ASSERT_TRUE(platform::Storage::writeAll(unitDir(StateManager::unitId) + '/' + name, content));
    }
};

TEST_F(CourseReaderTest, ReadsTheCoursesAndSentencesOfASampleUnit) {
    installSample(12, 81, 1);
    const auto courses = CourseData().getCourseList(12, 81, 1);
    ASSERT_TRUE(courses);
    ASSERT_EQ(courses->size(), 2);  // the test items of map.xml are not courses
    const CourseData::Course& hello = courses->at(0);
    EXPECT_EQ(hello.id, "101");
    EXPECT_EQ(hello.file, "101.xml");
    EXPECT_EQ(hello.name, "Hello");
    EXPECT_EQ(hello.page, "2");
    EXPECT_EQ(hello.cover, "pic/cover_101.png");
    EXPECT_EQ(hello.progress + hello.listen + hello.record + hello.score, 0);

    const auto sentences = SentenceData().getSentenceList(12, 81, 1, 101);
    ASSERT_TRUE(sentences);
    ASSERT_EQ(sentences->size(), 4);
    EXPECT_EQ(sentences->at(0).id, "1011");
    EXPECT_EQ(sentences->at(0).record, "Hello|Hi");
    EXPECT_EQ(sentences->at(0).img, "pic/thumb_sun.png");
    EXPECT_EQ(sentences->at(2).img, "");
    EXPECT_EQ(sentences->at(3).display, "I'm fine,\\nthank you.");
    EXPECT_EQ(sentences->at(3).mp3, "sound/s1014.mp3");
    EXPECT_EQ(SentenceData().getSentenceCountByCourse(12, 81, 1, 102), 3);

    const auto course = CourseData().getCourse(12, 81, 1, 102);
    ASSERT_TRUE(course);
    EXPECT_EQ(course->name, "Animals");
    EXPECT_FALSE(CourseData().getCourse(12, 81, 1, 151));  // a test, not a course
}

TEST_F(CourseReaderTest, ACourseLogRowGivesItsPracticeAndACourseWithoutOneHasZeros) {
    installSample(12, 81, 1);
    CourseLog log;
    log.curriculumId = 12;
    log.bookId = 81;
    log.unitId = 1;
    log.courseId = 102;
    log.progress = 60;
    log.listen = 7;
    log.record = 4;
    log.score = 85;
    CourseLogData().addCourseLog(log);

    const auto courses = CourseData().getCourseList(12, 81, 1);
    ASSERT_TRUE(courses);
    ASSERT_EQ(courses->size(), 2);
    EXPECT_EQ(courses->at(0).progress, 0);
    EXPECT_EQ(courses->at(0).score, 0);
    EXPECT_EQ(courses->at(1).progress, 60);
    EXPECT_EQ(courses->at(1).listen, 7);
    EXPECT_EQ(courses->at(1).record, 4);
    EXPECT_EQ(courses->at(1).score, 85);
}

TEST_F(CourseReaderTest, MissingAttributesReadAsEmptyTexts) {
    StateManager::curriculumId = 12;
    StateManager::bookId = 86;
    StateManager::unitId = 38;
    writeUnitFile("map.xml",
                  "<map><item id=\"5\" name=\"No cover\"/><other id=\"6\"/>"
                  "<item id=\"7\" unitId=\"38\" url=\"test/7.xml\"/></map>");
    writeUnitFile("5.xml", "<course><item id=\"51\" display=\"Hi\"/></course>");
    const auto courses = CourseData().getCourseList(12, 86, 38);
    ASSERT_TRUE(courses);
    ASSERT_EQ(courses->size(), 1);
    EXPECT_EQ(courses->at(0).cover, "");
    EXPECT_EQ(courses->at(0).page, "");
    const auto sentences = SentenceData().getSentenceList(12, 86, 38, 5);
    ASSERT_TRUE(sentences);
    ASSERT_EQ(sentences->size(), 1);
    EXPECT_EQ(sentences->at(0).display, "Hi");
    EXPECT_EQ(sentences->at(0).img, "");
    EXPECT_EQ(sentences->at(0).mp3, "");
}

TEST_F(CourseReaderTest, AMissingOrBrokenFileIsReportedAsNothing) {
    StateManager::curriculumId = 12;
    StateManager::bookId = 86;
    StateManager::unitId = 38;
    EXPECT_FALSE(CourseData().getCourseList(12, 86, 38));  // no unit folder at all
    writeUnitFile("map.xml", "<map><item id=\"5\" name=\"Open\"></map>");
    EXPECT_FALSE(CourseData().getCourseList(12, 86, 38));
    EXPECT_TRUE(logHas("not well-formed"));
    EXPECT_FALSE(SentenceData().getSentenceList(12, 86, 38, 5));
    EXPECT_FALSE(SentenceData().getSentenceCountByCourse(12, 86, 38, 5));
}

// Every course, sentence, test and question of every sample package reads, and every file they name
// lies in the package; together the tests hold every question type at least twice.
TEST_F(CourseReaderTest, EverySamplePackageIsCompleteAndTheTestsCoverEveryQuestionType) {
    QMap<int, int> questionsByType;
    for (const SampleUnit& sample : kSamples) {
        SCOPED_TRACE(sample.unitId);
        installSample(sample.curriculumId, sample.bookId, sample.unitId);
        const QString dir = unitDir(sample.unitId) + '/';

        const auto courses = CourseData().getCourseList(sample.curriculumId, sample.bookId, sample.unitId);
        ASSERT_TRUE(courses);
        EXPECT_FALSE(courses->isEmpty());
        for (const CourseData::Course& course : *courses) {
            EXPECT_TRUE(isPng(dir + course.cover)) << course.cover.toStdString();
            const auto sentences = SentenceData().getSentenceList(sample.curriculumId, sample.bookId,
                                                                  sample.unitId, course.id.toInt());
            ASSERT_TRUE(sentences);
            EXPECT_FALSE(sentences->isEmpty());
            for (const SentenceData::Sentence& sentence : *sentences) {
                EXPECT_TRUE(isMp3(dir + sentence.mp3)) << sentence.mp3.toStdString();
                if (!sentence.img.isEmpty()) {
                    EXPECT_TRUE(isPng(dir + sentence.img)) << sentence.img.toStdString();
                }
                EXPECT_FALSE(sentence.record.isEmpty());
            }
        }

        const QList<app::Test> tests = QuestionData().getTestList(sample.unitId);
        EXPECT_FALSE(tests.isEmpty());
        for (const app::Test& test : tests) {
            EXPECT_EQ(test.unitId, sample.unitId);
            QuestionData().getTestQuestion(test.testId);
            ASSERT_FALSE(QuestionManager::list.isEmpty()) << test.testId;
            for (const auto& question : QuestionManager::list) {
                ++questionsByType[question->questionTypeId];
                if (!question->mp3.isEmpty()) {
                    EXPECT_TRUE(isMp3(dir + question->mp3)) << question->mp3.toStdString();
                }
                for (const QString& picture : picturesOf(*question))
                    EXPECT_TRUE(isPng(dir + picture)) << picture.toStdString();
            }
        }
    }
    for (int type : {1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 2001, 2002, 2003})
        EXPECT_GE(questionsByType.value(type), 2) << type;
}
