#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/storage/Storage.h"

#include "manager/UiManager.h"

using namespace app;

// Counts the popups shown, by the line each one leaves in the log.
class AudioTipTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::Storage::setRoot(dir.path());
        UiManager::questionIdxId = -1;
        UiManager::showMicroPhoneErrorCount = 0;
        UiManager::allowShowMicroPhoneTip = true;
        platform::setLogSink([this](const QString& line) {
            if (line.startsWith("popup:")) popups << line;
        });
    }
    void TearDown() override { platform::setLogSink(nullptr); }
    void recording(int bytes) {
        platform::Storage::writeAll(platform::Storage::documentsPath("Vocatrix/temp/__tmp.wav"),
                                    QByteArray(bytes, 'x'));
    }
    QTemporaryDir dir;
    QStringList popups;
};

TEST_F(AudioTipTest, ThreeLowScoresInARowOnOneQuestionShowTheTipsOnce) {
    recording(8000);
    const struct {
        int score, question;
        int count;
        int shown;
    } steps[] = {
        {30, 4, 1, 0}, {59, 4, 2, 0}, {10, 4, 0, 1},  // the third shows the tips
        {20, 4, 1, 1},                                // a fourth counts 1 again
        {60, 4, 0, 1},                                // exactly 60 resets
        {10, 4, 1, 1}, {10, 5, 1, 1},                 // another question starts over
    };
    for (const auto& s : steps) {
        UiManager::getAudioTip({}, s.score, 0, s.question);
        EXPECT_EQ(UiManager::showMicroPhoneErrorCount, s.count) << s.score << "@" << s.question;
        EXPECT_EQ(popups.size(), s.shown) << s.score << "@" << s.question;
    }
}

TEST_F(AudioTipTest, AnEmptyRecordingShowsTheMicrophoneHelpOnlyWhenAllowed) {
    recording(44);
    UiManager::showMicroPhoneErrorCount = 2;
    UiManager::getAudioTip({}, 0, 1, 0);
    EXPECT_EQ(popups.size(), 1);
    EXPECT_EQ(UiManager::showMicroPhoneErrorCount, 0);

    platform::Storage::removeFile(platform::Storage::documentsPath("Vocatrix/temp/__tmp.wav"));
    UiManager::allowShowMicroPhoneTip = false;
    UiManager::getAudioTip({}, 0, 1, 0);
    EXPECT_EQ(popups.size(), 1);
    EXPECT_TRUE(UiManager::allowShowMicroPhoneTip);
}
