#pragma once

#include <QString>
#include <array>

#include "platform/display/Sprite.h"

namespace platform {
class Image;
class TextField;
}  // namespace platform

namespace app {

// A numbered score tile: a green (1), pink (2) or orange (3) face with a white text. The score page
// makes one per question; a tile of a 2003 question (not scored for the pupil) reads "-" on green.
class ScoreItem final : public platform::Sprite {
public:
    explicit ScoreItem(int state = 1, const QString& text = QStringLiteral("1"), int questionIndex = -1);

    // Any state but 1, 2 and 3 leaves the tile without a face.
    void setStatus(int state = 1);
    // The text is not empty and reads as 0 or more; a text that is not a number counts as 0.
    bool hasScore() const;
    const QString& text() const { return _text; }
    int status() const { return _status; }

    void dispose() override;

private:
    QString _text;
    int _status = 0;
    std::array<platform::Image*, 3> _faces{};  // green, pink, orange
    platform::TextField* _textField = nullptr;
};

}  // namespace app
