#include "controller/LoginController.h"

#include "platform/time/Clock.h"

#include "controller/account/AccountAnswer.h"
#include "data/BookData.h"
#include "data/StudentData.h"
#include "event/ServiceEvent.h"
#include "manager/DataManager.h"
#include "manager/ServiceManager.h"
#include "manager/StateManager.h"
#include "model/Student.h"

namespace app {

LoginController::LoginController() {
    _bus.listen(ServiceEvent::LOGIN_COMPLETE, [this](const BusEvent& event) { onLogin(event.data); });
}

LoginController::~LoginController() {
    _bus.clear();
}

void LoginController::login(const QString& name, const QString& password, platform::TextField* message) {
    _message = message;
    ServiceManager::login(name, password);
}

void LoginController::onLogin(const QVariant& answer) {
    const std::optional<Student> student = AccountAnswer::storeAccount(answer, _message.get());
    if (!student) return;
    // The pupil counts as logged in from here on, even if the details never come; the rest of the
    // shared student is cleared.
    StateManager::realname = student->realname;
    StateManager::classId = student->classId;
    StateManager::className = student->className;
    StateManager::avatar = student->avatar;
    StateManager::curriculumId = student->curriculumId;
    StateManager::syncTime = static_cast<int>(student->syncTime);

    // The request goes out even when the screen has gone by then; only a living controller listens.
    std::weak_ptr<int> alive = _alive;
    platform::Clock::instance().setTimeout(DETAILS_DELAY_MS, [this, alive] {
        if (!alive.expired())
            _bus.listen(ServiceEvent::GET_STUDENT_COMPLETE, [this](const BusEvent& e) { onStudent(e.data); });
        ServiceManager::getStudent(StateManager::studentId);
    });
}

void LoginController::onStudent(const QVariant& answer) {
    // A failed answer writes nothing.
    if (!ServiceManager::isSuccess(answer)) {
        showMessage(AccountAnswer::message(answer));
        return;
    }
    const QVariantMap results = AccountAnswer::results(answer);
    Student student;
    student.id = StateManager::studentId;
    student.username = StateManager::username;
    student.createTime = AccountAnswer::time(results, "updated");
    student.realname = AccountAnswer::text(results, "nickname");
    student.classId = AccountAnswer::integer(results, "classId");
    student.className = AccountAnswer::text(results, "className");
    student.school = AccountAnswer::text(results, "schoolName");
    student.schoolId = AccountAnswer::integer(results, "schoolId");
    StudentData students;
    students.updateStudent(student);

    const std::optional<Row> row = students.getStudent();
    if (row) {
        // The book is the pupil's own: one who has chosen none starts at the book grid.
        const int bookId = StateManager::toInt(row->value("bookId"));
        const auto book = bookId > 0 ? BookData().getBook(bookId) : std::nullopt;
        StateManager::bookId = book ? bookId : -1;
        StateManager::bookName = book ? AccountAnswer::text(book->value("name")) : std::nullopt;
        StateManager::studentId = StateManager::toInt(row->value("id"));
        StateManager::username = AccountAnswer::text(row->value("username"));
        StateManager::realname = AccountAnswer::text(row->value("realname"));
        StateManager::classId = StateManager::toInt(row->value("classId"));
        StateManager::className = AccountAnswer::text(row->value("className"));
        StateManager::avatar = AccountAnswer::text(row->value("avatar"));
        StateManager::curriculumId = StateManager::toInt(row->value("curriculumId"));
        StateManager::setSchoolId(StateManager::toInt(row->value("schoolId")));
        StateManager::setSchoolName(row->value("school").toString());
        StateManager::syncTime = StateManager::toInt(row->value("syncTime"));
    }
    StateManager::setProvinceId(AccountAnswer::integer(results, "provinceId"));
    StateManager::setCityId(AccountAnswer::integer(results, "cityId"));
    StateManager::setCountyId(AccountAnswer::integer(results, "countyId"));
    DataManager::checkStudentInfoStatus();
}

void LoginController::showMessage(const QString& text) {
    if (auto* line = _message.get()) line->setText(text);
}

void LoginController::dispose() {
    _bus.clear();
    _alive.reset();
    _message = nullptr;
    ControllerBase::dispose();
}

}  // namespace app
