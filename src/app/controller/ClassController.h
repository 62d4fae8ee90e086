#pragma once

#include <QString>
#include <QVariant>

#include "platform/display/TextField.h"
#include "platform/display/WeakRef.h"

#include "controller/ControllerBase.h"
#include "events/Messager.h"

namespace app {

// Joins the pupil's account to a class by the number the teacher hands out.
class ClassController final : public ControllerBase {
public:
    ~ClassController() override;

    void updateStudentData(int classNo, platform::TextField* message);
    void dispose() override;

    // The input read as a number, its fraction cut and wrapped into 32 signed bits; 0 for a text
    // that is no number.
    static int classNumberOf(const QString& text);

private:
    void onAnswer(const QVariant& answer);

    platform::WeakRef<platform::TextField> _message;
    BusListeners _bus;
};

}  // namespace app
