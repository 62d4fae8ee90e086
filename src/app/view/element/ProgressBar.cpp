#include "view/element/ProgressBar.h"

#include <cmath>

#include "platform/display/Image.h"
#include "platform/display/Scale9Image.h"

#include "manager/TextureManager.h"

namespace app {

namespace {
constexpr double kCapWidth = 18;
constexpr double kInset = 2;       // the fill and the caps stand this far inside the background
constexpr double kCapsShare = 36;  // the part of the width the two caps take
constexpr double kStarGap = 20;
}  // namespace

ProgressBar::ProgressBar(int progress, int width, int height, bool starMode, int score)
    : _progress(progress), _barWidth(width), _barHeight(height), _starMode(starMode), _score(score) {}

int ProgressBar::starCount(int score) {
    if (score <= 0) return 0;
    if (score < 20) return 1;
    if (score < 40) return 2;
    if (score < 60) return 3;
    if (score < 80) return 4;
    return 5;
}

void ProgressBar::onFirstAddedToStage() {
    auto background = TextureManager::getScale9Image(TextureManager::PROGRESS_BG, {20, 2, 60, 44});
    background->setSize(_barWidth, _barHeight);
    background->setName("progressBar_bg");
    addChild(std::move(background));

    if (_starMode) {
        const int lit = starCount(_score);
        auto row = std::make_unique<platform::Sprite>();
        row->setPosition(20, 10);
        for (int i = 0; i < 5; ++i) {
            auto star =
                TextureManager::getImage(i < lit ? TextureManager::STAR_YELLOW : TextureManager::STAR_GRAY);
            star->setX(i * (star->width() + kStarGap));
            star->setName(i < lit ? "progressBar_starLit" : "progressBar_starGray");
            row->addChild(std::move(star));
        }
        addChild(std::move(row));
        return;
    }

    // The parts are opaque, their colour mixed in advance as the half-transparent blue over the grey bar:
    // two half-transparent layers side by side show a light or dark seam wherever their edges fall
    // between device pixels.
    auto part = [this](const QString& region, const QRectF& centre, const char* name) {
        auto image = TextureManager::getScale9Image(region, centre);
        image->setVisible(false);
        image->setName(name);
        return addChild(std::move(image));
    };
    // The caps are as high as the fill and level with it, so no step shows where they meet.
    const double partHeight = _barHeight - 2 * kInset;
    _left = part(TextureManager::TESSALY_PROGRESS_LEFT, {0, 0, 18, 44}, "progressBar_left");
    _left->setSize(kCapWidth, partHeight);
    _left->setPosition(kInset, kInset);
    _fill = part(TextureManager::TESSALY_PROGRESS_FILL, {5, 5, 40, 34}, "progressBar_fill");
    _fill->setSize(0, partHeight);
    _fill->setPosition(_left->x() + _left->width() - 1, kInset);
    _right = part(TextureManager::TESSALY_PROGRESS_RIGHT, {0, 0, 18, 44}, "progressBar_right");
    _right->setSize(kCapWidth, partHeight);
    _right->setY(kInset);
    layoutFill();
}

void ProgressBar::setProgress(double value) {
    _progress = static_cast<int>(std::trunc(value));
    if (_fill) layoutFill();
}

void ProgressBar::layoutFill() {
    const bool shown = _progress > 0;
    _left->setVisible(shown);
    _fill->setVisible(shown);
    _fill->setWidth(shown ? (_barWidth - kCapsShare) * _progress / 100.0 : 0);
    const bool full = _progress == 100;
    if (full) _right->setX(_left->x() + _left->width() + _fill->width() - 2);
    _right->setVisible(full);
}

void ProgressBar::dispose() {
    _left = nullptr;
    _fill = nullptr;
    _right = nullptr;
    Sprite::dispose();
}

}  // namespace app
