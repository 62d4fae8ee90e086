#pragma once

#include <QString>
#include <QStringList>
#include <optional>

#include "util/speech/SpeechResult.h"

namespace app {

// The texts that cross the speech-engine bridge: the request of StartRecord and the texts of
// GetResult. The question pages and the sentence card share this one reading of them.
class SpeechText final {
public:
    SpeechText() = delete;

    static inline const QString ONE_SENTENCE = QStringLiteral("SpAnalyzeOneSentence");
    static inline const QString MULTIPLE_CHOICE = QStringLiteral("SpMultipleChoice");
    static inline const QString ONE_SENTENCE_DONE = QStringLiteral("SpAnalyzeOneSentenceDone");
    static inline const QString MULTI_CHOICE_DONE = QStringLiteral("SpMultiChoiceDone");
    static inline const QString RECORD_END = QStringLiteral("AudioRecordEnd");

    // The request for an expected text; "|" separates accepted alternatives.
    static QString request(const QString& expected);
    static QString escapeXml(const QString& text);

    static SpeechResult read(const std::optional<QString>& text);
    // The failed scoring of a recording whose result never came.
    static SpeechResult timedOut();

    // Style class of a word score: "red" 0-5, "blue" 6-7, "green" 8-10.
    static QString wordColor(int wordScore);
    // The words that take scores: split at single blanks, without empty items and lone "?", "!", ",", ".".
    static QStringList words(const QString& text);
    // The reference text, each word in a span of its colour, the whole in a "fontname" span. A
    // multiple-choice result colours its recognised alternative only; a failure leaves the text plain.
    static QString colorSentence(const QString& text, const SpeechResult& result);
};

}  // namespace app
