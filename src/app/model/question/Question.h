#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

namespace app {

// One question of the test being taken, shown as one page of the player.
class Question final {
public:
    int questionId = -1;
    int questionTypeId = -1;
    QString questionTypeDescription;
    QString question;
    QString answer;  // the key; for 1002 alternatives joined by "|"
    QString image;
    QString mp3;
    QString userAnswer;  // for 2001 to 2003 the score in decimal
    bool isShowPlaySoundBtn = false;
    QString mp3ActualPlay;  // the sound the page's sound button plays, relative to the unit folder
    bool isCorrect = false;
    int typeIdx = -1;
    int typeQuestionIdx = -1;
    bool isTFQuestion = false;
    bool isShowBottomMenu = false;
    QStringList distracters;
};

// The same question objects stand in the page list and in their section, so a change shows in both.
using QuestionList = QList<std::shared_ptr<Question>>;

}  // namespace app
