#pragma once

#include "platform/display/Sprite.h"

#include "manager/StatementResult.h"

namespace app {

// One day of the practice history: the units practised that day and, under each, its courses with
// their counts, score and the teacher's remark.
class HomeItem final : public platform::Sprite {
public:
    static constexpr double WIDTH = 480;
    static constexpr int NAME_LENGTH = 16;

    explicit HomeItem(Row day);

    const Row& day() const { return _day; }
    // The bubble's height, known once it has joined the display.
    double bubbleHeight() const { return _height; }

    static QString shortName(const QString& name);
    // Where a score of the history starts: further left for more digits.
    static double scoreX(int score);

protected:
    void onFirstAddedToStage() override;

private:
    // Adds a unit's block at y and returns its height.
    double addUnit(const Row& unit, double y);
    // Adds one course at the title's y in the block; true when it shows a remark.
    bool addCourse(platform::Sprite* block, const Row& course, double y);

    Row _day;
    double _height = 0;
};

}  // namespace app
