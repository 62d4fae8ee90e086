#include "TypesFixture.h"

namespace {
struct Shot {
    const char* name;
    int test;
    int page;
};
const Shot kShots[] = {
    {"Type1005Text", 910, 0}, {"Type1005Picture", 910, 3}, {"Type1005PictureOptions", 910, 2},
    {"Type1003", 911, 0},     {"Type1006", 912, 0},        {"Type1006Picture", 912, 2},
    {"Type1007", 913, 1},     {"Type1008", 914, 2},        {"Type1002Picture", 916, 0},
    {"Type1002Text", 917, 0},
};
}  // namespace

class PageShotTest : public TypesTest, public ::testing::WithParamInterface<Shot> {};

TEST_P(PageShotTest, ShowsThePage) {
    auto& screen = open(GetParam().test);
    ASSERT_TRUE(screen.isShowingPages());
    showPage(GetParam().page);
    ASSERT_EQ(screen.currentPage(), GetParam().page);
    const QString path = harness->saveScreenshot(QStringLiteral("types_a_") + GetParam().name);
    EXPECT_FALSE(QImage(path).isNull());
}

INSTANTIATE_TEST_SUITE_P(Pages, PageShotTest, ::testing::ValuesIn(kShots),
                         [](const auto& info) { return std::string(info.param.name); });
