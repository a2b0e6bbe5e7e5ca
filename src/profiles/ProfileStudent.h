#pragma once

#include <QString>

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

}  // namespace jardin
