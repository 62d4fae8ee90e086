#pragma once

#include <QStringList>

#include "view/question/QuestionTypeCommon.h"

namespace app {

class OptionButtonItem;
class OptionSquareButtonItem;

// Shared-picture choice: every page of a section shows the picture and the options of the section's
// first question, with a badge numbering the question within its section. A tap sends
// "QuestionType_1001_click_handler" with the option's letter; the player stores it and turns the
// page. Nothing but the strip shows until the picture has loaded, and nothing more when it fails.
class QuestionType1008 final : public QuestionTypeCommon {
public:
    QuestionType1008(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    void onImageTouchHandler(platform::TouchEvent& event) override;
    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The section's shared options in order.
    QStringList _distracters;
    OptionButtonItem* _numberBadge = nullptr;

protected:
    void onFirstAddedToStage() override;

private:
    // The badge and the options under the loaded picture, then the stored answer.
    void showOptions();
    OptionSquareButtonItem* button(const QString& letter) const;
};

}  // namespace app
