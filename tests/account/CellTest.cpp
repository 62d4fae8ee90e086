// The picker cell's looks.
#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include "display/Printers.h"
#include "support/AppHarness.h"
#include "view/school/SquareButtonItem.h"

using app::SquareButtonItem;

namespace {

// The colours of the filled areas shown, bottom to top.
QList<quint32> shownFills(const SquareButtonItem& cell) {
    QList<quint32> fills;
    for (int i = 0; i < cell.numChildren(); ++i)
        if (auto* quad = dynamic_cast<platform::Quad*>(cell.childAt(i)); quad && quad->visible())
            fills << quad->color();
    return fills;
}

TEST(PickerCell, DrawsItsLookWhenFirstShownAndSwitchesLooks) {
    testing_support::AppHarness app;
    auto* cell = app.stage().addChild(new SquareButtonItem(320, 80, 2, QStringLiteral("江苏省"), 30));
    EXPECT_EQ(cell->buttonStatus, 2);
    EXPECT_EQ(shownFills(*cell), QList<quint32>{0xFFFFFF});
    EXPECT_EQ(cell->optionTxt->text(), QStringLiteral("江苏省"));
    EXPECT_EQ(cell->optionTxt->format().size, 30);
    EXPECT_EQ(cell->getBounds(cell).size(), QSizeF(320, 80));

    const struct {
        int look;
        QList<quint32> fills;
        int status;
        platform::TextAlign align;
    } looks[] = {
        {1, {0xF7F7F8}, 1, platform::TextAlign::Center},
        {11, {0xF7F7F8, 0xFFFFFF}, 11, platform::TextAlign::Left},
        {7, {}, 11, platform::TextAlign::Left},  // an unknown look hides every area and keeps the status
        {2, {0xFFFFFF}, 2, platform::TextAlign::Center},
    };
    for (const auto& l : looks) {
        cell->showOptionButton(l.look);
        EXPECT_EQ(shownFills(*cell), l.fills) << l.look;
        EXPECT_EQ(cell->buttonStatus, l.status) << l.look;
        EXPECT_EQ(cell->optionTxt->format().align, l.align) << l.look;
    }
}

TEST(PickerCell, TheWhiteCoverOfTheTableLookLeavesTwoGreyUnitsTopAndBottom) {
    testing_support::AppHarness app;
    auto* cell = app.stage().addChild(new SquareButtonItem(440, 80, 11, QStringLiteral("学校"), 30));
    platform::Quad* cover = nullptr;
    for (int i = 0; i < cell->numChildren(); ++i)
        if (auto* quad = dynamic_cast<platform::Quad*>(cell->childAt(i));
            quad && quad->visible() && quad->color() == 0xFFFFFF)
            cover = quad;
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->bounds(), QRectF(0, 2, 440, 76));
}

}  // namespace

namespace {

// A school's name and its location keep the lists' 20-unit margin from the screen's edges.
TEST(PickerCell, TheTableLookKeepsItsTextTwentyUnitsFromTheEdges) {
    testing_support::AppHarness app;
    auto* cell = app.stage().addChild(new SquareButtonItem(440, 80, 11, QStringLiteral("学校"), 30));
    app.advance(16);
    ASSERT_NE(cell->optionTxt, nullptr);
    EXPECT_DOUBLE_EQ(cell->optionTxt->x(), 20);
    EXPECT_DOUBLE_EQ(cell->optionTxt->width(), 400);
}

}  // namespace
