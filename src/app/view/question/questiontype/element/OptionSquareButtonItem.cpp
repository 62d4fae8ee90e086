/*
 * Draws a button as stacked rectangles with a label over them and a clear touch area on top, then
 * switches state by showing some rectangles and recolouring the label. The size is final only when
 * the button is first added to the stage, since a label margin may widen it; the faces, the
 * label's position and the touch area all follow from that size. Subclasses alter the label
 * through labelFormat, which is read once, before the label is measured.
 */
#include "view/question/questiontype/element/OptionSquareButtonItem.h"

#include <cmath>

#include "platform/display/TextField.h"

#include "manager/QuestionManager.h"
#include "manager/UiManager.h"

namespace app {

namespace {
// The border keeps the app blue; where a label lies on or in the button its colours are the deeper
// shades, which read at 4.5:1 against white.
constexpr quint32 kBorderBlue = UiManager::DARKBLUE;
constexpr quint32 kBlue = UiManager::DEEPBLUE;
constexpr quint32 kGreen = UiManager::DEEPGREEN;
constexpr quint32 kRed = UiManager::DEEPRED;
constexpr quint32 kWhite = UiManager::WHITE;

// Takes the touches of the whole rectangle and draws nothing.
class TouchArea final : public platform::DisplayObject {
public:
    // The rectangle is set before contentChanged reports it.
    TouchArea(double width, double height) : _rect(0, 0, width, height) { contentChanged(); }

protected:
    QRectF contentRect() const override { return _rect; }

private:
    QRectF _rect;
};
}  // namespace

OptionSquareButtonItem::OptionSquareButtonItem(int width, int height, int state, const QString& text,
                                               int fontSize)
    : _optionButtonType(state), _optionButtonTxt(text), _width(width), _height(height), _fontSize(fontSize) {}

// Draws the rectangle as a horizontal line as thick as the face is high. The line's thickness
// spreads evenly about its y, hence the half height added: a face 60 high at y 2 has its line at
// 32 and covers 2 to 62.
platform::DisplayObject* OptionSquareButtonItem::addFace(double x, double y, double width, double height,
                                                         quint32 color) {
    auto face = drawLine(0, 0, width, 0, static_cast<int>(color), height);
    face->setPosition(x, y + height / 2);
    return addChild(std::move(face));
}

// The colour is only a start value; showOptionButton replaces it for each state.
platform::TextFormat OptionSquareButtonItem::labelFormat() const {
    platform::TextFormat format;
    format.font = UiManager::font;
    format.size = _fontSize;
    format.color = kBlue;
    return format;
}

void OptionSquareButtonItem::onFirstAddedToStage() {
    if (QuestionManager::hasImage(_optionButtonTxt)) _optionButtonTxt.clear();
    auto label = std::make_unique<platform::TextField>();
    label->setWordWrap(false);
    // Format and text must both be in place before textWidth is read below.
    label->setFormat(labelFormat());
    label->setText(_optionButtonTxt);
    label->setTouchable(false);
    // Has to come before the faces, which are drawn from _width. With a margin of 10, a label 95.2
    // wide turns a width of 100 into 96 + 20 = 116; a button already wide enough keeps its width.
    if (_labelMargin >= 0)
        _width = std::max(_width, static_cast<int>(std::ceil(label->textWidth())) + 2 * _labelMargin);

    const int border = _borderWidth;
    _optionUnselectedImg = addFace(0, 0, _width, _height, kBorderBlue);
    // The white cover leaves a blue rim of the border's width: on a 100 x 60 button with border 2
    // it is 96 x 56 at (2, 2).
    _optionUnselectedCoverImg = addFace(border, border, _width - 2 * border, _height - 2 * border, kWhite);
    _optionSelectedImg = addFace(0, 0, _width, _height, kBlue);
    _optionRightImg = addFace(0, 0, _width, _height, kGreen);
    _optionWrongImg = addFace(0, 0, _width, _height, kRed);
    // Added after the faces, or they would hide it.
    optionTxt = addChild(std::move(label));
    centreLabel();

    addChild(new TouchArea(_width, _height));
    // Needs the faces and the label, so it ends the building.
    showOptionButton(_optionButtonType);
}

void OptionSquareButtonItem::centreLabel() {
    if (optionTxt)
        optionTxt->setPosition((_width - optionTxt->textWidth()) / 2,
                               (_height - optionTxt->textHeight()) / 2);
}

// Clears the old look before choosing the new one; without a label, before building or after
// dispose, nothing more happens.
void OptionSquareButtonItem::showOptionButton(int state) {
    for (platform::DisplayObject* face : {_optionUnselectedImg, _optionUnselectedCoverImg, _optionSelectedImg,
                                          _optionRightImg, _optionWrongImg})
        if (face) face->setVisible(false);
    if (!optionTxt) return;
    auto show = [](std::initializer_list<platform::DisplayObject*> faces) {
        for (platform::DisplayObject* face : faces) face->setVisible(true);
    };
    // White suits the filled faces; the states with blue text on the white face set their own
    // colour.
    quint32 color = kWhite;
    switch (state) {
        case 1:
            show({_optionUnselectedImg, _optionUnselectedCoverImg});
            color = kBlue;
            break;
        case 2:
            show({_optionSelectedImg});
            break;
        case 3:
        // States 13 and 14 look like 3 and 4, and only buttonStatus tells them apart.
        case 13:
            show({_optionRightImg});
            break;
        case 4:
        case 14:
            show({_optionWrongImg});
            break;
        case 11:
            // The label is white on the white face: an empty cell.
            show({_optionUnselectedImg, _optionUnselectedCoverImg});
            break;
        // Looks like state 1 but is reported as 12.
        case 12:
            show({_optionUnselectedImg, _optionUnselectedCoverImg});
            color = kBlue;
            break;
        default:
            platform::TextFormat format = optionTxt->format();
            format.color = kWhite;
            optionTxt->setFormat(format);
            // Returns before buttonStatus is set, so the last known state stays.
            return;
    }
    buttonStatus = state;
    platform::TextFormat format = optionTxt->format();
    format.color = color;
    optionTxt->setFormat(format);
}

// Clears the pointers before the base takes the button down, so a late showOptionButton finds
// nothing to touch.
void OptionSquareButtonItem::dispose() {
    _optionUnselectedImg = _optionUnselectedCoverImg = _optionSelectedImg = _optionRightImg =
        _optionWrongImg = nullptr;
    optionTxt = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
