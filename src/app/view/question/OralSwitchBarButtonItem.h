#pragma once

#include <QString>

#include "platform/display/Sprite.h"

namespace platform {
class Scale9Image;
class TextField;
}  // namespace platform

namespace app {

// The bottom bar's two-faced text button: a bordered light-blue face with a grey label (dimmed) or a
// filled one with a white label (highlighted). Kind 1 starts highlighted. Built when first added to
// the display.
class OralSwitchBarButtonItem final : public platform::Sprite {
public:
    explicit OralSwitchBarButtonItem(int kind = 1, const QString& label = {}, double width = 120,
                                     double height = 60);

    void setAvailable();
    void setUnvailable();
    bool isAvailable() const { return _available; }
    const QString& label() const { return _label; }

    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void show(bool available);

    QString _label;
    double _width;
    double _height;
    bool _available;
    platform::Scale9Image* _dimmed = nullptr;
    platform::Scale9Image* _highlighted = nullptr;
    platform::TextField* _labelTxt = nullptr;
};

}  // namespace app
