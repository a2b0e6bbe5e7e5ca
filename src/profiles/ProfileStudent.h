#pragma once

#include <QString>
#include <memory>

#include "services/Json.h"

namespace jardin {

// One child of the family.
struct ProfileStudent {
    qint32 id = 1;
    QString name;
    QString surname;
    QString birthDate;
    QString rut;
    QString allergies;
    QString medecines;
    QString diagnosis;
    QString schoolInsurance;
    QString observations;
    QString profilePicture;
    qint32 idCourse = 0;
    qint32 jardinId = 0;
    QString courseName;
    QString courseGrade;
    QString fatherName;
    QString motherName;
    QString authorizedGuardian;
    QString retiro;
    qint32 fatherId = 0;
};
JARDIN_RECORD(ProfileStudent, id, name, surname, birthDate, rut, allergies, medecines, diagnosis,
              schoolInsurance, observations, profilePicture, idCourse, jardinId, courseName,
              courseGrade, fatherName, motherName, authorizedGuardian, retiro, fatherId)

// One child's record as the student list, the information panel and the edit form hold it: the
// same record, not copies.
using SharedStudent = std::shared_ptr<ProfileStudent>;

}  // namespace jardin
