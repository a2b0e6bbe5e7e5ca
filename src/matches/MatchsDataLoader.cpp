/*
 * Fetches the match document, decodes it and keeps the result for lookups by match id and shirt
 * number. A load starts on awake or on request and runs as a routine; lookups read the last
 * document that decoded, so they return nothing until a load has succeeded.
 */
#include "MatchsDataLoader.h"

#include <algorithm>

#include "matches/MatchesLog.h"
#include "services/Json.h"
#include "services/WebClient.h"

namespace jardin {

// Storing a new address does not start a load; LoadMatchsData has to be called to fetch from it.
void MatchsDataLoader::setMatchsDataUrl(const QString& url) {
    if (matchsDataUrl_ == url)
        return;
    matchsDataUrl_ = url;
    emit matchsDataUrlChanged();
}

void MatchsDataLoader::awake() {
    LoadMatchsData();
}

void MatchsDataLoader::LoadMatchsData() {
    // A newer load replaces an older one still on its way.
    routines.stop(loading_);
    loading_ = routines.start(LoadMatchsDataRoutine(matchsDataUrl_));
}

// The address is taken by value so that the routine keeps its own copy while it waits, even if the
// property changes.
Routine MatchsDataLoader::LoadMatchsDataRoutine(QString url) {
    const WebResponse response = co_await WebClient::send(WebRequest::get(url));
    if (response.failed()) {
        qCWarning(lcMatches).noquote()
            << "the match document could not be loaded:" << response.errorString;
        co_return;
    }
    qCInfo(lcMatches).noquote() << response.text();
    QString reason;
    std::optional<MatchsData> document = decodeJson<MatchsData>(response.body, &reason);
    if (!document) {
        // The matches of the previous load stay.
        qCWarning(lcMatches).noquote() << "could not decode the match document:" << reason;
        co_return;
    }
    // The whole document is replaced before matchsDataLoaded is emitted, so listeners already look
    // up the new matches.
    matchsData_ = std::move(document);
    if (!matchsData_->MatchsDataList().isEmpty())
        qCInfo(lcMatches).noquote() << matchsData_->MatchsDataList().first().LocalTeamName();
    emit matchsDataLoaded();
}

std::optional<MatchData> MatchsDataLoader::GetMatchDataFromId(int matchId) const {
    if (!matchsData_)
        return std::nullopt;
    const auto& matches = matchsData_->MatchsDataList();
    const auto match = std::find_if(matches.cbegin(), matches.cend(),
                                    [&](const MatchData& m) { return m.MatchId() == matchId; });
    if (match == matches.cend())
        return std::nullopt;
    // The match is returned as a copy, so it outlives a later load that replaces the document.
    return *match;
}

std::optional<PlayerOnFormation> MatchsDataLoader::GetMatchPlayer(int matchId,
                                                                  bool isLocalTeamPlayer,
                                                                  int playerNumber) const {
    const std::optional<MatchData> match = GetMatchDataFromId(matchId);
    if (!match)
        return std::nullopt;
    // This refers into the local copy of the match, which ends with the method; the player is
    // therefore returned by value.
    const TeamFormation& formation =
        isLocalTeamPlayer ? match->localTeamFormation() : match->visitingTeamFormation();
    const auto& players = formation.FormationPlayers();
    const auto player = std::find_if(players.cbegin(), players.cend(), [&](const auto& p) {
        return p.PlayerNumber() == playerNumber;
    });
    if (player == players.cend())
        return std::nullopt;
    return *player;
}

}  // namespace jardin
