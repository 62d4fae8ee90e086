#include "controller/account/AccountAnswer.h"

#include "platform/display/TextField.h"

#include "data/StudentData.h"
#include "manager/ServiceManager.h"

namespace app {

std::optional<Student> AccountAnswer::storeAccount(const QVariant& answer, platform::TextField* message) {
    if (!ServiceManager::isSuccess(answer)) {
        if (message) message->setText(AccountAnswer::message(answer));
        return std::nullopt;
    }
    if (message) message->setText({});
    const Student student = account(results(answer));
    StudentData().loginStudent(student);
    StateManager::studentId = student.id;
    StateManager::username = student.username;
    return student;
}

}  // namespace app
