#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "data/ContentSource.h"

namespace app {

// The sentences of one course: the items of the course file "<course id>.xml" in the unit folder, which
// comes from the unit id and the current study position. The picture and sound names are relative to
// the unit folder; QuestionData::getContentPath resolves them and refuses one that leaves it.
class SentenceData final {
public:
    struct Sentence {
        QString id;
        QString img;      // relative to the unit folder; empty without a picture
        QString display;  // backslash-n marks a line break
        QString record;   // alternatives joined by "|"
        QString mp3;      // relative to the unit folder
    };

    // Nothing (logged) when the course file is missing, refused or not well-formed XML.
    std::optional<QList<Sentence>> getSentenceList(int curriculumId, int bookId, int unitId,
                                                   int courseId) const;
    std::optional<int> getSentenceCountByCourse(int curriculumId, int bookId, int unitId, int courseId) const;

    static std::optional<QList<Sentence>> readSentences(const ContentSource& source, int courseId);
};

}  // namespace app
