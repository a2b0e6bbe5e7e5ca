/*
 * Holds a player's name, shirt number and position, filled by the JSON reader and read through
 * accessors. The loader finds a player by comparing the number.
 */
#pragma once

#include <QObject>
#include <QString>

#include "matches/ReadOnlyRecord.h"

namespace jardin {

// One player of a team's formation; the shirt number identifies them within the team.
class PlayerOnFormation {
    Q_GADGET
    Q_PROPERTY(QString PlayerName READ PlayerName CONSTANT)
    Q_PROPERTY(int PlayerNumber READ PlayerNumber CONSTANT)
    Q_PROPERTY(FieldPosition PlayerPosition READ PlayerPosition CONSTANT)
  public:
    // Q_ENUM below lets QML use these names.
    enum FieldPosition { ARQUERO = 0, DEFENSA = 1, MEDIOCAMPISTA = 2, DELANTERO = 3 };
    Q_ENUM(FieldPosition)

    QString PlayerName() const { return nombreJugador; }
    qint32 PlayerNumber() const { return numeroJugador; }
    FieldPosition PlayerPosition() const { return posicionJugador; }

  private:
    // A null record keeps these defaults: no name, number 0 and ARQUERO.
    QString nombreJugador;
    qint32 numeroJugador = 0;
    FieldPosition posicionJugador = ARQUERO;

    JARDIN_READ_ONLY_RECORD(PlayerOnFormation, nombreJugador, numeroJugador, posicionJugador)
};

}  // namespace jardin
