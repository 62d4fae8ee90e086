#pragma once

#include <QList>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

#include "events/Messager.h"

namespace platform {
class DisplayObject;
class ScrollContainer;
class TouchEvent;
}  // namespace platform

namespace app {

class PracticeController;
class PracticeFoot;
class PracticeItem;

// "practiceScreen": the sentences of the current course as cards, with the play-all loop in its
// footer. It keeps the pass counters, has every heard sound and scored reading logged, and after a
// complete pass writes the course, day and unit logs and opens "resultScreen".
class PracticeScreen final : public platform::Sprite {
public:
    static constexpr std::int64_t PASS_WRITE_DELAY_MS = 1500;
    static constexpr std::int64_t RESULT_DELAY_MS = 500;

    PracticeScreen();
    ~PracticeScreen() override;

    // The one pending timer that ends the original sound or own recording being played, shared by
    // every card: arming it replaces the previous one.
    static platform::Timer& timeoutId();

    // Saves the pass counters for a return to this course and folds them into the logs.
    void backSave();

    const QList<int>& listens() const { return _listens; }
    const QList<int>& records() const { return _records; }
    const QList<int>& scores() const { return _scores; }
    int currentIndex() const { return _currentIndex; }
    bool isPlaying() const { return _isPlaying; }
    bool isPaused() const { return _isPaused; }
    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void addHeader();
    void addList();
    void addCards();
    void updateScrollBar();
    void resetItems();
    void onItemChange(const BusEvent& event);
    void onOriginalSoundComplete(const BusEvent& event);
    void onRecordComplete(const BusEvent& event);
    void onPlayAll();
    void onPauseAll();
    void playItem();
    // The loop goes on with the next card, or with the first after the last.
    void playNext();
    bool isRecordingWaiting() const;
    // The course, day and unit logs from the pass counters as they stand.
    void foldPass();
    void writePass(int passScore);
    // Folds the complete pass and drops its saved counters.
    void foldCompletePass(int passScore);
    void onBackTouch(platform::TouchEvent& event);

    std::unique_ptr<PracticeController> _controller;
    platform::ScrollContainer* _list = nullptr;
    platform::DisplayObject* _scrollBar = nullptr;
    platform::DisplayObject* _listEnd = nullptr;
    platform::DisplayObject* _back = nullptr;
    PracticeFoot* _foot = nullptr;
    std::vector<PracticeItem*> _items;
    QList<int> _listens;
    QList<int> _records;
    QList<int> _scores;
    int _currentIndex = 0;
    bool _isPlaying = false;
    bool _isPaused = false;
    bool _playAllPending = false;
    std::size_t _unplayable = 0;  // sounds passed over in a row by the loop
    double _contentHeight = 0;
    double _middle = 0;
    double _scrollHeight = 0;
    double _step = 0;
    platform::Timer _passTimer;
    BusListeners _bus;
};

}  // namespace app
