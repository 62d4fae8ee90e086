/*
 * Fills the bottom bar with one of two layouts, chosen by UiManager::isOrvaneAPP. One has four
 * language toggles in the header; the other has a recording button with an icon over it and a redo
 * button that comes and goes with the page. Taps leave as QuestionEvents through _messager.
 * SwitchButton serves only the first layout and setRedoButton only the second, and each returns
 * early in the other. button1 and button2 therefore mean different things in each layout.
 */
#include "view/question/OralSwitchBarItem.h"

#include "platform/display/Scale9Image.h"
#include "platform/ui/Header.h"

#include "event/QuestionEvent.h"
#include "manager/QuestionManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/question/OralSwitchBarButtonItem.h"

namespace app {

namespace {
constexpr double kButtonHeight = 60;
constexpr double kWideButton = 280;
constexpr double kIconSide = 50;
constexpr double kIconOffset = 200;  // from the label button's left edge, over its trailing blanks
constexpr double kLeftX = 20;
constexpr double kCentredX = 180;
constexpr double kRedoX = 340;
}  // namespace

void OralSwitchBarItem::onFirstAddedToStage() {
    auto header = std::make_unique<platform::Header>(UiManager::WIDTH, HEIGHT);
    header->setBackground(
        TextureManager::getScale9Image(TextureManager::TESSALY_RECT_BLUE_DARK, {5, 5, 40, 40}));
    header->setPadding(20, 40);
    header1 = addChild(std::move(header));
    if (UiManager::isOrvaneAPP())
        buildSenior();
    else
        buildPrimary();
}

void OralSwitchBarItem::buildSenior() {
    const QString labels[] = {QStringLiteral("中/EN"), QStringLiteral("EN"), QStringLiteral("中文"),
                              QStringLiteral("无")};
    std::vector<std::unique_ptr<platform::DisplayObject>> items;
    // Pointers to the members let the loop fill button1 to button4, which SwitchButton needs after
    // ownership has moved to the header.
    OralSwitchBarButtonItem** fields[] = {&button1, &button2, &button3, &button4};
    for (int i = 0; i < 4; ++i) {
        auto button = std::make_unique<OralSwitchBarButtonItem>(i == 0 ? 1 : 2, labels[i]);
        // The name, "1" to "4", is what the tap event carries, and it matches the mode numbers of
        // SwitchButton.
        button->setName(QString::number(i + 1));
        *fields[i] = button.get();
        button->addTouchListener([this](platform::TouchEvent& event) {
            platform::DisplayObject* toggle = event.currentTarget();
            if (!isTap(toggle, event)) return;
            _messager->dispatchEvent(
                QuestionEvent(QuestionEvent::QEUSTIONTYPE_2001_SWITCH_CHN_ENG, toggle->name()));
        });
        items.push_back(std::move(button));
    }
    header1->setGap(30);
    header1->setLeftItems(std::move(items));
}

void OralSwitchBarItem::buildPrimary() {
    const double y = (HEIGHT - kButtonHeight) / 2;
    // The two wide blanks count in the centred label, which moves the visible words left and
    // leaves room for the icon.
    button1 = addChild(new OralSwitchBarButtonItem(2, QStringLiteral("题目录音") + QString(2, QChar(0x3000)),
                                                   kWideButton, kButtonHeight));
    button1->setY(y);
    listenOriginalTouch(button1);

    _originalBtn = addChild(new PracticeItemOriginalButton());
    _originalBtn->setSize(kIconSide, kIconSide);
    _originalBtn->setY((HEIGHT - kIconSide) / 2);
    // The icon lies over the button, so it gets the same listener and a tap on either acts alike.
    listenOriginalTouch(_originalBtn);

    button2 = addChild(new OralSwitchBarButtonItem(2, QStringLiteral("重做"), kWideButton, kButtonHeight));
    button2->setPosition(kRedoX, y);
    button2->addTouchListener([this](platform::TouchEvent& event) {
        if (!isTap(event.currentTarget(), event)) return;
        // The index is read at the time of the tap, so the event carries the page last stored by
        // setRedoButton.
        _messager->dispatchEvent(QuestionEvent(QuestionEvent::QEUSTIONTYPE_REDO, currentRedoPageIndex));
    });
    placeSoundButton(kCentredX);
    // The redo button stays hidden until setRedoButton finds a page that allows it.
    button2->setVisible(false);
}

void OralSwitchBarItem::placeSoundButton(double x) {
    // Button and icon must move together: x = 20 puts the icon at 220, and x = 180 puts it at 380.
    button1->setX(x);
    _originalBtn->setX(x + kIconOffset);
}

void OralSwitchBarItem::SwitchButton(int mode) {
    if (!UiManager::isOrvaneAPP() || !button1) return;
    OralSwitchBarButtonItem* buttons[] = {button1, button2, button3, button4};
    for (int i = 0; i < 4; ++i) {
        // Modes count from 1; a mode outside 1 to 4 dims all four buttons.
        if (i + 1 == mode)
            buttons[i]->setAvailable();
        else
            buttons[i]->setUnvailable();
    }
}

void OralSwitchBarItem::setRedoButton(int pageIndex) {
    if (UiManager::isOrvaneAPP() || !button2) return;
    const auto& list = QuestionManager::list;
    // The range is checked before the list is read, so an index of -1 or past the end just hides
    // the redo button.
    const bool redo = pageIndex >= 0 && pageIndex < list.size() &&
                      QuestionManager::isShowRedoBotton(list.at(pageIndex)->questionTypeId);
    // A page without redo leaves the last stored index as it was.
    if (redo) currentRedoPageIndex = pageIndex;
    button2->setVisible(redo);
    // At x = 20 the 280-wide sound button ends at 300, clear of the redo button at 340. Without
    // redo it goes back to 180.
    placeSoundButton(redo ? kLeftX : kCentredX);
}

void OralSwitchBarItem::dispose() {
    header1 = nullptr;
    button1 = button2 = button3 = button4 = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
