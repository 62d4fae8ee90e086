#include "data/QuestionData.h"

#include <QDir>

#include "platform/storage/Database.h"
#include "platform/storage/Storage.h"

#include "event/QuestionEvent.h"
#include "events/Messager.h"
#include "manager/DataManager.h"
#include "manager/QuestionManager.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"
#include "view/question/Enum/EnumQuestionType.h"

namespace app {

namespace {
const QString kMapFile = QStringLiteral("map.xml");
// SQLite renders the time; the moment itself comes from our clock.
const QString kUpdateTime = QStringLiteral("datetime(?, 'unixepoch', '+8 hour')");

void announceFileNotExist() {
    Messager::getInstance().dispatchEvent(QuestionEvent(QuestionEvent::FILE_NOT_EXIST));
}

bool signedIn() {
    return StateManager::studentId > 0;
}

int number(const QString& text) {
    return StateManager::toInt(text);
}

}  // namespace

std::optional<QString> QuestionData::getContentPath(int unitId, const QString& relative) {
    return ContentSource::unit(unitId).path(relative);
}

std::optional<QList<QuestionData::Item>> QuestionData::readItems(const ContentSource& source,
                                                                 const QString& relative) {
    const std::optional<QByteArray> bytes = source.read(relative);
    if (!bytes) {
        debug("QuestionData: no content file \"" + relative + "\" in " + source.where());
        announceFileNotExist();
        return std::nullopt;
    }

    QString error;
    std::optional<QList<Item>> items = parseContentItems(*bytes, &error);
    if (!items) {
        debug("QuestionData: " + relative + " is not well-formed XML: " + error);
        return QList<Item>{};
    }
    return items;
}

std::optional<QList<Test>> QuestionData::readTests(const ContentSource& source) {
    const std::optional<QList<Item>> items = readItems(source, kMapFile);
    if (!items) return std::nullopt;
    QList<Test> tests;
    for (const Item& item : *items) {
        // Course items share the file; only an item with a test file is a test.
        const int id = number(item.value("id"));
        if (id <= 0 || QuestionManager::trim(item.value("url")).isEmpty()) continue;
        Test test;
        test.testId = id;
        test.testName = item.value("name");
        test.url = item.value("url");
        test.unitId = number(item.value("unitId"));
        tests.append(test);
    }
    return tests;
}

QList<Test> QuestionData::getTestList(int unitId) const {
    return readTests(ContentSource::unit(unitId)).value_or(QList<Test>());
}

std::optional<Test> QuestionData::findTest(int testId) {
    const std::optional<QList<Test>> tests = readTests(ContentSource::unit(StateManager::unitId));
    if (!tests) return std::nullopt;
    std::optional<Test> found;
    for (const Test& test : *tests)
        if (test.testId == testId) found = test;
    if (!found) {
        // No test file can be found for it, which is what the listeners hear.
        debug("QuestionData: no test " + QString::number(testId) + " in unit " +
              QString::number(StateManager::unitId));
        announceFileNotExist();
    }
    return found;
}

bool QuestionData::readTest(int testId, QList<QuestionGroup>& sections, QuestionList* pages) {
    const std::optional<Test> test = findTest(testId);
    if (!test) return false;
    return readTest(ContentSource::unit(test->unitId), *test, sections, pages);
}

bool QuestionData::readTest(const ContentSource& source, const Test& test, QList<QuestionGroup>& sections,
                            QuestionList* pages) {
    const std::optional<QList<Item>> sectionItems = readItems(source, test.url);
    if (!sectionItems) return false;

    for (int s = 0; s < sectionItems->size(); ++s) {
        const Item& sectionItem = sectionItems->at(s);
        const std::optional<QList<Item>> questionItems = readItems(source, sectionItem.value("url"));
        if (!questionItems) return false;

        QuestionGroup section;
        section.quesionTypeDescription = sectionItem.value("name");
        section.questionType = number(sectionItem.value("type"));
        for (int q = 0; q < questionItems->size(); ++q) {
            auto question = makeQuestion(questionItems->at(q), questionItems->first(), section, s, q);
            section.questionGroupList.append(question);
            if (pages) pages->append(question);
        }
        section.questionCount = static_cast<int>(section.questionGroupList.size());
        sections.append(section);
    }
    return true;
}

std::shared_ptr<Question> QuestionData::makeQuestion(const Item& item, const Item& first,
                                                     const QuestionGroup& section, int typeIdx,
                                                     int typeQuestionIdx) {
    auto trim = &QuestionManager::trim;
    auto question = std::make_shared<Question>();
    Question& data = *question;
    data.questionId = number(item.value("id"));
    data.questionTypeId = number(item.value("type"));
    data.mp3 = item.value("mp3");
    data.question = item.value("question");
    data.answer = item.value("record");
    data.typeIdx = typeIdx;
    data.typeQuestionIdx = typeQuestionIdx;
    data.questionTypeDescription = section.quesionTypeDescription;
    data.isShowBottomMenu = QuestionManager::isShowBottomMenu(data.questionTypeId);
    data.mp3ActualPlay = first.value("mp3");

    const QString record = trim(item.value("record"));
    const bool ownSound = !trim(data.mp3).isEmpty();
    const QStringList options = item.value("answer").split('|');
    const QStringList trueFalse = {QStringLiteral("True"), QStringLiteral("False")};

    switch (data.questionTypeId) {
        case EnumQuestionType::QUESTIONTYPE_1001:
            if (record == QLatin1String("1") || record == QLatin1String("0")) {
                data.answer = record == QLatin1String("1") ? QStringLiteral("A") : QStringLiteral("B");
                data.distracters = trueFalse;
                data.isTFQuestion = true;
            } else {
                data.distracters = options;
            }
            data.isShowPlaySoundBtn = !trim(first.value("mp3")).isEmpty();
            break;
        case EnumQuestionType::QUESTIONTYPE_1002:
            data.image = data.question;
            data.isShowPlaySoundBtn = !trim(first.value("mp3")).isEmpty();
            break;
        case EnumQuestionType::QUESTIONTYPE_1003:
        case EnumQuestionType::QUESTIONTYPE_1005:
        case EnumQuestionType::QUESTIONTYPE_1007:
        case EnumQuestionType::QUESTIONTYPE_1008:
        case EnumQuestionType::QUESTIONTYPE_1010:
            if (ownSound) data.mp3ActualPlay = data.mp3;
            if (trim(data.question).isEmpty()) data.question = first.value("question");
            data.distracters = options;
            break;
        case EnumQuestionType::QUESTIONTYPE_1004:
            data.distracters = item.value("record").split('|');
            break;
        case EnumQuestionType::QUESTIONTYPE_1006:
            if (ownSound) data.mp3ActualPlay = data.mp3;
            if (record == QLatin1String("1") || record == QLatin1String("0")) {
                data.answer = QuestionManager::NumtoLetter(2 - number(record));
            } else {
                // Any other key would read as "B"; leave the question without a right answer instead.
                debug("QuestionData: content error: true-or-false question " +
                      QString::number(data.questionId) + " has the key \"" + item.value("record") + "\"");
                data.answer.clear();
            }
            data.distracters = trueFalse;
            data.isTFQuestion = true;
            break;
        case EnumQuestionType::QUESTIONTYPE_1009:
            data.image = item.value("answer");
            break;
        case EnumQuestionType::QUESTIONTYPE_2001:
            data.mp3ActualPlay = data.mp3;
            break;
        case EnumQuestionType::QUESTIONTYPE_2002:
        case EnumQuestionType::QUESTIONTYPE_2003:
            data.mp3ActualPlay = data.mp3;
            if (QuestionManager::hasImage(data.question)) {
                const QStringList parts = data.question.split('|');
                data.image = parts.first();
                data.question = parts.size() > 1 ? parts.at(1) : QString("");
            }
            break;
        default:
            debug("QuestionData: question " + QString::number(data.questionId) + " has the unknown type " +
                  item.value("type"));
            break;
    }
    return question;
}

void QuestionData::getTestQuestion(int testId) const {
    QuestionManager::list = QuestionList();
    QuestionManager::listGroupList = QList<QuestionGroup>();
    readTest(testId, QuestionManager::listGroupList, &QuestionManager::list);
}

bool QuestionData::isOralTest(int testId) const {
    const std::optional<Test> test = findTest(testId);
    if (!test) return false;
    const std::optional<QList<Item>> sections = readItems(ContentSource::unit(test->unitId), test->url);
    return sections && !sections->isEmpty() &&
           QuestionManager::isOralQuestionType(number(sections->first().value("type")));
}

void QuestionData::updateQuestionUserAnswer(int questionType, int questionId, const QString& userAnswer) {
    const QVariantList key = {StateManager::studentId, StateManager::testId, questionId};
    const StatementResult found = DataManager::execute(
        "SELECT id FROM answer_detail WHERE studentId = ? AND testId = ? AND questionId = ?", key);
    if (!found.ok) return;
    const qlonglong now = getTimestamp();
    if (!found.data) {
        const bool withType = !UiManager::isOrvaneAPP();
        const QString columns =
            withType ? "studentId, testId, questionType, questionId" : "studentId, testId, questionId";
        QVariantList values = {StateManager::studentId, StateManager::testId};
        if (withType) values << questionType;
        values << questionId << userAnswer << now;
        DataManager::execute("INSERT INTO answer_detail (" + columns +
                                 ", userAnswer, updateTime, totalQuestionCount) VALUES (" +
                                 (withType ? "?, ?, ?, ?" : "?, ?, ?") + ", ?, " + kUpdateTime + ", -1)",
                             values);
        return;
    }
    DataManager::execute("UPDATE answer_detail SET userAnswer = ?, updateTime = " + kUpdateTime +
                             " WHERE studentId = ? AND testId = ? AND questionId = ?",
                         QVariantList{userAnswer, now} + key);
}

void QuestionData::updateQuestionScore(int questionId, int isCorrect, int totalQuestionCount) {
    updateQuestionScore(StateManager::testId, questionId, isCorrect, totalQuestionCount);
}

void QuestionData::updateQuestionScore(int testId, int questionId, int isCorrect, int totalQuestionCount) {
    DataManager::execute(
        "UPDATE answer_detail SET isCorrect = ?, totalQuestionCount = ? WHERE studentId = ? AND testId = ? "
        "AND "
        "questionId = ?",
        {isCorrect != 0 ? QStringLiteral("1") : QStringLiteral("0"), totalQuestionCount,
         StateManager::studentId, testId, questionId});
}

bool QuestionData::updateQuestionScores(int testId, const QList<QuestionScore>& scores,
                                        int totalQuestionCount) {
    platform::Database db(DataManager::databasePath());
    if (!db.isOpen()) {
        debug("QuestionData: cannot open the database: " + db.openError());
        return false;
    }
    if (!db.run(QStringLiteral("BEGIN")).ok) return false;
    for (const QuestionScore& score : scores) {
        const platform::QueryResult updated = db.run(
            "UPDATE answer_detail SET isCorrect = ?, totalQuestionCount = ? WHERE studentId = ? AND testId = "
            "? "
            "AND questionId = ?",
            {score.isCorrect != 0 ? QStringLiteral("1") : QStringLiteral("0"), totalQuestionCount,
             StateManager::studentId, testId, score.questionId});
        if (!updated.ok) {
            debug("QuestionData: the scoring of test " + QString::number(testId) +
                  " was not stored: " + updated.error);
            db.run(QStringLiteral("ROLLBACK"));
            return false;
        }
    }
    return db.run(QStringLiteral("COMMIT")).ok;
}

void QuestionData::clearAnswerDetail(int testId) {
    if (!signedIn()) return;
    const StatementResult deleted = DataManager::execute(
        "DELETE FROM answer_detail WHERE studentId = ? AND testId = ?", {StateManager::studentId, testId});
    // Opening the player over answers that are still stored would show a fresh test that is not.
    if (!deleted.ok) return;
    ScreenManager::gotoScreen("questionScreen");
}

int QuestionData::getAnswerDetailCount(int testId) const {
    if (!signedIn()) return -1;
    const StatementResult counted =
        DataManager::execute("SELECT COUNT(*) AS count FROM answer_detail WHERE studentId = ? AND testId = ?",
                             {StateManager::studentId, testId});
    if (!counted.ok || !counted.data) return -1;
    return StateManager::toInt(counted.data->first().value("count"));
}

void QuestionData::getAnswerDetail(int testId) const {
    if (!signedIn()) return;
    const StatementResult rows = DataManager::execute(
        "SELECT questionId, userAnswer FROM answer_detail WHERE studentId = ? AND testId = ? ORDER BY id",
        {StateManager::studentId, testId});
    if (!rows.ok || !rows.data) return;
    for (const auto& question : QuestionManager::list) {
        for (const Row& row : *rows.data) {
            const QVariant answer = row.value("userAnswer");
            if (StateManager::toInt(row.value("questionId")) != question->questionId || answer.isNull())
                continue;
            question->userAnswer = answer.toString();
        }
    }
}

int QuestionData::getTestScore(int testId) const {
    if (!signedIn()) return -1;
    const StatementResult rows = DataManager::execute(
        "SELECT questionId, userAnswer FROM answer_detail WHERE studentId = ? AND testId = ? AND "
        "totalQuestionCount > 0 ORDER BY id",
        {StateManager::studentId, testId});
    if (!rows.ok || !rows.data) return -1;

    // The badge scores the stored answers against the test itself, as the score page did.
    QList<QuestionGroup> sections;
    if (!readTest(testId, sections, nullptr)) return -1;
    for (QuestionGroup& section : sections) {
        for (const auto& question : section.questionGroupList) {
            for (const Row& row : *rows.data) {
                const QVariant answer = row.value("userAnswer");
                if (StateManager::toInt(row.value("questionId")) == question->questionId && !answer.isNull())
                    question->userAnswer = answer.toString();
            }
        }
    }
    return QuestionManager::calculateTestScore(sections);
}

}  // namespace app
