#include "data/SentenceData.h"

#include "data/CourseData.h"

namespace app {

std::optional<QList<SentenceData::Sentence>> SentenceData::getSentenceList(int, int, int unitId,
                                                                           int courseId) const {
    return readSentences(ContentSource::unit(unitId), courseId);
}

std::optional<QList<SentenceData::Sentence>> SentenceData::readSentences(const ContentSource& source,
                                                                         int courseId) {
    const auto items = CourseData::readItems(source, QString::number(courseId) + QStringLiteral(".xml"));
    if (!items) return std::nullopt;
    QList<Sentence> sentences;
    for (const CourseData::Item& item : *items) {
        Sentence sentence;
        sentence.id = item.value("id");
        sentence.img = item.value("img");
        sentence.display = item.value("display");
        sentence.record = item.value("record");
        sentence.mp3 = item.value("mp3");
        sentences.append(sentence);
    }
    return sentences;
}

std::optional<int> SentenceData::getSentenceCountByCourse(int curriculumId, int bookId, int unitId,
                                                          int courseId) const {
    const auto sentences = getSentenceList(curriculumId, bookId, unitId, courseId);
    if (!sentences) return std::nullopt;
    return static_cast<int>(sentences->size());
}

}  // namespace app
