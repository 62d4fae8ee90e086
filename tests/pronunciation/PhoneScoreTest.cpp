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

// A phone that fits so much worse than the free loop that another sound was said scores 0, even where
// none of its rivals fits better ("car" for "chair": K in place of CH, which SH and JH fit no better).
TEST(PhoneScore, APhoneFarWorseThanAnyRightOneScoresNothingWhateverItsRivals) {
    PronunciationScorer::Phone phone{
        .name = "CH", .frames = 8, .goodness = -5, .rivalry = 0, .classMargin = 0, .competition = 100};
    EXPECT_DOUBLE_EQ(PronunciationScorer::phoneScore(phone), 1.0);
    phone.goodness = -200;
    EXPECT_DOUBLE_EQ(PronunciationScorer::phoneScore(phone), 0.0);
}

// The consonants a learner says as others (L as R, S for TH) weigh more in their word than a stop.
TEST(PhoneScore, AWrongLiquidOrFricativeCostsItsWordMoreThanAWrongStop) {
    const auto phone = [](const char* name, bool right) {
        return PronunciationScorer::Phone{.name = name, .frames = 8, .goodness = right ? -5.0 : -200.0};
    };
    const double right =
        PronunciationScorer::wordGoodness({phone("L", true), phone("AY", true), phone("K", true)});
    const double wrongStop =
        PronunciationScorer::wordGoodness({phone("L", true), phone("AY", true), phone("K", false)});
    for (const char* consonant : {"L", "R", "S", "TH"}) {
        const double wrong =
            PronunciationScorer::wordGoodness({phone(consonant, false), phone("AY", true), phone("K", true)});
        EXPECT_LT(wrong, wrongStop) << consonant;
    }
    EXPECT_DOUBLE_EQ(right, 1.0);
    EXPECT_LT(wrongStop, right);
}

}  // namespace
