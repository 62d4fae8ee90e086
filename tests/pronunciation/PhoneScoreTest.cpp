#include <cmath>

#include <gtest/gtest.h>

#include "platform/native/speech/desktop/PronunciationScorer.h"

using platform::PronunciationScorer;

namespace {

// Without the loop's senone scores only goodness is measured; a class that weighs goodness little
// or not at all must still be scored by it, not as nothing.
TEST(PhoneScore, APhoneWithOnlyItsGoodnessMeasuredIsScoredByIt) {
    struct Case {
        const char* phone;  // one of each class
        double right;       // a goodness its class takes as right
        double wrong;       // and as wrong
    };
    const Case cases[] = {{"AA", -5, -90}, {"T", -5, -90}, {"S", -5, -120}, {"N", -5, -110}, {"L", -5, -150}};
    for (const Case& c : cases) {
        for (const auto& [goodness, expected] : {std::pair{c.right, 1.0}, std::pair{c.wrong, 0.0}}) {
            const PronunciationScorer::Phone phone{.name = c.phone, .frames = 8, .goodness = goodness};
            const double score = PronunciationScorer::phoneScore(phone);
            EXPECT_DOUBLE_EQ(score, expected) << c.phone << " at " << goodness;
            EXPECT_DOUBLE_EQ(PronunciationScorer::wordGoodness({phone, phone}), expected) << c.phone;
        }
    }
}

}  // namespace
