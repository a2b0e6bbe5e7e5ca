#pragma once

#include <QString>
#include <optional>

#include "matches/MatchsData.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"

namespace jardin {

// Loads every match from the match document when created (and on LoadMatchsData) and looks up
// matches and players for a match viewer.
class MatchsDataLoader : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    // Where the match document is; by default the copy that comes with the app.
    Q_PROPERTY(
        QString matchsDataUrl READ matchsDataUrl WRITE setMatchsDataUrl NOTIFY matchsDataUrlChanged)
  public:
    static inline const QString kDefaultMatchsDataUrl =
        QStringLiteral("qrc:/qt/qml/Jardin/Matches/MatchsData.json");

    explicit MatchsDataLoader(QObject* parent = nullptr) : Component(parent) {}

    QString matchsDataUrl() const { return matchsDataUrl_; }
    void setMatchsDataUrl(const QString& url);

    // The matches of the last successful load; nothing before one.
    const std::optional<MatchsData>& matchsData() const { return matchsData_; }

    void LoadMatchsData();
    // The first match with that id, or nothing.
    std::optional<MatchData> GetMatchDataFromId(int matchId) const;
    // In that match, the first player of the home (or visiting) formation with that shirt number,
    // or nothing.
    std::optional<PlayerOnFormation> GetMatchPlayer(int matchId, bool isLocalTeamPlayer,
                                                    int playerNumber) const;

  signals:
    void matchsDataUrlChanged();
    void matchsDataLoaded();

  protected:
    void awake() override;

  private:
    Routine LoadMatchsDataRoutine(QString url);

    QString matchsDataUrl_ = kDefaultMatchsDataUrl;
    std::optional<MatchsData> matchsData_;
    RoutineRef loading_;
};

}  // namespace jardin
