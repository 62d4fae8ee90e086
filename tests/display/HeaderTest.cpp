#include <gtest/gtest.h>

#include "platform/display/Quad.h"
#include "platform/ui/Header.h"

using namespace platform;

TEST(Header, ItemsSitAtTheSidesCentredAndTheTitleInTheMiddle) {
    Header header;
    header.setBackground(std::make_unique<Quad>(10, 10, 0x2A9EC3));
    std::vector<std::unique_ptr<DisplayObject>> left, right;
    left.push_back(std::make_unique<Quad>(40, 40));
    left.push_back(std::make_unique<Quad>(50, 30));
    right.push_back(std::make_unique<Quad>(60, 50));
    header.setLeftItems(std::move(left));
    header.setRightItems(std::move(right));
    TextFormat format;
    format.size = 36;
    header.setTitleFormat(format);
    header.setTitle("练习");

    EXPECT_EQ(header.bounds(), QRectF(0, 0, 640, 90));
    EXPECT_EQ(header.background()->bounds(), QRectF(0, 0, 640, 90));
    EXPECT_EQ(header.leftItems()[0]->bounds(), QRectF(20, 25, 40, 40));
    EXPECT_EQ(header.leftItems()[1]->bounds(), QRectF(80, 30, 50, 30));
    EXPECT_EQ(header.rightItems()[0]->bounds(), QRectF(540, 20, 60, 50));
    ASSERT_TRUE(header.titleField()->visible());
    EXPECT_NEAR(header.titleField()->y() + header.titleField()->height() / 2, 45, 0.5);

    header.setTitle("");
    EXPECT_FALSE(header.titleField()->visible());
}

// A title too long for the room between the items is cut short with an ellipsis, still centred.
TEST(Header, ALongTitleIsShortenedToTheRoomBetweenTheItems) {
    Header header;
    std::vector<std::unique_ptr<DisplayObject>> left;
    left.push_back(std::make_unique<Quad>(100, 40));
    header.setLeftItems(std::move(left));
    TextFormat format;
    format.size = 36;
    header.setTitleFormat(format);
    const QString title = "Unit 12 What would you like to eat for your birthday dinner tonight";
    header.setTitle(title);

    const TextField& field = *header.titleField();
    const double left_end = header.leftItems()[0]->x() + header.leftItems()[0]->width();
    EXPECT_TRUE(field.text().endsWith(QChar(0x2026))) << field.text().toStdString();
    EXPECT_TRUE(title.startsWith(field.text().chopped(1)));
    EXPECT_LE(field.textWidth(), 640 - 2 * left_end);
    EXPECT_GT(field.textWidth(), 640 - 2 * left_end - 60);  // cut no shorter than it must be
    EXPECT_EQ(header.title(), title);

    header.setTitle("Unit 1");
    EXPECT_EQ(field.text(), "Unit 1");
}
