/*
 * Shows a short score text on one of three coloured discs. Unlike the option buttons it builds
 * everything in the constructor, so setStatus works at once; the text is fixed there, and only the
 * disc can change later.
 */
#include "view/question/questiontype/element/ScoreItem.h"

#include "platform/display/Image.h"
#include "platform/display/TextField.h"

#include "manager/QuestionManager.h"
#include "manager/TextureManager.h"
#include "manager/UiManager.h"
#include "view/question/Enum/EnumQuestionType.h"

namespace app {

ScoreItem::ScoreItem(int state, const QString& text, int questionIndex) : _text(text) {
    // The range check lets callers pass an index outside the list, such as -1, and keep their own
    // text and state. A question of type 2003 shows "-" on the first disc instead.
    if (questionIndex >= 0 && questionIndex < QuestionManager::list.size() &&
        QuestionManager::list.at(questionIndex)->questionTypeId == EnumQuestionType::QUESTIONTYPE_2003) {
        _text = QStringLiteral("-");
        state = 1;
    }
    const QString regions[] = {TextureManager::SCORE_BG_GREEN, TextureManager::SCORE_BG_PINK,
                               TextureManager::SCORE_BG_ORANGE};
    for (int i = 0; i < 3; ++i) _faces[i] = addChild(TextureManager::getImage(regions[i]));
    const double width = _faces[0]->width();
    // Three digits ("100") would touch the disc's edge at the tiles' size: they go smaller, centred.
    const bool wide = _text.size() > 2;
    // The text is escaped because it is set inside markup.
    _textField = addChild(UiManager::getTextField(
        QStringLiteral("<span class='alignCenter'><span class='") +
            (wide ? QStringLiteral("fontSizeSmall") : QStringLiteral("fontSizeBig")) +
            QStringLiteral("'><span class='white'>") + _text.toHtmlEscaped() +
            QStringLiteral("</span></span></span>"),
        0, 9, width, 0, {}, {}, false, true, true));
    // Centres by the measured height, so the text must already be set.
    if (wide) _textField->setY((_faces[0]->height() - _textField->textHeight()) / 2);
    _textField->setTouchable(false);
    setStatus(state);
}

// State 2 shows the second disc; a value outside 1 to 3 hides all of them.
void ScoreItem::setStatus(int state) {
    _status = state;
    for (int i = 0; i < 3; ++i)
        if (_faces[i]) _faces[i]->setVisible(i == state - 1);
}

// An empty text or "-1" means no score, while "0" is one.
bool ScoreItem::hasScore() const {
    if (_text.isEmpty()) return false;
    return _text.toInt() > -1;
}

void ScoreItem::dispose() {
    _faces = {};
    _textField = nullptr;
    Sprite::dispose();
}

}  // namespace app
