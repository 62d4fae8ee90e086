#include "animation/PicToAnimation.h"

#include <algorithm>

#include "platform/display/Image.h"
#include "platform/log/Log.h"

#include "manager/QuestionManager.h"
#include "manager/TextureManager.h"

namespace app {

void PicToAnimation::start(int count, const QString& mode, const QString& prefix) {
    if (mode != MODE_ATACTIC) platform::log("PicToAnimation: unknown mode " + mode + ", running by time");
    _updates.stop();
    if (_sp) removeChild(_sp);
    _frames.clear();
    _shownFrame = -1;
    _lastFrame = -1;
    _frameCount = std::max(count, 0);
    _sp = addChild(new platform::Sprite());
    _sp->setVisible(false);
    _frames.reserve(_frameCount);
    for (int i = 0; i < _frameCount; ++i)
        _frames.push_back(TextureManager::getImage(prefix + QString::number(i)));
}

void PicToAnimation::play(double duration) {
    if (!_sp) return;
    _duration = duration;
    _saveCount = QuestionManager::currentSoundPosition;
    _curCount = 0;
    _startTime = platform::Clock::instance().nowMs();
    _updates.startFrames([this](std::int64_t) { update(); });
    update();  // the run shows its first frame at once, not one frame later
}

void PicToAnimation::update() {
    const double elapsed = double(platform::Clock::instance().nowMs() - _startTime);
    const int last = _frameCount - 1;
    // Written so a duration that is not a number ends the run too.
    if (!(elapsed < _duration)) {
        _updates.stop();
        showFrame(last);
        return;
    }
    // Multiplying first keeps whole steps exact (290 ms of 1000 is step 29, not 28.999...).
    _curCount = int(elapsed * _frameCount / _duration);
    const int position = _curCount + _saveCount;
    QuestionManager::currentSoundPosition = position;
    if (position < _frameCount)
        showFrame(position);
    else
        showFrame(_lastFrame >= 0 ? _lastFrame : last);
}

void PicToAnimation::showFrame(int frame) {
    if (frame == _shownFrame) return;
    clearHolder();
    if (frame < 0 || frame >= int(_frames.size())) return;
    _sp->addChild(_frames[frame].release());
    _shownFrame = frame;
    _lastFrame = frame;
}

void PicToAnimation::clearHolder() {
    if (_shownFrame < 0 || !_sp) return;
    auto frame = _sp->takeChild(_sp->childAt(0));
    _frames[_shownFrame].reset(static_cast<platform::Image*>(frame.release()));
    _shownFrame = -1;
}

void PicToAnimation::showSp(bool value, bool isPause) {
    if (!_sp) return;
    _sp->setVisible(value);
    if (value) return;
    clearHolder();
    _updates.stop();
    if (!isPause) {
        _curCount = 0;
        _saveCount = 0;
    }
}

double PicToAnimation::getRemainTime(double length) const {
    const int count = _frameCount > 0 ? _frameCount : 100;
    return (count - QuestionManager::currentSoundPosition) * length / count;
}

void PicToAnimation::resetSavecount() {
    _updates.stop();
    _curCount = 0;
    _saveCount = 0;
    QuestionManager::currentSoundPosition = 0;
    clearHolder();
}

void PicToAnimation::dispose() {
    _updates.stop();
    if (_sp) removeChild(_sp);
    _sp = nullptr;
    _shownFrame = -1;
    _frames.clear();
    Sprite::dispose();
}

}  // namespace app
