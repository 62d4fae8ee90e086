#pragma once

#include "view/question/QuestionTypeExtend.h"

namespace app {

// The base of the newer question pages (1003 to 1010, 2002, 2003): when first added to the display it
// makes the page's vertical scroll area _container, 640 wide and containerHeightWithBottomBar high,
// and adds it to the page. A subclass builds after it (call this class's onFirstAddedToStage first),
// then moves, sizes and adds the area again above its background, or puts an area of its own in its
// place.
class QuestionTypeCommon : public QuestionTypeExtend {
public:
    QuestionTypeCommon(QList<QuestionGroup> sections, int typeIdx, int idx, int currentQuestionIndex);

    // A picture file the subclass keeps while it loads it.
    QString file;

    void dispose() override;

protected:
    void onFirstAddedToStage() override;
};

}  // namespace app
