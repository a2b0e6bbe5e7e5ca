/*
 * Flattens a child's profile into the record sent to the backend, field by field, without checks
 * or conversions.
 */
#pragma once

#include <QString>

#include "profiles/ProfileStudent.h"
#include "services/Json.h"

namespace jardin {

// The body of putInfoChild: a child's record with the backend's capitalised keys ("Birdthdate"
// spelled so). The birth date goes as yyyy-MM-dd.
struct StudentSave {
    qint32 Id = 0;
    QString Name;
    QString Surname;
    QString Birdthdate;
    QString Rut;
    QString Allergies;
    QString Medecines;
    QString Diagnosis;
    QString SchoolInsurance;
    QString Observations;
    QString AuthorizedGuardian;
    qint32 CourseId = 0;
    qint32 JardinId = 0;
    QString Retiro;

    // The birth date is copied as it stands, so the profile must already hold it as yyyy-MM-dd.
    static StudentSave From(const ProfileStudent& student) {
        // Values meet members by position alone, so this list must keep the declaration order: two
        // swapped strings would still compile and send the surname as the name.
        return {student.id,
                student.name,
                student.surname,
                student.birthDate,
                student.rut,
                student.allergies,
                student.medecines,
                student.diagnosis,
                student.schoolInsurance,
                student.observations,
                student.authorizedGuardian,
                student.idCourse,
                student.jardinId,
                student.retiro};
    }
};
// A new field has to be named here too, besides the struct and From.
JARDIN_RECORD(StudentSave, Id, Name, Surname, Birdthdate, Rut, Allergies, Medecines, Diagnosis,
              SchoolInsurance, Observations, AuthorizedGuardian, CourseId, JardinId, Retiro)

}  // namespace jardin
