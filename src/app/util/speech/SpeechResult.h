#pragma once

#include <QList>
#include <QString>

namespace app {

// What one text of GetResult says.
struct SpeechResult final {
    enum class Status {
        Nothing,  // empty or absent: not ready
        Interim,  // "AudioRecordEnd": scoring under way
        Failure,  // any other final text without word scores: score 0
        Done,     // a done result with its word scores
    };

    Status status = Status::Nothing;
    QString name;                 // the root's name attribute of a final text
    bool multipleChoice = false;  // a "SpMultiChoiceDone" result
    int alternative = -1;         // the recognised alternative, from 0
    QList<int> wordScores;        // each 0 to 10, in word order
    int score = 0;                // 0 to 100
    bool timedOut = false;        // no final text came before the deadline

    bool isFinal() const { return status == Status::Failure || status == Status::Done; }
};

}  // namespace app
