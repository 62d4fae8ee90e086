#pragma once

#include <QString>
#include <array>

#include "platform/display/WeakRef.h"
#include "platform/native/Device.h"

#include "view/question/QuestionTypeExtend.h"

namespace platform {
class TextArea;
class TextField;
}  // namespace platform

namespace app {

// The answer block of a fill-in page: the question text (text mode only), the label "答题", the
// question's number, the underlines with the typed answer over them and, once judged, the correct
// answers. The typed text is saved when the input loses the focus ("QuestionType_1002_focus_out_handler");
// after the final scoring every edit is undone at once. While the soft keyboard shows for this
// block's input the player's page strip, top bar and header move up out of its way.
class FillBlankAnswer final : public QuestionTypeExtend {
public:
    static constexpr double PICTURE_WIDTH = 580;
    static constexpr double TEXT_WIDTH = 540;
    static constexpr double PICTURE_LIFT = 450;
    static constexpr double TEXT_LIFT = 200;

    // number: the question's place in the test + 1.
    FillBlankAnswer(int number, int questionId, bool pictureMode);
    ~FillBlankAnswer() override;

    void checkAnswer() override;
    void restoreAnswer() override;
    void dispose() override;

    // The typed answer and the correct answers shown when judged.
    platform::TextArea* _answer1Txt = nullptr;
    platform::TextField* _answer2Txt = nullptr;
    platform::TextField* _correctLabel = nullptr;

protected:
    void onFirstAddedToStage() override;

private:
    void onAnswerChange();
    void onAnswerFocusOut();
    void onSoftKeyboard(bool shown);
    // The block's question, list[number - 1]; nullptr outside the test.
    Question* question() const;
    double blockWidth() const { return _pictureMode ? PICTURE_WIDTH : TEXT_WIDTH; }

    int _number;
    int _questionId;
    bool _pictureMode;
    double _lift;
    bool _lifted = false;
    // The page strip, the top bar and the header, where they stood when the block was built.
    std::array<platform::WeakRef<platform::DisplayObject>, 3> _liftedParts;
    std::array<double, 3> _liftedFrom{};
    platform::Device::ListenerId _keyboardListener = 0;
};

}  // namespace app
