/*
 * Holds a team's players as read from JSON; each match has one formation per side.
 */
#pragma once

#include <QList>
#include <QObject>

#include "matches/PlayerOnFormation.h"
#include "matches/ReadOnlyRecord.h"

namespace jardin {

// The players a team lines up with.
class TeamFormation {
    Q_GADGET
    Q_PROPERTY(QList<jardin::PlayerOnFormation> FormationPlayers READ FormationPlayers CONSTANT)
  public:
    // The list keeps its order, which decides which player a lookup finds if two share a number.
    const QList<PlayerOnFormation>& FormationPlayers() const { return jugadoresFormacion; }

  private:
    QList<PlayerOnFormation> jugadoresFormacion;

    JARDIN_READ_ONLY_RECORD(TeamFormation, jugadoresFormacion)
};

}  // namespace jardin
