#include "view/question/questiontype/QuestionType1002.h"

#include "platform/ui/ScrollContainer.h"

#include "manager/QuestionManager.h"
#include "view/question/QuestionBg.h"
#include "view/question/questiontype/element/FillBlankAnswer.h"

namespace app {

namespace {
constexpr double kAreaTop = 70;
constexpr double kAreaWidth = 600;
constexpr double kPictureCardCut = 200;
}  // namespace

QuestionType1002::QuestionType1002(QList<QuestionGroup> sections, int typeIdx, int idx,
                                   int currentQuestionIndex)
    : QuestionTypeExtend(std::move(sections), typeIdx, idx, currentQuestionIndex) {}

void QuestionType1002::onFirstAddedToStage() {
    // Every page of a section takes the mode of its first question.
    std::shared_ptr<Question> first = _data;
    if (_typeIdx >= 0 && _typeIdx < _questionGroupList.size() &&
        !_questionGroupList.at(_typeIdx).questionGroupList.isEmpty())
        first = _questionGroupList.at(_typeIdx).questionGroupList.first();
    _pictureMode = QuestionManager::hasImage(first->image);

    _bg = addChild(new QuestionBg(QuestionManager::containerHeightWithOutBottomBar -
                                  (_pictureMode ? kPictureCardCut : 0)));
    auto area = std::make_unique<platform::ScrollContainer>(kAreaWidth, _bg->height() - kAreaTop);
    area->setY(kAreaTop);
    area->setHorizontalScrollEnabled(false);
    _container = addChild(std::move(area));
    if (auto progress = makeSectionProgress()) {
        progress->setY(kAreaTop - 20);
        addChild(std::move(progress));
    }

    _answer = new FillBlankAnswer(_currentQuestionIndex + 1, _data->questionId, _pictureMode);
    if (_pictureMode) {
        loadImage(first->image, 0, 30, 20, 570, -1, QStringLiteral("questionImage"), false);
        _answer->setPosition(45, _container->y() + _container->height() + 10);
        addChild(_answer);
    } else {
        _answer->setPosition(45, 40);
        _container->addChild(_answer);
    }
    restoreAnswer();
}

void QuestionType1002::checkAnswer() {
    if (_answer) _answer->checkAnswer();
}

void QuestionType1002::restoreAnswer() {
    if (_answer) _answer->restoreAnswer();
}

void QuestionType1002::dispose() {
    if (_bg) removeChild(_bg);
    _bg = nullptr;
    _answer = nullptr;
    QuestionTypeExtend::dispose();
}

}  // namespace app
