// A unit's tests: the input is "map.xml", the file of its first test, then the section files that
// test names in order, separated by NUL bytes. Every test of the map is read.
#include "data/ContentSource.h"
#include "data/QuestionData.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QList<QByteArray> parts = fuzz::filesOf(data, size);
    QHash<QString, QByteArray> files = fuzz::unitFiles(parts);
    const auto tests = app::QuestionData::readTests(app::ContentSource::memory(files));
    if (!tests || tests->isEmpty()) return 0;
    files.insert(tests->first().url, parts.value(1));
    if (const auto sections = app::parseContentItems(parts.value(1))) {
        for (qsizetype i = 0; i < sections->size() && i + 2 < parts.size(); ++i)
            files.insert(sections->at(i).value(QStringLiteral("url")), parts.at(i + 2));
    }
    const app::ContentSource unit = app::ContentSource::memory(files);
    for (const app::Test& test : *tests) {
        QList<app::QuestionGroup> read;
        app::QuestionList pages;
        (void)app::QuestionData::readTest(unit, test, read, &pages);
    }
    return 0;
}
