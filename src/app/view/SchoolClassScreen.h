#pragma once

#include <QStringList>
#include <memory>

#include "platform/display/Sprite.h"

namespace platform {
class DisplayObject;
class ScrollContainer;
}  // namespace platform

namespace app {

class PickerBackKey;
class SquareButtonItem;

// "schoolClassScreen": a grade of the edition and one of 30 classes in it; a tapped class is
// confirmed, stored and sent.
class SchoolClassScreen final : public platform::Sprite {
public:
    SchoolClassScreen();
    ~SchoolClassScreen() override;

    // Rebuilt each time a picker is built.
    static inline QStringList gradeList;
    static inline QStringList classList;
    static constexpr int CLASS_COUNT = 30;
    static QStringList gradesOfEdition();
    static QStringList classes();

    void backStep();
    void dispose() override;

protected:
    void onFirstAddedToStage() override;

private:
    void onGradeTap(SquareButtonItem& cell);
    void onClassTap(SquareButtonItem& cell);
    void showBackControls(bool arrow, bool button);

    platform::ScrollContainer* _grades = nullptr;
    platform::ScrollContainer* _classes = nullptr;
    platform::DisplayObject* _backArrow = nullptr;
    platform::DisplayObject* _backButton = nullptr;
    std::unique_ptr<PickerBackKey> _backKey;
};

}  // namespace app
