#include <gtest/gtest.h>

#include "event/QuestionEvent.h"
#include "events/Messager.h"
#include "model/question/Params.h"

using namespace app;

TEST(QuestionEventTest, AnAnswerTravelsTheBusAsParams) {
    Params params;
    params.currentQuestionIndex = 3;
    params.questionId = 104;
    params.userAnswer = "B";

    BusListeners owner;
    std::optional<Params> heard;
    std::unique_ptr<BusEvent> copy;
    owner.listen(QuestionEvent::QEUSTIONTYPE_1001_CLICK, [&](const BusEvent& event) {
        heard = event.data.value<Params>();
        copy = event.clone();
    });
    Messager::getInstance().dispatchEvent(
        QuestionEvent(QuestionEvent::QEUSTIONTYPE_1001_CLICK, QVariant::fromValue(params)));

    ASSERT_TRUE(heard);
    EXPECT_EQ(heard->currentQuestionIndex, 3);
    EXPECT_EQ(heard->questionId, 104);
    EXPECT_EQ(heard->userAnswer, "B");
    EXPECT_EQ(heard->typeIdx, -1);
    ASSERT_NE(dynamic_cast<QuestionEvent*>(copy.get()), nullptr);
    EXPECT_EQ(copy->type, "QuestionType_1001_click_handler");
    EXPECT_FALSE(copy->bubbles);
}
