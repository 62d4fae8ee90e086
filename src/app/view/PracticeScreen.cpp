#include "view/PracticeScreen.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/display/Quad.h"
#include "platform/display/Scale9Image.h"
#include "platform/ui/Header.h"
#include "platform/ui/ScrollContainer.h"

#include "ane/Speech.h"
#include "controller/PracticeController.h"
#include "core/Vistor.h"
#include "data/SentenceData.h"
#include "event/PracticeEvent.h"
#include "manager/ScreenManager.h"
#include "manager/StateManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "utils/ArrayUtil.h"
#include "view/element/PracticeFoot.h"
#include "view/element/PracticeHeader.h"
#include "view/element/PracticeItem.h"
#include "view/element/PracticeItemBg.h"

namespace app {

namespace {
const QRectF kSliceCentre(5, 5, 40, 40);
constexpr double kRightInset = 10;
constexpr double kGap = 20;

double listHeight() {
    return UiManager::HEIGHT - UiManager::HEAD_HEIGHT - UiManager::SUB_HEADER_HEIGHT -
           UiManager::MENU_HEIGHT + UiManager::offetHeight;
}

// Every sentence has a scored reading: the pass is complete.
bool isComplete(const QList<int>& records) {
    return !records.isEmpty() && !records.contains(0);
}

// The saved counters of this course when there are any for its sentences, else zeros. Counters of
// a complete pass have been folded already and start no pass in progress.
QList<int> savedOrZeros(const std::optional<QList<int>>& saved, const std::optional<QList<int>>& records,
                        qsizetype count) {
    if (saved && saved->size() == count && records && !isComplete(*records)) return *saved;
    return QList<int>(count, 0);
}
}  // namespace

PracticeScreen::PracticeScreen() = default;
PracticeScreen::~PracticeScreen() = default;

platform::Timer& PracticeScreen::timeoutId() {
    // Never destroyed, so no exit-time destructor reaches a clock that is gone.
    static auto* timer = new platform::Timer();
    return *timer;
}

void PracticeScreen::onFirstAddedToStage() {
    if (Vistor::screenPathManager)
        Vistor::screenPathManager->creatScreenQueue(ScreenManager::PRACTICE_SCREEN);
    _controller = std::make_unique<PracticeController>();
    _controller->updateScreenState(StateManager::currentScreen.value_or(QString()),
                                   ScreenManager::PRACTICE_SCREEN);
    _controller->initScoreState(StateManager::courseId);

    setScale(UiManager::scale);
    addChild(PracticeHeader::ground(UiManager::WIDTH, UiManager::HEIGHT + UiManager::offetHeight));
    addHeader();
    addList();
    addCards();

    auto foot = std::make_unique<PracticeFoot>();
    foot->setName(QStringLiteral("practiceFoot"));
    foot->setY(UiManager::CONTAINER_Y + listHeight());
    _foot = addChild(std::move(foot));

    _bus.listen(PracticeEvent::ITEM_CHANGE, [this](const BusEvent& event) { onItemChange(event); });
    _bus.listen(PracticeEvent::ORIGINAL_SOUND_COMPLETE,
                [this](const BusEvent& event) { onOriginalSoundComplete(event); });
    _bus.listen(PracticeEvent::RECORD_COMPLETE, [this](const BusEvent& event) { onRecordComplete(event); });
    _bus.listen(PracticeEvent::PLAY_ALL, [this](const BusEvent&) {
        _unplayable = 0;
        onPlayAll();
    });
    _bus.listen(PracticeEvent::PAUSE_ALL, [this](const BusEvent&) { onPauseAll(); });
    _bus.listen(PracticeEvent::BACK_SAVE_SOUND, [this](const BusEvent&) { backSave(); });
    StateManager::isPracticeEnabled = true;
    UiManager::hideMenu();
}

void PracticeScreen::addHeader() {
    std::vector<std::unique_ptr<platform::DisplayObject>> left;
    // The header's green: deep enough that its white title reads at 4.5:1.
    auto back = PracticeHeader::backArea(std::make_unique<platform::Quad>(130, 90, UiManager::DEEPGREEN),
                                         TextureManager::BACK);
    back->setName(QStringLiteral("practiceScreen_back"));
    back->addTouchListener([this](platform::TouchEvent& event) { onBackTouch(event); });
    _back = back.get();
    left.push_back(std::move(back));
    auto header = UiManager::getCommonHeader(
        TextureManager::getScale9Image(TextureManager::RECT_GREEN_DARK, kSliceCentre),
        StateManager::unitName.value_or(QString()),
        PracticeHeader::format(UiManager::FONT_SIZE_BIG, UiManager::WHITE, true), std::move(left));
    header->setName(QStringLiteral("practiceScreen_header"));
    addChild(std::move(header));
    auto band = PracticeHeader::courseBand(StateManager::courseName.value_or(QString()),
                                           StateManager::coursePage.value_or(QString()));
    band->setName(QStringLiteral("practiceScreen_course"));
    addChild(std::move(band));
}

void PracticeScreen::addList() {
    auto list = std::make_unique<platform::ScrollContainer>(UiManager::WIDTH, listHeight());
    list->setName(QStringLiteral("practiceScreen_list"));
    list->setY(UiManager::CONTAINER_Y);
    list->setHorizontalScrollEnabled(false);
    _list = addChild(std::move(list));

    auto thumb = TextureManager::getScale9Image(TextureManager::RECT_BLACK_ROUND, kSliceCentre);
    thumb->setName(QStringLiteral("practiceScreen_scrollBar"));
    thumb->setWidth(kRightInset);
    thumb->setAlpha(0.66);
    thumb->setX(UiManager::WIDTH - kRightInset);
    thumb->setTouchable(false);
    thumb->setVisible(false);
    _scrollBar = addChild(std::move(thumb));
    _list->onBeginInteraction([this] { updateScrollBar(); });
    _list->onScroll([this] { updateScrollBar(); });
    _list->onEndInteraction([this] { _scrollBar->setVisible(false); });
}

// The thumb shows while the pupil drags a list taller than its view.
void PracticeScreen::updateScrollBar() {
    const double view = _list->height();
    const double max = _list->maxVerticalScrollPosition();
    _scrollBar->setVisible(_list->isDragging() && max > 0);
    if (!_scrollBar->visible()) return;
    const double thumb = std::max(kGap, view * view / (view + max));
    _scrollBar->setHeight(thumb);
    _scrollBar->setY(UiManager::CONTAINER_Y + (view - thumb) * _list->verticalScrollPosition() / max);
}

void PracticeScreen::addCards() {
    const QList<SentenceData::Sentence> sentences =
        SentenceData()
            .getSentenceList(StateManager::curriculumId, StateManager::bookId, StateManager::unitId,
                             StateManager::courseId)
            .value_or(QList<SentenceData::Sentence>());
    const qsizetype count = sentences.size();
    _listens = savedOrZeros(StateManager::listens, StateManager::records, count);
    _records = savedOrZeros(StateManager::records, StateManager::records, count);
    _scores = savedOrZeros(StateManager::scores, StateManager::records, count);

    const double x = (UiManager::WIDTH - kRightInset - PracticeItemBg::WIDTH) / 2;
    double y = kGap;
    for (qsizetype i = 0; i < count; ++i) {
        auto* item = new PracticeItem(sentences[i]);
        item->idx = static_cast<int>(i);
        item->setName("practiceItem_" + QString::number(i));
        item->setPosition(x, y);
        _items.push_back(_list->addChild(item));
        y += item->textHeight() + PracticeItemBg::EXTRA_HEIGHT + kGap;
    }
    _listEnd = _list->addChild(PracticeHeader::ground(PracticeItemBg::WIDTH, kGap));
    _listEnd->setPosition(x, y - kGap);

    _contentHeight = y;
    _middle = listHeight() / 2;
    _scrollHeight = _contentHeight - listHeight();
    _step = count > 0 ? _contentHeight / count : 0;
}

void PracticeScreen::resetItems() {
    for (PracticeItem* item : _items) {
        item->setIsFocused(false);
        item->stopOriginalSound();
        item->stopOtherSound();
    }
}

namespace {
// The card index of an event, or -1 when it names no card of this screen.
int eventIndex(const BusEvent& event, std::size_t count) {
    const int idx = event.data.toMap().value(QStringLiteral("idx"), -1).toInt();
    return idx >= 0 && static_cast<std::size_t>(idx) < count ? idx : -1;
}
int eventId(const BusEvent& event) {
    return event.data.toMap().value(QStringLiteral("id")).toInt();
}
}  // namespace

void PracticeScreen::onItemChange(const BusEvent& event) {
    const int idx = eventIndex(event, _items.size());
    if (idx < 0) return;
    resetItems();
    _currentIndex = idx;
    _items[idx]->setIsFocused(true);
    _foot->showPlayFace();
    _isPlaying = false;
    _isPaused = false;
}

void PracticeScreen::onOriginalSoundComplete(const BusEvent& event) {
    const int idx = eventIndex(event, _items.size());
    if (idx < 0) return;
    resetItems();
    ++_listens[idx];
    _controller->updateSentenceLog(StateManager::courseId, eventId(event), 1, -1, -1);
    if (_isPlaying) playNext();
}

void PracticeScreen::playNext() {
    if (_currentIndex < static_cast<int>(_items.size()) - 1) {
        ++_currentIndex;
        playItem();
        return;
    }
    _currentIndex = 0;
    _list->scrollToPosition(0, 0, 1);
    Messager::getInstance().dispatchEvent(PracticeEvent(PracticeEvent::PLAY_All_COMPLETE));
    _isPlaying = false;
    onPlayAll();
}

void PracticeScreen::onRecordComplete(const BusEvent& event) {
    const int idx = eventIndex(event, _items.size());
    if (idx < 0) return;
    const int id = eventId(event);
    const int score = event.data.toMap().value(QStringLiteral("score")).toInt();
    ++_records[idx];
    _scores[idx] = score;
    _controller->updateSentenceLog(StateManager::courseId, id, -1, 1, score);
    _controller->saveAudio(StateManager::curriculumId, StateManager::bookId, StateManager::unitId,
                           StateManager::courseId, id);
    if (isComplete(_records)) {
        const int passScore = PracticeController::passScore(_scores);
        _passTimer.start(PASS_WRITE_DELAY_MS, [this, passScore] { writePass(passScore); });
    }
    // A play-all that waited for this recording starts now.
    if (_playAllPending) {
        _playAllPending = false;
        onPlayAll();
    }
}

void PracticeScreen::foldPass() {
    _controller->updateCourseLog(StateManager::curriculumId, StateManager::bookId, StateManager::unitId,
                                 StateManager::courseId, _listens, _records, _scores);
    _controller->updateCourseLogDay(StateManager::curriculumId, StateManager::bookId, StateManager::unitId,
                                    StateManager::courseId, StateManager::courseName.value_or(QString()),
                                    StateManager::coursePage.value_or(QString()), _listens, _records,
                                    _scores);
    _controller->updateUnitLog(StateManager::curriculumId, StateManager::bookId, StateManager::unitId,
                               _records);
}

void PracticeScreen::foldCompletePass(int passScore) {
    _passTimer.stop();
    foldPass();
    _controller->updateScoreState(passScore);
    StateManager::cleanPracticeState();
    timeoutId().stop();
    Speech::StopPlayAudio();
}

void PracticeScreen::writePass(int passScore) {
    foldCompletePass(passScore);
    _passTimer.start(RESULT_DELAY_MS, [] { ScreenManager::gotoScreen(ScreenManager::RESULT_SCREEN); });
}

bool PracticeScreen::isRecordingWaiting() const {
    return std::any_of(_items.begin(), _items.end(),
                       [](const PracticeItem* item) { return item->isRecordingWaiting(); });
}

void PracticeScreen::onPlayAll() {
    // A reading waiting for its score keeps the lock: the loop starts once it is scored, so no
    // other card can record meanwhile and take its result.
    if (isRecordingWaiting()) {
        _playAllPending = true;
        return;
    }
    if (!_isPaused) {
        resetItems();
        _currentIndex = 0;
        _list->scrollToPosition(0, 0, 1);
    }
    _isPaused = false;
    _isPlaying = true;
    _foot->showPauseFace();
    StateManager::isPracticeEnabled = true;
    playItem();
}

void PracticeScreen::playItem() {
    if (_currentIndex < 0 || static_cast<std::size_t>(_currentIndex) >= _items.size()) return;
    PracticeItem* item = _items[_currentIndex];
    const bool played = item->playOriginalSound();
    const double position = _list->verticalScrollPosition();
    if (_scrollHeight > 0 && item->y() > _middle && position < _scrollHeight)
        _list->scrollToPosition(0, std::min(position + _step, _scrollHeight), 0.5);
    if (played) {
        _unplayable = 0;
        return;
    }
    // A sound that cannot be played is passed over; a whole round of them pauses the loop.
    item->setIsFocused(false);
    if (++_unplayable >= _items.size()) {
        onPauseAll();
        _foot->showPlayFace();
        return;
    }
    playNext();
}

void PracticeScreen::onPauseAll() {
    _playAllPending = false;
    _isPaused = true;
    _isPlaying = false;
    if (_currentIndex >= 0 && static_cast<std::size_t>(_currentIndex) < _items.size())
        _items[_currentIndex]->stopOriginalSound();
    Speech::StopPlayAudio();
    if (!isRecordingWaiting()) StateManager::isPracticeEnabled = true;
}

void PracticeScreen::backSave() {
    // Left while a complete pass waits to be written: it is written once, now, and kept no further.
    if (isComplete(_records)) {
        foldCompletePass(PracticeController::passScore(_scores));
        return;
    }
    StateManager::savePracticeState(ArrayUtil::clone(_listens), ArrayUtil::clone(_records),
                                    ArrayUtil::clone(_scores));
    foldPass();
    timeoutId().stop();
    Speech::StopPlayAudio();
}

void PracticeScreen::onBackTouch(platform::TouchEvent& event) {
    if (!UiManager::isClick(_back, event)) return;
    backSave();
    _back->setTouchable(false);
    const QString previous = StateManager::previousScreen.value_or(QString());
    ScreenManager::gotoScreen(previous == ScreenManager::LOGIN_SCREEN ? ScreenManager::UNIT_SCREEN
                                                                      : previous);
}

void PracticeScreen::dispose() {
    _bus.clear();
    _playAllPending = false;
    _passTimer.stop();
    // The cards that the shared completion timer would end are going.
    timeoutId().stop();
    if (_controller) {
        _controller->dispose();
        _controller.reset();
    }
    for (PracticeItem* item : _items) _list->removeChild(item);
    _items.clear();
    if (_listEnd) _list->removeChild(_listEnd);
    _listEnd = nullptr;
    if (_list) removeChild(_list);
    if (_foot) removeChild(_foot);
    _list = nullptr;
    _foot = nullptr;
    _scrollBar = nullptr;
    _back = nullptr;
    platform::Sprite::dispose();
}

}  // namespace app
