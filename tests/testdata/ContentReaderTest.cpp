#include <QHash>

#include "platform/storage/Storage.h"

#include "TestDataFixture.h"
#include "data/CourseData.h"
#include "data/QuestionData.h"
#include "data/SentenceData.h"

using namespace app;

namespace {
QHash<int, std::shared_ptr<Question>> byId(const QuestionList& questions) {
    QHash<int, std::shared_ptr<Question>> map;
    for (const auto& question : questions) map.insert(question->questionId, question);
    return map;
}

QList<int> ids(const QuestionList& questions) {
    QList<int> result;
    for (const auto& question : questions) result << question->questionId;
    return result;
}
}  // namespace

class ContentReaderTest : public TestDataFixture {};

TEST_F(ContentReaderTest, TestListHoldsItemsWithAPositiveIdAndATestFile) {
    const QList<app::Test> tests = QuestionData().getTestList(38);
    QList<int> testIds;
    for (const app::Test& test : tests) testIds << test.testId;
    EXPECT_EQ(testIds, (QList<int>{40, 41, 41, 45, 50, 60, 61, 62, 63, 64, 65, 70}));
    EXPECT_EQ(tests.first().testName, "Unit 38 test");
    EXPECT_EQ(tests.first().url, "test/test40.xml");
    EXPECT_EQ(tests.first().unitId, 38);
    EXPECT_EQ(tests.last().unitId, 39);
    EXPECT_EQ(_fileNotExist, 0);
}

TEST_F(ContentReaderTest, MissingMapFileAnnouncesAndGivesNoTests) {
    EXPECT_TRUE(QuestionData().getTestList(99).isEmpty());
    EXPECT_EQ(_fileNotExist, 1);
}

TEST_F(ContentReaderTest, EachTypeFollowsItsFillRules) {
    QuestionData().getTestQuestion(40);
    ASSERT_EQ(QuestionManager::listGroupList.size(), 12);
    const auto questions = byId(QuestionManager::list);

    struct Case {
        int id;
        QString question;
        QString answer;
        QString image;
        QString mp3ActualPlay;
        QStringList distracters;
        bool isTFQuestion;
        bool isShowPlaySoundBtn;
        bool isShowBottomMenu;
    };
    const QStringList tf = {"True", "False"};
    const Case cases[] = {
        // 1001: a key of 1 or 0 is a true-or-false question; the first question's sound rules the section.
        {101, "Is it a cat?", "A", "", "sound/101.mp3", tf, true, true, false},
        {102, "Pick the dog", "B", "", "sound/101.mp3", {"cat", "", "dog"}, false, true, false},
        {103, "Pick c", "C", "", "sound/101.mp3", {"a", "b", "c"}, false, true, false},
        {111, "No sound here", "B", "", "  ", tf, true, false, false},
        {112, "A sound of its own", "A", "", "  ", {"x", "y"}, false, false, false},
        // 1002: the prompt is also the picture.
        {201, "pic/201.png", "dog|cat", "pic/201.png", "sound/201.mp3", {}, false, true, false},
        {202, "pic/202.png", "red", "pic/202.png", "sound/201.mp3", {}, false, true, false},
        // 1003, 1005, 1007, 1008, 1010: a blank prompt and a blank sound come from the first question.
        {301, "Choose two", "A|B", "", "sound/301.mp3", {"one", "two", "three"}, false, false, true},
        {302, "Choose two", "B|C", "", "sound/301.mp3", {"x", "y", "z"}, false, false, true},
        {303, "Own prompt", "A", "", "sound/303.mp3", {"p", "q"}, false, false, true},
        {501, "Look and choose", "A", "", "sound/501.mp3", {"pic/x.png", "pic/y.png"}, false, false, true},
        {502, "Look and choose", "B", "", "sound/501.mp3", {"p", "q"}, false, false, true},
        {701, "Find the letter", "e", "", "sound/701.mp3", {""}, false, false, true},
        {801, "pic/shared.png", "A", "", "sound/801.mp3", {"yes", "no"}, false, false, true},
        {802, "pic/shared.png", "B", "", "sound/801.mp3", {"up", "down"}, false, false, true},
        {1101, "Tick the cells", "1_2|2_1", "", "", {"Row1", "Row2"}, false, false, true},
        // 1004: the options are the parts of its own key.
        {401,
         "pic/a.png|pic/b.png|pic/c.png",
         "2|1|3",
         "",
         "sound/401.mp3",
         {"2", "1", "3"},
         false,
         false,
         true},
        // 1006: only 1 and 0 are keys; anything else leaves no right answer.
        {601, "It is red.", "A", "", "sound/601.mp3", tf, true, false, true},
        {602, "It is blue.", "B", "", "sound/602.mp3", tf, true, false, true},
        {603, "Broken key", "", "", "sound/601.mp3", tf, true, false, true},
        {604, "Letter key", "", "", "sound/601.mp3", tf, true, false, true},
        // 1009: the right pictures are the image.
        {901,
         "pic/l1.png|pic/l2.png",
         "B|A",
         "pic/r1.png|pic/r2.png",
         "sound/901.mp3",
         {},
         false,
         false,
         true},
        // 2002: a picture before the bar, the prompt after it.
        {2201, "Say it", "It is a cat", "pic/a.PNG", "sound/2201.mp3", {}, false, false, false},
        {2202, "", "A dog", "pic/b.jpg", "sound/2202.mp3", {}, false, false, false},
        {2203, "What is this?", "A pen|It is a pen", "", "", {}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(questions.contains(c.id));
        const Question& q = *questions.value(c.id);
        EXPECT_EQ(q.question, c.question);
        EXPECT_EQ(q.answer, c.answer);
        EXPECT_EQ(q.image, c.image);
        EXPECT_EQ(q.mp3ActualPlay, c.mp3ActualPlay);
        EXPECT_EQ(q.distracters, c.distracters);
        EXPECT_EQ(q.isTFQuestion, c.isTFQuestion);
        EXPECT_EQ(q.isShowPlaySoundBtn, c.isShowPlaySoundBtn);
        EXPECT_EQ(q.isShowBottomMenu, c.isShowBottomMenu);
        EXPECT_TRUE(q.userAnswer.isEmpty());
        EXPECT_FALSE(q.isCorrect);
    }
    EXPECT_TRUE(logHas("content error"));
}

TEST_F(ContentReaderTest, SpokenQuestionsPlayTheirOwnSoundEvenWhenEmpty) {
    QuestionData().getTestQuestion(50);
    const auto questions = byId(QuestionManager::list);
    EXPECT_EQ(questions.value(2101)->mp3ActualPlay, "sound/2101.mp3");
    EXPECT_EQ(questions.value(2102)->mp3ActualPlay, "");
    EXPECT_EQ(questions.value(2102)->question, "I ... you.");
    EXPECT_EQ(questions.value(2301)->mp3ActualPlay, "sound/2301.mp3");
    EXPECT_FALSE(questions.value(2101)->isShowPlaySoundBtn);
}

TEST_F(ContentReaderTest, PagesAndSectionsShareTheQuestionObjects) {
    QuestionData().getTestQuestion(40);
    const auto& list = QuestionManager::list;
    const auto& sections = QuestionManager::listGroupList;
    QuestionList fromSections;
    for (int s = 0; s < sections.size(); ++s) {
        EXPECT_EQ(sections[s].questionCount, sections[s].questionGroupList.size());
        for (int q = 0; q < sections[s].questionGroupList.size(); ++q) {
            const auto& question = sections[s].questionGroupList[q];
            EXPECT_EQ(question->typeIdx, s);
            EXPECT_EQ(question->typeQuestionIdx, q);
            EXPECT_EQ(question->questionTypeDescription, sections[s].quesionTypeDescription);
            fromSections << question;
        }
    }
    EXPECT_EQ(fromSections, list);  // the same pointers, in page order
    EXPECT_EQ(sections[0].quesionTypeDescription, "听音选择");
    EXPECT_EQ(sections[0].questionType, 1001);

    list[4]->userAnswer = "A";
    EXPECT_EQ(sections[1].questionGroupList[1]->userAnswer, "A");
}

TEST_F(ContentReaderTest, TheLaterItemOfAnIdIsTheTestLoaded) {
    QuestionData().getTestQuestion(41);
    EXPECT_EQ(ids(QuestionManager::list), (QList<int>{101, 102, 103, 2301}));
    EXPECT_EQ(_fileNotExist, 0);
}

TEST_F(ContentReaderTest, ATestReadsItsFilesFromTheFolderOfItsOwnUnit) {
    QuestionData().getTestQuestion(70);
    EXPECT_EQ(ids(QuestionManager::list), (QList<int>{7001}));
}

TEST_F(ContentReaderTest, BrokenContentLeavesAnEmptyOrPartTest) {
    // A file two levels up, where "../../x.xml" of the unit folder points: it must not be read.
    ASSERT_TRUE(platform::Storage::writeAll(
        platform::Storage::storagePath("x.xml"),
        R"(<test><item name="outside" type="1001" url="section/s1001.xml"/></test>)"));
    ASSERT_TRUE(platform::Storage::exists(unitDir() + "/../../x.xml"));

    struct Case {
        int testId;
        QList<int> questions;
        int sections;
        int announced;
        QString logged;
    };
    const Case cases[] = {
        {60, {}, 0, 1, "no content file"},
        {61, {201, 202}, 1, 1, "no content file"},
        {62, {}, 0, 1, "refused"},
        {63, {201, 202}, 1, 1, "refused"},
        {64, {}, 0, 0, ""},
        {65, {3501}, 2, 0, "unknown type"},
        {99, {}, 0, 1, "no test 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testId);
        _fileNotExist = 0;
        _log.clear();
        QuestionManager::list = {std::make_shared<Question>()};  // a previous test's leftovers
        QuestionData().getTestQuestion(c.testId);
        EXPECT_EQ(ids(QuestionManager::list), c.questions);
        EXPECT_EQ(QuestionManager::listGroupList.size(), c.sections);
        EXPECT_EQ(_fileNotExist, c.announced);
        if (!c.logged.isEmpty()) {
            EXPECT_TRUE(logHas(c.logged));
        }
    }
    QuestionData().getTestQuestion(65);
    ASSERT_EQ(QuestionManager::listGroupList.size(), 2);
    EXPECT_EQ(QuestionManager::listGroupList.first().questionCount, 0);
    EXPECT_EQ(QuestionManager::list.first()->questionTypeId, 3005);
    EXPECT_EQ(QuestionManager::list.first()->mp3ActualPlay, "sound/3501.mp3");
}

TEST_F(ContentReaderTest, AFileThatIsNotXmlReadsAsHavingNoItems) {
    ASSERT_TRUE(platform::Storage::writeAll(unitDir() + "/test/test45.xml", "<test><item name=\"x\""));
    QuestionData().getTestQuestion(45);
    EXPECT_TRUE(QuestionManager::list.isEmpty());
    EXPECT_TRUE(logHas("not well-formed"));
}

TEST_F(ContentReaderTest, ATestIsSpokenWhenItsFirstSectionIs) {
    struct Case {
        int testId;
        bool oral;
        int announced;
    };
    const Case cases[] = {{40, false, 0}, {45, false, 0}, {50, true, 0}, {60, false, 1},
                          {62, false, 1}, {64, false, 0}, {70, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.testId);
        _fileNotExist = 0;
        EXPECT_EQ(QuestionData().isOralTest(c.testId), c.oral);
        EXPECT_EQ(_fileNotExist, c.announced);
    }
}

TEST_F(ContentReaderTest, ContentPathsStayInsideTheUnitFolder) {
    EXPECT_EQ(QuestionData::getContentPath(38, "sound/101.mp3"), unitDir() + "/sound/101.mp3");
    for (const QString& hostile :
         {QString("../../x.xml"), QString("/etc/passwd"), QString("a/../../b.mp3"), QString("")}) {
        SCOPED_TRACE(hostile.toStdString());
        EXPECT_FALSE(QuestionData::getContentPath(38, hostile));
    }
}

// The readers take the same files from memory as from the unit folder, path checks included.
TEST_F(ContentReaderTest, ReadersTakeTheUnitsFilesFromMemoryAsFromItsFolder) {
    const QString folder = QStringLiteral(ORVANE_FIXTURES_DIR "/units/curriculum_12_book_86_exercise_unit_38");
    QHash<QString, QByteArray> files;
    for (const QString& name : {QStringLiteral("map.xml"), QStringLiteral("test/test40.xml")})
        files.insert(name, *platform::Storage::readAll(folder + '/' + name));
    const QList<ContentItem> sections = parseContentItems(files.value("test/test40.xml")).value();
    for (const ContentItem& section : sections)
        files.insert(section.value("url"), *platform::Storage::readAll(folder + '/' + section.value("url")));
    const ContentSource memory = ContentSource::memory(files);
    const ContentSource disk = ContentSource::folder(folder);

    const auto fromMemory = QuestionData::readTests(memory), fromDisk = QuestionData::readTests(disk);
    ASSERT_TRUE(fromMemory && fromDisk);
    ASSERT_EQ(fromMemory->size(), fromDisk->size());
    const app::Test& test = fromMemory->first();
    QList<QuestionGroup> memorySections, diskSections;
    QuestionList memoryPages, diskPages;
    ASSERT_TRUE(QuestionData::readTest(memory, test, memorySections, &memoryPages));
    ASSERT_TRUE(QuestionData::readTest(disk, test, diskSections, &diskPages));
    EXPECT_EQ(ids(memoryPages), ids(diskPages));
    EXPECT_FALSE(memoryPages.isEmpty());

    const ContentSource course = ContentSource::memory(
        {{"map.xml", R"(<map><item id="7" name="Hello" page="3"/></map>)"},
         {"7.xml", R"(<course><item id="71" display="Hi\nthere" record="hi there|hello" mp3="s/71.mp3"/></course>)"}});
    const auto courses = CourseData::readCourses(course);
    ASSERT_TRUE(courses && courses->size() == 1);
    EXPECT_EQ(courses->first().page, "3");
    const auto sentences = SentenceData::readSentences(course, 7);
    ASSERT_TRUE(sentences && sentences->size() == 1);
    EXPECT_EQ(sentences->first().record, "hi there|hello");

    // A path that leaves the unit is refused in memory too, whatever the files hold.
    EXPECT_FALSE(ContentSource::memory({{"../x.xml", "<x/>"}}).read("../x.xml"));
    EXPECT_FALSE(SentenceData::readSentences(ContentSource::memory({{"map.xml", "<map/>"}}), 8));
}
