#pragma once

#include <QString>
#include <cstdint>
#include <optional>

#include "manager/StatementResult.h"
#include "model/Student.h"

namespace app {

// The student table: the one row of the pupil using the device.
class StudentData final {
public:
    bool hasStudent();
    std::optional<Row> getStudent();
    std::int64_t addStudent(const Student& student);
    // Writes the set fields over the one row, its id included.
    int updateStudent(const Student& student);
    bool isSutdentBound(const QString& openId);
    std::optional<Row> getStudentSync();

    // The pending-changes flag of the shared state's student.
    static int isSyncUpdateStudent(int flag);
    static bool getIsSyncUpdateStudent();
};

}  // namespace app
