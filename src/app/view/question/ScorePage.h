#pragma once

#include <vector>

#include "view/question/QuestionTypeExtend.h"

namespace app {

class ScoreItem;

// The player's last page: one numbered tile per question, five to a row, in a vertical scroll area
// (the page's second child, after its background). A tap on tile i sends
// "QuestionEvent_from_scorePage_to_question" with i as text. Built when first added to the display.
class ScorePage final : public QuestionTypeExtend {
public:
    ScorePage() = default;

    // Tile i, the question of page i; nullptr before the page is built or outside the test.
    ScoreItem* tile(int index) const;
    int tileCount() const { return static_cast<int>(_tiles.size()); }

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void onTileTouch(platform::TouchEvent& event);

    std::vector<ScoreItem*> _tiles;
};

}  // namespace app
