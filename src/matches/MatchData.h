/*
 * Holds one match as read from JSON and offers it to C++ and QML without setters. The JSON reader
 * fills the private fields through the macro at the end of the class; afterwards the accessors
 * hand them out unchanged. Formations and events are nested records that are read in the same way.
 */
#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "matches/MatchEvent.h"
#include "matches/ReadOnlyRecord.h"
#include "matches/TeamFormation.h"

namespace jardin {

// One match: its championship, the two teams with their scores and formations, and its events
// in document order.
class MatchData {
    // A gadget is a plain value that can be copied, unlike a QObject, yet its properties can be
    // read from QML. CONSTANT fits because there is no change signal.
    Q_GADGET
    Q_PROPERTY(int MatchId READ MatchId CONSTANT)
    Q_PROPERTY(QString ChampionshipName READ ChampionshipName CONSTANT)
    Q_PROPERTY(QString LocalTeamName READ LocalTeamName CONSTANT)
    Q_PROPERTY(QString VisitingTeamName READ VisitingTeamName CONSTANT)
    Q_PROPERTY(int LocalTeamScore READ LocalTeamScore CONSTANT)
    Q_PROPERTY(int VisitingTeamScore READ VisitingTeamScore CONSTANT)
    Q_PROPERTY(jardin::TeamFormation localTeamFormation READ localTeamFormation CONSTANT)
    Q_PROPERTY(jardin::TeamFormation visitingTeamFormation READ visitingTeamFormation CONSTANT)
    Q_PROPERTY(QList<jardin::MatchEvent> MathcEvents READ MathcEvents CONSTANT)
  public:
    qint32 MatchId() const { return idPartido; }
    QString ChampionshipName() const { return nombreCampeonato; }
    QString LocalTeamName() const { return nombreEquipoLocal; }
    QString VisitingTeamName() const { return nombreEquipoVisitante; }
    qint32 LocalTeamScore() const { return resultadoEquipoLocal; }
    qint32 VisitingTeamScore() const { return resultadoEquipoVisitante; }
    // This and the other reference accessors are valid as long as the record lives; copy the
    // result to keep it longer.
    const TeamFormation& localTeamFormation() const { return formacionEquipoLocal; }
    const TeamFormation& visitingTeamFormation() const { return formacionEquipoVisitante; }
    const QList<MatchEvent>& MathcEvents() const { return eventosPartido; }

  private:
    // The field names are also the JSON keys, so renaming one changes which key is read.
    qint32 idPartido = 0;
    QString nombreCampeonato;
    QString nombreEquipoLocal;
    QString nombreEquipoVisitante;
    // A null in place of the record leaves the defaults, which look like a 0-0 result with id 0.
    qint32 resultadoEquipoLocal = 0;
    qint32 resultadoEquipoVisitante = 0;
    TeamFormation formacionEquipoLocal;
    TeamFormation formacionEquipoVisitante;
    QList<MatchEvent> eventosPartido;

    // A new field must be listed here as well, or the reader never fills it.
    JARDIN_READ_ONLY_RECORD(MatchData, idPartido, nombreCampeonato, nombreEquipoLocal,
                            nombreEquipoVisitante, resultadoEquipoLocal, resultadoEquipoVisitante,
                            formacionEquipoLocal, formacionEquipoVisitante, eventosPartido)
};

}  // namespace jardin
