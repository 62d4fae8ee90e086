#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace platform {

// What a request text of StartRecord asks for, and the texts a done scoring answers with.
struct SpeechRequest final {
    bool valid = false;
    bool multipleChoice = false;
    QList<QStringList> alternatives;  // the words of each, split at blanks

    static SpeechRequest parse(const QString& text);

    // The final text of a scoring: word scores in word order; a multiple-choice answer also names
    // the recognised alternative.
    QString doneText(int alternative, const QList<double>& wordScores) const;
};

}  // namespace platform
