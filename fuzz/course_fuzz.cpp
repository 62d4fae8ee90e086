// A unit's course list and sentences: the input is "map.xml", then the course files of its courses
// in order, separated by NUL bytes.
#include "data/ContentSource.h"
#include "data/CourseData.h"
#include "data/SentenceData.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = fuzz::filesOf(data, size);
    QHash<QString, QByteArray> files = fuzz::unitFiles(parts);
    const auto courses = app::CourseData::readCourses(app::ContentSource::memory(files));
    if (!courses) return 0;
    for (qsizetype i = 0; i < courses->size() && i + 1 < parts.size(); ++i)
        files.insert(courses->at(i).id + QStringLiteral(".xml"), parts.at(i + 1));
    const app::ContentSource unit = app::ContentSource::memory(files);
    for (const app::CourseData::Course& course : *courses) {
        bool number = false;
        const int id = course.id.toInt(&number);
        if (number) (void)app::SentenceData::readSentences(unit, id);
    }
    return 0;
}
