#pragma once

#include <QString>
#include <QtGlobal>

namespace jardin::test {

// Seeded demo accounts, with their user ids in the order they are seeded.
inline const QString kGomez = QStringLiteral("familia.gomez@jardin.demo");
inline const QString kPerez = QStringLiteral("familia.perez@jardin.demo");
inline const QString kTeacher = QStringLiteral("maestra.ana@jardin.demo");
inline const QString kDirector = QStringLiteral("director.luis@jardin.demo");
inline const QString kNewFamily = QStringLiteral("familia.nueva@jardin.demo");  // no children
constexpr qint32 kGomezId = 1;
constexpr qint32 kPerezId = 2;
constexpr qint32 kTeacherId = 3;
constexpr qint32 kDirectorId = 4;
constexpr qint32 kNewFamilyId = 5;

}  // namespace jardin::test
