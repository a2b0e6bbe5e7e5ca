#pragma once

#include <QList>
#include <QString>

#include "profiles/ProfileStudent.h"
#include "services/Json.h"

namespace jardin {

// One course with its children. Each child carries its own course name, which is what the list
// filters by.
struct StudentClass {
    QString grade;
    QString name;
    QList<ProfileStudent> students;
};
JARDIN_RECORD(StudentClass, grade, name, students)

// Data of the getAllCourses operation.
struct CoursesData {
    QList<StudentClass> courses;
};
JARDIN_RECORD(CoursesData, courses)

}  // namespace jardin
