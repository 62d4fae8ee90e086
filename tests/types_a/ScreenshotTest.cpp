#include "TypesFixture.h"

using app::QuestionManager;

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

namespace {
struct ReviewShot {
    const char* name;
    int test;
    int questionId;
    const char* saved;
};
const ReviewShot kReviewShots[] = {
    {"Type1005", 910, 9101, "C"},
    {"Type1003", 911, 9201, "A|B"},
    {"Type1006", 912, 9302, "A"},
    {"Type1007", 913, 9402, "C|A,Q,Z,B,C,D,E,F,G,H,I,J"},
    {"Type1008", 914, 9501, "C"},
    {"Type1002Picture", 916, 9601, "cat"},
    {"Type1002Text", 917, 9701, "a pencil case that is red and blue and long enough to wrap"},
};
}  // namespace

class ReviewShotTest : public TypesTest, public ::testing::WithParamInterface<ReviewShot> {};

TEST_P(ReviewShotTest, ShowsTheScoredPage) {
    auto& screen =
        openWith(GetParam().test, {{GetParam().questionId, QString::fromLatin1(GetParam().saved)}}, true);
    int page = 0;
    while (page < screen.questionCount() &&
           QuestionManager::list.at(page)->questionId != GetParam().questionId)
        ++page;
    tapObject(tile(page));
    harness->advance(400);
    ASSERT_EQ(screen.currentPage(), page);
    const QString path = harness->saveScreenshot(QStringLiteral("types_a_review_") + GetParam().name);
    EXPECT_FALSE(QImage(path).isNull());
}

INSTANTIATE_TEST_SUITE_P(Pages, ReviewShotTest, ::testing::ValuesIn(kReviewShots),
                         [](const auto& info) { return std::string(info.param.name); });
