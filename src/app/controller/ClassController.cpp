#include "controller/ClassController.h"

#include <QRegularExpression>
#include <cmath>

#include "controller/account/AccountAnswer.h"
#include "data/StudentData.h"
#include "event/ServiceEvent.h"
#include "manager/PopupManager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "model/Student.h"

namespace app {

namespace {
// The blanks a number may carry around it.
bool isBlank(QChar c) {
    switch (c.unicode()) {
        case 0x09:
        case 0x0A:
        case 0x0B:
        case 0x0C:
        case 0x0D:
        case 0x20:
        case 0xA0:
        case 0xFEFF:
        case 0x2028:
        case 0x2029:
            return true;
        default:
            return c.category() == QChar::Separator_Space;
    }
}

QString stripBlanks(const QString& text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isBlank(text[begin])) ++begin;
    while (end > begin && isBlank(text[end - 1])) --end;
    return text.mid(begin, end - begin);
}

// The text as a number the way a script reads it; NaN when it is none.
double numberOf(const QString& text) {
    const QString s = stripBlanks(text);
    if (s.isEmpty()) return 0;
    static const QRegularExpression hex(QStringLiteral("^0[xX]([0-9a-fA-F]+)$"));
    static const QRegularExpression decimal(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    if (const auto m = hex.match(s); m.hasMatch()) {
        double value = 0;
        for (const QChar c : m.captured(1)) value = value * 16 + QString(c).toInt(nullptr, 16);
        return value;
    }
    if (decimal.match(s).hasMatch()) return s.toDouble();
    return std::nan("");
}
}  // namespace

int ClassController::classNumberOf(const QString& text) {
    double value = numberOf(text);
    if (!std::isfinite(value)) return 0;
    constexpr double kTwo32 = 4294967296.0;
    value = std::fmod(std::trunc(value), kTwo32);
    if (value < 0) value += kTwo32;
    if (value >= kTwo32 / 2) value -= kTwo32;
    return static_cast<int>(value);
}

ClassController::~ClassController() {
    _bus.clear();
}

void ClassController::updateStudentData(int classNo, platform::TextField* message) {
    ServiceManager::bindClass(StateManager::studentId, classNo);
    _message = message;
    _bus.listen(ServiceEvent::BIND_CLASS_COMPLETE, [this](const BusEvent& event) { onAnswer(event.data); });
}

void ClassController::onAnswer(const QVariant& answer) {
    _bus.unlisten(ServiceEvent::BIND_CLASS_COMPLETE);
    if (!ServiceManager::isSuccess(answer)) {
        if (auto* line = _message.get()) line->setText(QStringLiteral("加入失败，请输入正确的班级号"));
        return;
    }
    const QVariantMap results = AccountAnswer::results(answer);
    Student student;
    student.id = StateManager::studentId;
    student.classId = AccountAnswer::integer(results, "classId");
    student.className = AccountAnswer::text(results, "className");
    StudentData().updateStudent(student);
    StateManager::classId = student.classId;
    StateManager::className = student.className;
    PopupManager::showClassSuccessPopup();
}

void ClassController::dispose() {
    _bus.clear();
    _message = nullptr;
    ControllerBase::dispose();
}

}  // namespace app
