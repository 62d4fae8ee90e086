#pragma once

#include <QList>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/display/WeakRef.h"
#include "platform/native/Device.h"
#include "platform/time/Clock.h"

#include "events/Messager.h"

namespace platform {
class Header;
class ScrollContainer;
class TextField;
class TouchEvent;
}  // namespace platform

namespace app {

class OralSwitchBarItem;
class QuestionTypeExtend;
class ScorePage;
class TopNavBarItem;

// The test player, screen "questionScreen": the test loaded in QuestionManager as a horizontal strip
// of pages, one per question (page p at x = 640 p) and the score page after them. The pupil moves by
// dragging the strip, by answering a choice question or from a score tile. Each answer is stored the
// moment it is given; reaching the score page scores the test. It records nothing in the back queue
// and handles the back key itself.
class QuestionScreen final : public platform::Sprite {
public:
    static constexpr int PAGE_WIDTH = 640;
    static inline const QString PAGE_PRE = QStringLiteral("QuestionItem_");

    QuestionScreen();
    ~QuestionScreen() override;

    // Shared with the pages and bars: the page strip, and the id of the one pending timer that ends
    // the sound now playing (whoever arms one stores it, whoever stops or pauses cancels it).
    static inline platform::WeakRef<platform::ScrollContainer> _container;
    static inline platform::TimerId timeoutId = 0;
    // The page the strip shows: its position / 640, fraction cut; -1 without a player.
    static int visiblePageIndex();
    // How far from the shown page pages are built, and hold their pictures.
    static constexpr int BUILD_REACH = 25;
    static constexpr int PICTURE_REACH = 10;
    static void clearSoundTimeout();

    TopNavBarItem* topNavBar = nullptr;
    OralSwitchBarItem* oralSwitchControlBar = nullptr;
    ScorePage* scorePage = nullptr;

    // The number of question pages; the score page is page questionCount().
    int questionCount() const;
    // The current page, from _currentStartX.
    int currentPage() const { return _currentStartX / PAGE_WIDTH; }
    // The page of a question, built now if it was not yet; nullptr outside the test or before the
    // player has started.
    QuestionTypeExtend* page(int index);
    platform::Header* header() const { return _header; }
    bool isShowingPages() const;

    // Copies the engine's latest recording over the question's recording file.
    void saveAudio(int questionId);
    // The sound stop between two pages: it keeps playing only between question pages that share a
    // non-empty sound.
    void stopPlayOranginalSound(int currentIndex, int nextIndex);
    void setBottomBarStatus(int pageIndex);
    void setContainerHeight(int height);
    // A fill-in answer is stored when its input loses the focus: a move, scoring, the back key and
    // closing take the focus from an input of the player first.
    void commitFocusedInput();

    // Scoring: judges every question, colours the tiles, shows right and wrong on the pages and the
    // score in the top bar; 500 ms later writes each answered question's correctness.
    void getFinalScore();
    int panfen();
    void checkAnswerOfQuestion(int pageIndex);

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    enum class Move { Drag, Answer, Resume, Review, Tile, BackToScore };

    void addLayout();
    void start();
    void buildPages();
    // The shown page and its neighbours are built at once, the others within reach a few a frame,
    // nearest first, the rest when the pupil comes near or when asked for; built pages are kept until
    // the player closes. A long test opens as fast as a short one.
    QuestionTypeExtend* buildPage(int index);
    void buildAround(int pageIndex);
    void buildMorePages();
    QuestionTypeExtend* builtPage(int index) const;
    // Pages within reach of the shown one load their pictures; the others wait until they come near.
    void loadPicturesAround(int pageIndex);
    void installPlayerHooks();
    void listenToBus();
    void onPicturesChecked();
    void showPage(int pageIndex, Move move, int fromPage);
    void setSectionName(const QString& text);
    QString sectionNameOf(int pageIndex) const;
    void showBackToScoreButton(bool show);

    void onStripTouch(platform::TouchEvent& event);
    void onBeginInertaction();
    void onEndInteraction();
    void onBackTouch(platform::TouchEvent& event);
    void onBackToScoreTouchHandler(platform::TouchEvent& event);
    void quit();

    void onQEUSTIONTYPE_1001_CLICK_handler(const BusEvent& event);
    void onQEUSTIONTYPE_1002_FOCUS_OUT_handler(const BusEvent& event);
    void onQuestionRedoHandler(const BusEvent& event);
    void onRecordComplete(const BusEvent& event);
    void onFromScorePagetoQuestionHandler(const BusEvent& event);
    void onSwitchCHN_ENGHandler(const BusEvent& event);
    void onActivation(bool active);
    void close();

    platform::Header* _header = nullptr;
    platform::TextField* _loadingTxt = nullptr;
    platform::ScrollContainer* _strip = nullptr;
    struct PageSpec {
        int pageType;
        int typeIdx;
        int idx;
    };
    std::vector<PageSpec> _pageSpecs;
    std::vector<QuestionTypeExtend*> _pages;  // by page index; nullptr until built
    QList<int> _currentQuestionTypeIndexArray;
    int _languageMode = 0;  // the last language toggle, 0 before any
    int _currentStartX = 0;
    int _currentEndX = 0;
    double _touchBeganX = 0;
    double _touchLastX = 0;
    int _lastScore = -1;
    bool _closed = false;

    BusListeners _bus;
    platform::Timer _startTimer;
    platform::Timer _pictureWait;
    platform::Timer _pageBuilder;
    platform::Device::ListenerId _keyListener = 0;
    platform::Device::ListenerId _activationListener = 0;
};

}  // namespace app
