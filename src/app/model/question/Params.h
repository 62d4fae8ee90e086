#pragma once

#include <QMetaType>
#include <QString>

namespace app {

// Payload of the two answer events of the question pages.
class Params final {
public:
    int currentQuestionIndex = -1;
    int typeIdx = -1;
    int idx = -1;
    int questionId = -1;
    QString userAnswer;
};

}  // namespace app

Q_DECLARE_METATYPE(app::Params)
