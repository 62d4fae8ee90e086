#pragma once

#include <QString>

#include "platform/display/TextFormat.h"

#include "view/question/QuestionTypeExtend.h"

namespace platform {
class TextField;
}

namespace app {

// A rectangular option button of any size with a text label, its faces drawn as filled rectangles:
// the letter, number, frame and table buttons of the choice pages and the player's "成绩单 >". It
// shows what its page tells it; a clear touch area over it takes every touch in its rectangle, and
// the page listens on the button itself. Built when first added to the display.
class OptionSquareButtonItem : public QuestionTypeExtend {
public:
    OptionSquareButtonItem(int width, int height, int state = 1, const QString& text = QStringLiteral("A"),
                           int fontSize = 36);

    // States 1 to 4 and 11 to 14; any other hides every face, turns the label white and keeps
    // buttonStatus. Only after the button has been added to the display.
    void showOptionButton(int state);

    int _optionButtonType;
    QString _optionButtonTxt;  // emptied when it names a picture
    int _width;
    int _height;
    platform::DisplayObject* _optionUnselectedImg = nullptr;
    platform::DisplayObject* _optionUnselectedCoverImg = nullptr;
    platform::DisplayObject* _optionSelectedImg = nullptr;
    platform::DisplayObject* _optionRightImg = nullptr;
    platform::DisplayObject* _optionWrongImg = nullptr;
    int _borderWidth = 2;
    // From 0: a face narrower than its label widens to keep this margin either side of it. Set before
    // the button is first added to the display.
    int _labelMargin = -1;
    int _fontSize;
    int buttonStatus = -1;
    platform::TextField* optionTxt = nullptr;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;
    virtual platform::TextFormat labelFormat() const;

private:
    platform::DisplayObject* addFace(double x, double y, double width, double height, quint32 color);
    void centreLabel();
};

}  // namespace app
