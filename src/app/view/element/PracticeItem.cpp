/*
 * Builds a sentence card once it reaches the stage and runs its three activities: playing the
 * original, recording, and playing the user's recording. A touch passes the shared
 * StateManager::isPracticeEnabled lock, announces itself with ITEM_CHANGE through send(), and only
 * then changes status and starts the engine. Playbacks end through the timer shared by way of
 * PracticeScreen::timeoutId(), recordings through the handlers given to _recording. Because a
 * listener may release the card during an event, the code after each send() runs only if it
 * returned true.
 */
#include "view/element/PracticeItem.h"

#include <QVariantMap>

#include "platform/display/Image.h"
#include "platform/display/TextField.h"
#include "platform/display/WeakRef.h"
#include "platform/media/AudioDecoder.h"
#include "platform/storage/Storage.h"
#include "platform/ui/ImageLoader.h"

#include "ane/Speech.h"
#include "controller/PracticeController.h"
#include "data/QuestionData.h"
#include "data/SentenceLogData.h"
#include "event/PracticeEvent.h"
#include "events/Messager.h"
#include "manager/QuestionManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "util/Util.h"
#include "util/speech/SpeechText.h"
#include "utils/StringUtil.h"
#include "view/PracticeScreen.h"
#include "view/element/PracticeItemBg.h"
#include "view/element/PracticeItemOriginalButton.h"
#include "view/element/PracticeItemRecordButton.h"
#include "view/element/PracticeItemScore.h"
#include "view/element/PracticeItemUserButton.h"

namespace app {

namespace {
const QString kEllipsis = QString(QChar(0x2026));
constexpr double kHiddenTextHeight = 100;  // room for a long reference text that replaces "…"
constexpr int kHiddenTextLength = 24;
constexpr quint32 kCountColor = 0x221E1F;

// The inner text goes in unescaped, so plain text must be escaped by the caller, as displayHtml()
// does; markup passes through intact.
QString bigBlack(const QString& inner) {
    return QStringLiteral("<span class='black'><span class='fontSizeBig'>") + inner +
           QStringLiteral("</span></span>");
}
}  // namespace

// The handlers are set before the views exist, as those are built only in onFirstAddedToStage().
// The first two therefore check _recordButton for null.
PracticeItem::PracticeItem(SentenceData::Sentence sentence) : _sentence(std::move(sentence)) {
    _recording.setTimeLimitHandler([this] {
        // When the time limit is reached the button goes back to rest, but the result is still to
        // come through onRecordFinished(). The practice lock is left as it is here.
        _recordStatus = 0;
        if (_recordButton) _recordButton->setTouchable(true);
    });
    _recording.setScoringHandler([this] {
        if (_recordButton) _recordButton->showPingfen();
    });
    _recording.setFinishedHandler([this](const SpeechResult& result) { onRecordFinished(result); });
}

PracticeItem::~PracticeItem() = default;

// The text must come first: its height sizes the background and places the button and count rows.
// The background is made after it but inserted at index 0, so that it lies beneath the text.
void PracticeItem::onFirstAddedToStage() {
    _log = SentenceLogData().getSentenceLog(_sentence.id.toInt());
    addText();
    _bg = addChildAt(new PracticeItemBg(_textHeight), 0);
    _bg->setName(QStringLiteral("practiceItem_bg"));
    addPicture();

    _score = addChild(new PracticeItemScore());
    _score->setName(QStringLiteral("practiceItem_score"));
    _score->setPosition(500, 20);
    _score->setTouchable(false);
    // The badge gets a stored score only if the log counts at least one recording; a sentence that
    // was merely listened to shows none.
    if (_log && StateManager::toInt(_log->value("record")) > 0)
        _score->show(StateManager::toInt(_log->value("score")));

    addButtons();
    addCounts();
}

QString PracticeItem::displayHtml() const {
    QString text = _sentence.display.toHtmlEscaped();
    // Replaces the two characters backslash and n, not a real line break. It has to follow the
    // escaping, or the inserted tag would itself be escaped and appear as text.
    text.replace(QStringLiteral("\\n"), QStringLiteral("<br/>"));
    return QStringLiteral("<span class='fontname'>") + bigBlack(text) + QStringLiteral("</span>");
}

void PracticeItem::addText() {
    auto text = UiManager::getTextField(displayHtml(), 75, 30, TEXT_WIDTH, 0, {}, {}, false, true, true);
    text->setName(QStringLiteral("practiceItem_text"));
    _text = addChild(std::move(text));
    _textHeight = _text->textHeight();
    const QString reference = StringUtil::trim(StringUtil::filter(_sentence.record));
    // A display text of just "…" measures one short line, yet onRecordFinished() may later put the
    // whole reference in its place. With 24 reference characters the measured height stays; with
    // 25 it becomes 100. The height is not measured again later, so the room has to be reserved
    // now.
    if (_sentence.display == kEllipsis && reference.size() > kHiddenTextLength)
        _textHeight = kHiddenTextHeight;
    // The text works as a second original-sound button. The touched view is passed along because
    // isClick() has to test the touch against that view.
    _text->addTouchListener([this](platform::TouchEvent& event) { onOriginalTouch(event, _text); });
}

void PracticeItem::addPicture() {
    // The picture is optional: without an image name or a content path the card is built without
    // one, and _picture stays null.
    if (_sentence.img.isEmpty()) return;
    const std::optional<QString> path = QuestionData::getContentPath(StateManager::unitId, _sentence.img);
    if (!path) return;
    auto* picture = addChild(new platform::ImageLoader());
    picture->setName(QStringLiteral("practiceItem_picture"));
    picture->setPosition(10, 25);
    picture->setTouchable(false);
    // Stays hidden until loading completes, so a failed load leaves nothing visible. Both handlers
    // are attached before load() so that no outcome is missed.
    picture->setVisible(false);
    picture->onComplete([](platform::ImageLoader& loader) { loader.setVisible(true); });
    picture->onError([](platform::ImageLoader& loader, const QString& message) {
        debug("PracticeItem: no picture " + loader.source() + ": " + message);
    });
    picture->load(*path);
    _picture = picture;
}

void PracticeItem::addButtons() {
    // Must match the same sum in addCounts(), which lines the counts up with this row. A text
    // height of 100 puts the buttons at y = 160, the count icons at 200 and 240, and the numbers
    // at 196 and 236.
    const double top = _textHeight + 60;
    _originalButton = addChild(new PracticeItemOriginalButton());
    _originalButton->setName(QStringLiteral("practiceItem_original"));
    _originalButton->setPosition(75, top);
    _originalButton->addTouchListener(
        [this](platform::TouchEvent& event) { onOriginalTouch(event, _originalButton); });

    _recordButton = addChild(new PracticeItemRecordButton());
    _recordButton->setName(QStringLiteral("practiceItem_record"));
    _recordButton->setPosition(200, top);
    _recordButton->addTouchListener([this](platform::TouchEvent& event) { onRecordTouch(event); });

    _userButton = addChild(new PracticeItemUserButton());
    _userButton->setName(QStringLiteral("practiceItem_user"));
    _userButton->setPosition(325, top);
    // Offered at build only if a recording of this sentence is already stored; otherwise
    // onRecordFinished() reveals it.
    _userButton->setVisible(platform::Storage::exists(recordPath()));
    _userButton->addTouchListener([this](platform::TouchEvent& event) { onUserTouch(event); });
}

void PracticeItem::addCounts() {
    const double top = _textHeight + 60;
    const auto addIcon = [this](const QString& region, double y) {
        auto icon = TextureManager::getImage(region);
        icon->setSize(30, 30);
        icon->setPosition(500, y);
        icon->setTouchable(false);
        addChild(std::move(icon));
    };
    const auto addCount = [this](int count, double y, const QString& name) {
        auto text = UiManager::getTextField(QString::number(count), 532, y, 0, 0, kCountColor,
                                            UiManager::FONT_SIZE_NORMAL);
        text->setName(name);
        text->setTouchable(false);
        return addChild(std::move(text));
    };
    // A sentence without a log row starts at 0. From here on the counters are raised in memory,
    // and this class does not write them back to the log.
    _listenCount = _log ? StateManager::toInt(_log->value("listen")) : 0;
    _recordCount = _log ? StateManager::toInt(_log->value("record")) : 0;
    addIcon(TextureManager::PLAY_ORIGINAL, top + 40);
    addIcon(TextureManager::RECORD, top + 80);
    _listenText = addCount(_listenCount, top + 36, QStringLiteral("practiceItem_listenCount"));
    _recordText = addCount(_recordCount, top + 76, QStringLiteral("practiceItem_recordCount"));
}

QString PracticeItem::recordPath() const {
    return PracticeController::getRecordPath(StateManager::curriculumId, StateManager::bookId,
                                             StateManager::unitId, StateManager::courseId,
                                             _sentence.id.toInt());
}

// The weak reference is taken before the dispatch, as a listener may destroy the card. Afterwards
// it is tested first, so isDisposed() is never called on a dead object. On false the caller must
// return without touching any member.
bool PracticeItem::send(const QString& type, std::optional<int> score) {
    QVariantMap data{{QStringLiteral("idx"), idx}, {QStringLiteral("id"), _sentence.id.toInt()}};
    if (score) data.insert(QStringLiteral("score"), *score);
    platform::WeakRef<PracticeItem> self(this);
    Messager::getInstance().dispatchEvent(PracticeEvent(type, data));
    return self && !isDisposed();
}

void PracticeItem::onOriginalTouch(platform::TouchEvent& event, const platform::DisplayObject* view) {
    if (!UiManager::isClick(view, event) || !StateManager::isPracticeEnabled) return;
    if (_originalStatus == 0) {
        // The status is raised only after the event: a listener that answers with stopOtherSound()
        // on this card resets it to 0, which would undo a value set earlier.
        if (!send(PracticeEvent::ITEM_CHANGE)) return;
        _originalStatus = 1;
        playOriginalSound();
        return;
    }
    // A second touch while the sound plays stops it. No completion follows, so the listen count
    // does not rise.
    _originalStatus = 0;
    stopOriginalSound();
    StateManager::isPracticeEnabled = true;
}

void PracticeItem::onRecordTouch(platform::TouchEvent& event) {
    if (!UiManager::isClick(_recordButton, event) || !StateManager::isPracticeEnabled) return;
    if (_recordStatus != 0) return;
    // The lock is taken before the event goes out, so listeners already find practice disabled.
    // Neither the time-limit handler nor onRecordFinished() sets it back.
    StateManager::isPracticeEnabled = false;
    if (!send(PracticeEvent::ITEM_CHANGE)) return;
    _recordStatus = 1;
    _recordButton->setTouchable(false);
    startRecord();
}

void PracticeItem::onUserTouch(platform::TouchEvent& event) {
    if (!UiManager::isClick(_userButton, event) || !StateManager::isPracticeEnabled) return;
    if (_userStatus == 0) {
        if (!send(PracticeEvent::ITEM_CHANGE)) return;
        _userStatus = 1;
        playUserSound();
        StateManager::isPracticeEnabled = true;
        return;
    }
    _userStatus = 0;
    _userButton->showPlayGreen();
    _userButton->showProAnimation(false, false);
    // The timer is stopped as well as the audio; otherwise onUserSoundComplete() would still run
    // later and reset a playback started in the meantime.
    PracticeScreen::timeoutId().stop();
    Speech::StopPlayAudio();
    StateManager::isPracticeEnabled = true;
}

bool PracticeItem::playOriginalSound() {
    QuestionManager::currentSoundPosition = 0;
    _originalButton->showPause();
    _originalButton->showProAnimation(true, false);
    setIsFocused(true);
    // A missing path and an unreadable length both end up as a negative length, so one branch
    // handles both. Past that branch the path is certain to hold a value.
    const std::optional<QString> path = QuestionData::getContentPath(StateManager::unitId, _sentence.mp3);
    // The engine does not report the end of a playback: the sound's own length times it.
    const std::int64_t length = path ? platform::AudioDecoder::mp3LengthMs(*path) : -1;
    if (length < 0) {
        // Without a length no completion would come and the card would hold its pause face for good.
        debug("PracticeItem: cannot play the sound of sentence " + _sentence.id + "; it ends at once");
        _originalStatus = 0;
        stopOriginalSound();
        // stopOriginalSound() leaves the blue face, which marks a stop by the user; a sound that
        // never started gets the ordinary play face instead.
        _originalButton->showPlay();
        StateManager::isPracticeEnabled = true;
        return false;
    }
    Speech::PlayAudio(*path);
    _soundLength = length;
    _originalButton->progress(static_cast<double>(length));
    // The shared timer can outlive this card, so its callback holds a weak reference and does
    // nothing once the card is gone.
    platform::WeakRef<PracticeItem> self(this);
    PracticeScreen::timeoutId().start(length, [self] {
        if (PracticeItem* card = self.get()) card->onOriginalSoundComplete();
    });
    return true;
}

void PracticeItem::onOriginalSoundComplete() {
    // Only a playback that ran its full length counts as a listen. Count, status and face are
    // settled before the event, because the card may no longer exist after it.
    _listenText->setText(QString::number(++_listenCount));
    _originalStatus = 0;
    _originalButton->showPlay();
    if (!send(PracticeEvent::ORIGINAL_SOUND_COMPLETE)) return;
    StateManager::isPracticeEnabled = true;
}

void PracticeItem::stopOriginalSound() {
    PracticeScreen::timeoutId().stop();
    Speech::StopPlayAudio();
    _originalButton->showProAnimation(false, false);
    _originalButton->showPlayGreen();
}

void PracticeItem::startRecord() {
    QuestionManager::currentSoundPosition = 0;
    // Restores the plain text, clearing the colours that an earlier result left on the words.
    _text->setText(displayHtml());
    // The limit is worked out from the reference text and RECORD_BASE_MS, and the same value
    // drives the recorder and the ring, so both run for the same time.
    const std::int64_t limit = SpeechRecording::timeLimit(RECORD_BASE_MS, _sentence.record);
    _recording.start(_sentence.record, limit);
    _recordButton->showPause();
    _recordButton->showProgress(static_cast<double>(limit));
}

// Also runs for a recording that was not scored: it still counts, shows 0 on the badge and is sent
// with score 0, while the text stays plain. A scored one colours the reference sentence, not the
// display text, so a card that showed "…" now reveals its words.
void PracticeItem::onRecordFinished(const SpeechResult& result) {
    _recordText->setText(QString::number(++_recordCount));
    _recordButton->showFinish();
    _userButton->setVisible(true);
    const bool scored = result.status == SpeechResult::Status::Done;
    const int score = scored ? result.score : 0;
    _score->show(score);
    if (scored) _text->setText(bigBlack(SpeechText::colorSentence(_sentence.record, result)));
    if (!send(PracticeEvent::RECORD_COMPLETE, score)) return;
    // The button accepts touches again only after the listeners have handled the result.
    _recordButton->setTouchable(true);
    _recordStatus = 0;
}

void PracticeItem::playUserSound() {
    QuestionManager::currentSoundPosition = 0;
    _userButton->showPause();
    _userButton->showProAnimation(true, false);
    setIsFocused(true);
    const QString path = recordPath();
    const std::optional<QByteArray> bytes = platform::Storage::readAll(path);
    if (!bytes) {
        debug("PracticeItem: cannot read the recording " + path + "; it ends at once");
        // Takes the normal ending, which resets the status that onUserTouch() had just set to 1.
        onUserSoundComplete();
        return;
    }
    // 16 kHz, 16-bit mono: 32 bytes a millisecond, the header counted in.
    const std::int64_t length = bytes->size() / 32;
    _userButton->progress(static_cast<double>(length));
    Speech::PlayAudio(path);
    platform::WeakRef<PracticeItem> self(this);
    PracticeScreen::timeoutId().start(length, [self] {
        if (PracticeItem* card = self.get()) card->onUserSoundComplete();
    });
}

// Unlike the original sound, this ending raises no count and sends no event.
void PracticeItem::onUserSoundComplete() {
    _userStatus = 0;
    _userButton->showPlay();
    _userButton->showProAnimation(false, false);
    StateManager::isPracticeEnabled = true;
}

// The engine calls and the timer are shared by all cards, so this also ends a playback that
// another card began. Call it before starting a new sound, not after. The null checks allow a call
// before the card is built.
void PracticeItem::stopOtherSound() {
    _originalStatus = _recordStatus = _userStatus = 0;
    for (platform::DisplayObject* button : {static_cast<platform::DisplayObject*>(_originalButton),
                                            static_cast<platform::DisplayObject*>(_recordButton),
                                            static_cast<platform::DisplayObject*>(_userButton)})
        if (button) button->setTouchable(true);
    if (_originalButton) {
        _originalButton->showPlay();
        _originalButton->showProAnimation(false, false);
    }
    if (_userButton) {
        _userButton->showPlay();
        _userButton->showProAnimation(false, false);
    }
    Speech::EndRecord();
    if (_recordButton) _recordButton->showFinish();
    PracticeScreen::timeoutId().stop();
    Speech::StopPlayAudio();
}

void PracticeItem::setIsFocused(bool focused) {
    // A focus set before the background exists is dropped, not remembered.
    if (_bg) _bg->setIsFocused(focused);
}

void PracticeItem::dispose() {
    // A recording still waiting for its result ends with its card.
    if (_recording.isWaiting()) Speech::EndRecord();
    _recording.stop();
    for (platform::DisplayObject* view : {static_cast<platform::DisplayObject*>(_text),
                                          static_cast<platform::DisplayObject*>(_originalButton),
                                          static_cast<platform::DisplayObject*>(_recordButton),
                                          static_cast<platform::DisplayObject*>(_userButton)})
        if (view) view->removeTouchListeners();
    // These pointers do not own the views, which belong to the display list. They are cleared
    // before removeChildren() so that none is left pointing at a removed child. The recording is
    // stopped earlier because onRecordFinished() uses them unchecked.
    _bg = nullptr;
    _text = nullptr;
    _picture = nullptr;
    _score = nullptr;
    _originalButton = nullptr;
    _recordButton = nullptr;
    _userButton = nullptr;
    _listenText = _recordText = nullptr;
    removeChildren();
    Sprite::dispose();
}

}  // namespace app
