#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "platform/display/Sprite.h"

#include "data/SentenceData.h"
#include "manager/StatementResult.h"
#include "util/speech/SpeechRecording.h"

namespace platform {
class Image;
class ImageLoader;
class TextField;
class TouchEvent;
}  // namespace platform

namespace app {

class PracticeItemBg;
class PracticeItemOriginalButton;
class PracticeItemRecordButton;
class PracticeItemScore;
class PracticeItemUserButton;
struct SpeechResult;

// The sentence card of the practice screen: the sentence's picture and text, its score badge, its
// listen and record counts, and the buttons to hear it, read it into the engine and hear oneself.
// It reports on the bus: "itemChange", "originalSoundComplete" and "recordComplete".
class PracticeItem final : public platform::Sprite {
public:
    static constexpr std::int64_t RECORD_BASE_MS = 5000;
    static constexpr double TEXT_WIDTH = 415;

    explicit PracticeItem(SentenceData::Sentence sentence);
    ~PracticeItem() override;

    // The card's place in the course, from 0; set by the screen right after it makes the card.
    int idx = -1;

    const SentenceData::Sentence& sentence() const { return _sentence; }
    // The text area's layout height, fixed at build.
    double textHeight() const { return _textHeight; }

    // Plays the original sound; a play started here leaves the card's original-sound status alone.
    // A sound that cannot be played ends at once, with the lock freed: false.
    bool playOriginalSound();
    // A recording of this card still waits for its final result.
    bool isRecordingWaiting() const { return _recording.isWaiting(); }
    void stopOriginalSound();
    // Back to rest: every status 0, faces and rings reset, the engine's recording and playback ended.
    // A recording's poll goes on.
    void stopOtherSound();
    void setIsFocused(bool focused);
    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void addText();
    void addPicture();
    void addButtons();
    void addCounts();

    void onOriginalTouch(platform::TouchEvent& event, const platform::DisplayObject* view);
    void onRecordTouch(platform::TouchEvent& event);
    void onUserTouch(platform::TouchEvent& event);
    void startRecord();
    void playUserSound();
    void onOriginalSoundComplete();
    void onUserSoundComplete();
    void onRecordFinished(const SpeechResult& result);
    // Sends a card event; false when the card was released while the screen handled it.
    bool send(const QString& type, std::optional<int> score = {});

    QString displayHtml() const;
    QString recordPath() const;

    SentenceData::Sentence _sentence;
    std::optional<Row> _log;
    double _textHeight = 0;
    int _originalStatus = 0;
    int _recordStatus = 0;
    int _userStatus = 0;
    int _listenCount = 0;
    int _recordCount = 0;
    std::int64_t _soundLength = 0;

    PracticeItemBg* _bg = nullptr;
    platform::TextField* _text = nullptr;
    platform::ImageLoader* _picture = nullptr;
    PracticeItemScore* _score = nullptr;
    PracticeItemOriginalButton* _originalButton = nullptr;
    PracticeItemRecordButton* _recordButton = nullptr;
    PracticeItemUserButton* _userButton = nullptr;
    platform::TextField* _listenText = nullptr;
    platform::TextField* _recordText = nullptr;

    SpeechRecording _recording;
};

}  // namespace app
