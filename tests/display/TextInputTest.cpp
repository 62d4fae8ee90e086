#include <QLineEdit>

#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/ui/TextInput.h"

#include "Printers.h"

using namespace platform;

TEST(TextInput, KeepsTheTypedTextWithinItsLimitsAndMasksPasswords) {
    TextInput input(460, 68);
    input.setMaxLength(15);
    input.setPassword(true);
    input.setPrompt("旧密码");
    input.setText("abcdefghijklmnopqrstuvwxyz");
    EXPECT_EQ(input.text(), "abcdefghijklmno");
    EXPECT_TRUE(input.isPassword());
    EXPECT_EQ(input.lineEdit()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(input.prompt(), "旧密码");
    EXPECT_EQ(input.lineEdit()->palette().color(QPalette::PlaceholderText), QColor(0xCC, 0xCC, 0xCC));
    EXPECT_EQ(input.bounds(), QRectF(0, 0, 460, 68));
}

TEST(TextInput, FocusLeavesWhenATouchBeginsElsewhereOrTheInputGoes) {
    Stage stage(640, 960);
    auto* input = stage.addChild(std::make_unique<TextInput>(460, 68));
    stage.addChild(std::make_unique<Quad>(100, 100))->setY(500);
    std::vector<QString> notices;
    input->onFocusIn([&](TextInput&) { notices.push_back("in"); });
    input->onFocusOut([&](TextInput& i) { notices.push_back("out " + i.text()); });

    input->setFocus();
    input->setText("apple");
    stage.injectTouch(TouchPhase::Began, {10, 10});  // on the input itself: focus stays
    stage.injectTouch(TouchPhase::Ended, {10, 10});
    EXPECT_TRUE(input->hasFocus());
    stage.injectTouch(TouchPhase::Began, {50, 550});
    EXPECT_FALSE(input->hasFocus());
    input->clearFocus();  // already out: no second notice

    input->setFocus();
    stage.removeChild(input);
    EXPECT_EQ(notices, (std::vector<QString>{"in", "out apple", "in", "out apple"}));
}
