#pragma once

#include <cstdint>
#include <string>

#include "../Envelope.h"

namespace jardin::server {

class Database;

// The children of one parent, or of one course, each as the client's ProfileStudent:
// {"id","name","surname","birthDate","rut","allergies","medecines","diagnosis","schoolInsurance",
// "observations","profilePicture","idCourse","jardinId","courseName","courseGrade","fatherName",
// "motherName","authorizedGuardian","retiro","fatherId"}, in the order they were registered.
// Pictures are full URLs on `mediaBase`. The caller holds the database lock.
Json childrenOfParent(Database& db, const std::string& mediaBase, std::int64_t parentId);
Json childrenOfCourse(Database& db, const std::string& mediaBase, std::int64_t courseId);

// A course level, as the records call it.
inline constexpr const char* kCourseGrade = "Nivel medio";

}  // namespace jardin::server
