/*
 * Checks the small text, list and time helpers, the text ones by tables of input and expected
 * output. The time test replaces the process-wide clock and takes its own out again at the end.
 */
#include <QStringList>

#include <gtest/gtest.h>

#include "platform/time/ManualClock.h"

#include "util/Util.h"
#include "utils/ArrayUtil.h"
#include "utils/StringUtil.h"

using namespace app;

struct TextCase {
    const char* input;
    const char* expected;
};

TEST(StringUtilTest, FilterPreparesSentencesForTheEngine) {
    // Apostrophes, hyphens, the ellipsis and full-width marks stay. A final newline leaves a
    // blank, though outer spaces are cut.
    const TextCase cases[] = {
        {".,?!;:\"()  . ", ""},
        {"I  a  dog", "I a dog"},
        {"Hello, world.\n", "Hello world "},
        {"It's well-known…", "It's well-known…"},
        {"  (Yes)  ", "Yes"},
        {"你好！ ok", "你好！ ok"},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::filter(c.input), QString(c.expected)) << c.input;
}

TEST(StringUtilTest, TrimStripsTheCharacterThenDeletesControlBlanks) {
    // The order shows in the first row: the leading tab stops the stripping, so the two spaces
    // behind it survive when the tab is deleted.
    const TextCase cases[] = {
        {"\t  word  ", "  word"},
        {"  a\tb\r\nc  ", "abc"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(StringUtil::trim(c.input), QString(c.expected)) << c.input;
    EXPECT_EQ(StringUtil::trim("xxaxx", "xy"), "a");
}

TEST(ArrayUtilTest, DeleteElementRemovesEveryEqualElementInPlace) {
    // Neighbouring and final matches catch a loop that skips an element after each removal.
    QStringList list{"a", "", "", "b", ""};
    QStringList& same = ArrayUtil::deleteElement(QString(""), list);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (QStringList{"a", "b"}));
    QStringList copy = ArrayUtil::clone(list);
    copy << "c";
    EXPECT_EQ(list.size(), 2);
}

TEST(TimestampTest, CutsMillisecondsAndStaysRightPast2038) {
    auto clock = std::make_unique<platform::ManualClock>(1'700'000'001'900);
    // Taken before the move empties the unique_ptr.
    auto* manual = clock.get();
    platform::Clock::install(std::move(clock));
    EXPECT_EQ(getTimestamp(), 1'700'000'001);
    // In seconds this is beyond 2147483647, the largest signed 32-bit value.
    manual->setWallTimeMs(4'102'444'800'000);  // 2100-01-01
    EXPECT_EQ(getTimestamp(), 4'102'444'800);
    platform::Clock::install(nullptr);
}
