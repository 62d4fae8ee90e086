#include "controller/BookController.h"

#include "data/StudentData.h"
#include "model/Student.h"

namespace app {

void BookController::updateStudentData(int curriculumId, int bookId, int unitId) {
    Student student;
    student.curriculumId = curriculumId;
    student.bookId = bookId;
    student.unitId = unitId;
    StudentData students;
    if (students.hasStudent())
        students.updateStudent(student);
    else
        students.addStudent(student);
}

}  // namespace app
