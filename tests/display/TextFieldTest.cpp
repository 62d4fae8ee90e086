#include <QFontMetricsF>

#include <gtest/gtest.h>

#include "platform/display/Stage.h"
#include "platform/display/TextField.h"

#include "Printers.h"

using namespace platform;

namespace {

std::shared_ptr<StyleSheet> sheet() {
    auto s = std::make_shared<StyleSheet>();
    TextStyle red, big, bold, centre;
    red.color = 0xFD576E;
    big.size = 36;
    bold.bold = true;
    centre.align = TextAlign::Center;
    s->setStyle(".red", red);
    s->setStyle(".fontSizeBig", big);
    s->setStyle("bold", bold);
    s->setStyle(".alignCenter", centre);
    return s;
}

int countColor(const QImage& image, QRgb color) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) n += image.pixel(x, y) == color;
    return n;
}

// Horizontal extent of the pixels that are not white.
std::pair<int, int> inkSpan(const QImage& image) {
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return {left, right};
}

}  // namespace

TEST(TextField, MeasuredHeightGrowsAsTheTextWrapsAtItsWidth) {
    const QString text = "The pupils read the sentence aloud. 同学们大声朗读句子，然后录音。";
    TextField wide(2000, 0, text);
    TextField narrow(200, 0, text);
    TextField chinese(100, 0, "同学们大声朗读句子然后录音");  // no spaces: wraps between characters
    TextFormat format;
    format.size = 24;
    for (TextField* f : {&wide, &narrow, &chinese}) f->setFormat(format);
    EXPECT_GT(wide.textHeight(), 0);
    EXPECT_GT(narrow.textHeight(), 2 * wide.textHeight());
    EXPECT_GT(chinese.textHeight(), 2 * wide.textHeight());
    EXPECT_EQ(narrow.height(), narrow.textHeight());
    EXPECT_EQ(narrow.width(), 200);

    narrow.setHeight(40);  // a set height wins over the measured one
    EXPECT_EQ(narrow.height(), 40);
    TextField natural(0, 0, "abc");
    EXPECT_GT(natural.width(), 0);
    EXPECT_EQ(natural.width(), natural.textWidth());
}

TEST(TextField, NestedHtmlSpansTakeTheirClassesFromTheStyleSheet) {
    Stage stage(300, 100);
    stage.setColor(0xFFFFFF);
    auto* field = stage.addChild(std::make_unique<TextField>(300));
    field->setStyleSheet(sheet());
    field->setHtml(true);
    field->setText(
        "<span class='fontSizeBig'><span class='red'><span class='bold'>田田</span></span></span>");
    EXPECT_GT(field->textHeight(), 36);
    EXPECT_GT(countColor(stage.render(), qRgb(0xFD, 0x57, 0x6E)), 20);

    field->setText("<span class=\"fontSizeBig\">田田</span>");  // the size, in the default black
    QImage plain = stage.render();
    EXPECT_EQ(countColor(plain, qRgb(0xFD, 0x57, 0x6E)), 0);
    EXPECT_GT(countColor(plain, qRgb(0, 0, 0)), 20);
}

TEST(TextField, AlignmentClassCentresItsParagraph) {
    Stage stage(300, 60);
    stage.setColor(0xFFFFFF);
    auto* field = stage.addChild(std::make_unique<TextField>(300));
    field->setStyleSheet(sheet());
    field->setHtml(true);
    field->setText("<span class='alignCenter'><span class='fontSizeBig'>88</span></span>");
    auto [left, right] = inkSpan(stage.render());
    ASSERT_LT(left, right);
    EXPECT_NEAR((left + right) / 2.0, 150, 4);
}

TEST(TextField, EntitiesAndLineBreaksAreRead) {
    TextField one(0, 0, "a&lt;b&amp;c");
    one.setHtml(true);
    TextField two(0, 0, "a&lt;b<br/>&amp;c");
    two.setHtml(true);
    EXPECT_GT(two.textHeight(), 1.5 * one.textHeight());
}

TEST(TextField, DefaultFontDrawsChinese) {
    QFont font(TextField::defaultFontFamily());
    QFontMetricsF metrics(font);
    for (char32_t c : U"中文练习更多") EXPECT_TRUE(metrics.inFontUcs4(c) || c == 0);
}
