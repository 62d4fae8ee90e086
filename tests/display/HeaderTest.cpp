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
