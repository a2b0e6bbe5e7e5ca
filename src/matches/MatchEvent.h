/*
 * Describes one timeline event as a small value that the JSON reader fills and C++ or QML reads.
 * The accessors return the private fields as they were read, without checking ranges or whether a
 * shirt number exists in a formation.
 */
#pragma once

#include <QObject>

#include "matches/ReadOnlyRecord.h"

namespace jardin {

// One moment of a match's timeline: what happened, when, and the players involved (by shirt
// number; the second is, for instance, the incoming player of a substitution).
class MatchEvent {
    Q_GADGET
    Q_PROPERTY(bool isLocalTeamEvent READ isLocalTeamEvent CONSTANT)
    Q_PROPERTY(matchEventType EventType READ EventType CONSTANT)
    Q_PROPERTY(int EventMinutes READ EventMinutes CONSTANT)
    Q_PROPERTY(int EventSeconds READ EventSeconds CONSTANT)
    Q_PROPERTY(int EventFirstPlayerNumber READ EventFirstPlayerNumber CONSTANT)
    Q_PROPERTY(int EventSecondPlayerNumber READ EventSecondPlayerNumber CONSTANT)
  public:
    // The numbers are explicit, so moving a name within the list does not change its value.
    enum matchEventType {
        GOL = 0,
        DISPARO = 1,
        SALVADA_CRITICA = 2,
        ERROR_GARRAFAL = 3,
        TARGETA_AMARILLA = 4,
        TARGETA_ROJA = 5,
        CAMBIO_JUGADOR = 6,
    };
    // Makes the names known to the meta-object system, so QML can use them and debug output can
    // print them.
    Q_ENUM(matchEventType)

    bool isLocalTeamEvent() const { return eventoEquipoLocal; }
    matchEventType EventType() const { return tipoEvento; }
    qint32 EventMinutes() const { return minutosEvento; }
    qint32 EventSeconds() const { return segundosEvento; }
    qint32 EventFirstPlayerNumber() const { return numeroPrimerJugadorEvento; }
    qint32 EventSecondPlayerNumber() const { return numeroSegundoJugadorEvento; }

  private:
    // A null record keeps these defaults and so reads as a GOL of the visiting team at minute 0,
    // second 0.
    bool eventoEquipoLocal = false;
    matchEventType tipoEvento = GOL;
    qint32 minutosEvento = 0;
    qint32 segundosEvento = 0;
    qint32 numeroPrimerJugadorEvento = 0;
    qint32 numeroSegundoJugadorEvento = 0;

    JARDIN_READ_ONLY_RECORD(MatchEvent, eventoEquipoLocal, tipoEvento, minutosEvento,
                            segundosEvento, numeroPrimerJugadorEvento, numeroSegundoJugadorEvento)
};

}  // namespace jardin
