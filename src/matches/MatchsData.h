/*
 * Wraps the list of matches at the root of the document; the JSON reader fills it, and the loader
 * searches it by match id.
 */
#pragma once

#include <QList>
#include <QObject>

#include "matches/MatchData.h"
#include "matches/ReadOnlyRecord.h"

namespace jardin {

// The match document: every match.
class MatchsData {
    Q_GADGET
    Q_PROPERTY(QList<jardin::MatchData> MatchsDataList READ MatchsDataList CONSTANT)
  public:
    const QList<MatchData>& MatchsDataList() const { return datosPartidos; }

  private:
    QList<MatchData> datosPartidos;

    JARDIN_READ_ONLY_RECORD(MatchsData, datosPartidos)
};

}  // namespace jardin
