#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Sprite.h"
#include "platform/time/Clock.h"

namespace platform {
class Image;
}

namespace app {

// The progress ring: atlas frames prefix + 0 .. prefix + (count - 1), one shown at a time, chosen by
// the time elapsed against a duration. Its progress is the shared sound position of QuestionManager,
// so a paused sound's ring resumes where the last ring left it.
class PicToAnimation final : public platform::Sprite {
public:
    static inline const QString MODE_ATACTIC = QStringLiteral("atactic");

    PicToAnimation() = default;

    // Builds the holder and the frames once; "atactic" (run by elapsed time) is the only mode.
    void start(int count, const QString& mode, const QString& prefix);
    // Runs from the shared position over the duration; a second call restarts the run.
    void play(double duration);
    // Hiding clears the holder and stops the run; without isPause it also forgets step and offset.
    void showSp(bool value, bool isPause);
    // What is left of a sound of that length at the shared position; negative past the end.
    double getRemainTime(double length) const;
    void resetSavecount();
    void dispose() override;

    // The frame holder, public so an owner can hide it directly. Null until start.
    platform::Sprite* _sp = nullptr;

private:
    void update();
    void showFrame(int frame);
    void clearHolder();

    std::vector<std::unique_ptr<platform::Image>> _frames;  // a shown frame's slot is empty
    int _frameCount = 0;
    double _duration = 0;
    std::int64_t _startTime = 0;
    int _curCount = 0;
    int _saveCount = 0;
    int _shownFrame = -1;  // the frame in the holder, -1 when it is empty
    int _lastFrame = -1;   // the frame shown last, kept across runs
    platform::Timer _updates;
};

}  // namespace app
