// The match data: the document that comes with the app, the two lookups, a document served over
// HTTP, and documents that are malformed or missing.

#include <QSet>
#include <QTest>

#include "LogRecorder.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "matches/MatchsDataLoader.h"

using namespace jardin;

namespace {

// Two matches, ids 7 and 9; in match 9 the visiting formation has numbers 1 and 10.
const QByteArray kTwoMatches = R"({"datosPartidos":[
 {"idPartido":7,"nombreCampeonato":"Liga","nombreEquipoLocal":"Rojos","nombreEquipoVisitante":"Azules",
  "resultadoEquipoLocal":1,"resultadoEquipoVisitante":0,
  "formacionEquipoLocal":{"jugadoresFormacion":[{"nombreJugador":"Uno","numeroJugador":10,"posicionJugador":3}]},
  "formacionEquipoVisitante":{"jugadoresFormacion":[]},
  "eventosPartido":[{"eventoEquipoLocal":true,"tipoEvento":4,"minutosEvento":12,"segundosEvento":30,
                     "numeroPrimerJugadorEvento":10,"numeroSegundoJugadorEvento":0}]},
 {"idPartido":9,"nombreCampeonato":"Liga","nombreEquipoLocal":"Verdes","nombreEquipoVisitante":"Blancos",
  "resultadoEquipoLocal":2,"resultadoEquipoVisitante":2,
  "formacionEquipoLocal":{"jugadoresFormacion":[{"nombreJugador":"Local diez","numeroJugador":10,"posicionJugador":2}]},
  "formacionEquipoVisitante":{"jugadoresFormacion":[
    {"nombreJugador":"Portero","numeroJugador":1,"posicionJugador":0},
    {"nombreJugador":"Goleador","numeroJugador":10,"posicionJugador":3},
    {"nombreJugador":"Otro diez","numeroJugador":10,"posicionJugador":1}]},
  "eventosPartido":[]}]})";

}  // namespace

// Qt Test calls init() and cleanup() around each data row as well as each plain test, so no
// platform state carries over from one row to the next. The loaders, servers and log recorders are
// locals of the test functions and are destroyed before cleanup() resets the platform.
class MatchDataTest : public QObject {
    Q_OBJECT

  private slots:
    void init() { platform_ = std::make_unique<test::TestPlatform>(); }
    void cleanup() { platform_.reset(); }

    void theShippedDocumentHasEverything() {
        // The recorder has to exist before complete() starts the load, because the checks below
        // look for text logged while the document is being loaded.
        test::LogRecorder log("jardin.matches");
        MatchsDataLoader loader;
        // Before complete() nothing is loaded, and a lookup must answer with an empty result.
        QVERIFY(!loader.GetMatchDataFromId(7));
        loader.complete();
        QVERIFY(platform_->waitFor([&] { return loader.matchsData().has_value(); }));
        const QList<MatchData>& matches = loader.matchsData()->MatchsDataList();
        QVERIFY(matches.size() >= 3);
        QVERIFY(log.contains(matches.first().LocalTeamName()));
        QVERIFY(log.contains(QStringLiteral("\"datosPartidos\"")));

        // The kinds are gathered over all matches, so no single match needs every kind. Comparing
        // whole sets also fails on a kind outside 0 to 6, not just on a missing one.
        QSet<int> kinds;
        for (const MatchData& match : matches) {
            QVERIFY(!match.ChampionshipName().isEmpty());
            QCOMPARE(match.localTeamFormation().FormationPlayers().size(), 11);
            QCOMPARE(match.visitingTeamFormation().FormationPlayers().size(), 11);
            for (const MatchEvent& event : match.MathcEvents())
                kinds.insert(event.EventType());
        }
        QCOMPARE(kinds, (QSet<int>{0, 1, 2, 3, 4, 5, 6}));
        // The size check above makes first() valid here. The second argument picks the side, true
        // for the local team.
        const auto keeper = loader.GetMatchPlayer(matches.first().MatchId(), true, 1);
        QVERIFY(keeper);
        QCOMPARE(keeper->PlayerPosition(), PlayerOnFormation::ARQUERO);
    }

    void lookups_data() {
        QTest::addColumn<int>("matchId");
        QTest::addColumn<bool>("local");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("player");  // empty: none
        // Two visiting players of match 9 wear number 10. The lookup must return the one listed
        // first, Goleador, not Otro diez.
        QTest::newRow("visiting ten") << 9 << false << 10 << "Goleador";
        QTest::newRow("home ten") << 9 << true << 10 << "Local diez";
        QTest::newRow("visiting one") << 9 << false << 1 << "Portero";
        // Number 1 exists in match 9, but only on the visiting side, so this row fails if the
        // lookup searches the wrong formation.
        QTest::newRow("no such number") << 9 << true << 1 << "";
        // The local side of match 7 does have a number 10, so an empty visiting formation must not
        // fall back to the other team.
        QTest::newRow("empty formation") << 7 << false << 10 << "";
        QTest::newRow("no such match") << 3 << true << 10 << "";
    }

    void lookups() {
        QFETCH(int, matchId);
        QFETCH(bool, local);
        QFETCH(int, number);
        QFETCH(QString, player);
        test::StubHttpServer server;
        QVERIFY(server.listen());
        // Both the reply and the URL must be set before complete(), which sends the request.
        server.setReply(200, kTwoMatches);
        MatchsDataLoader loader;
        loader.setMatchsDataUrl(server.baseUrl() + "/MatchsData.json");
        loader.complete();
        QVERIFY(platform_->waitFor([&] { return loader.matchsData().has_value(); }));

        // A plain GET: the document is not the backend's, so no token goes with it.
        QCOMPARE(server.requests.size(), 1);
        QCOMPARE(server.requests.first().method, QByteArray("GET"));
        QCOMPARE(server.requests.first().target, QByteArray("/MatchsData.json"));
        QVERIFY(!server.requests.first().header("Authorization"));

        QCOMPARE(loader.GetMatchDataFromId(9)->VisitingTeamName(), QString("Blancos"));
        QVERIFY(!loader.GetMatchDataFromId(3));
        const auto found = loader.GetMatchPlayer(matchId, local, number);
        // An empty name in the row means that no player may be found. The details are compared
        // only when there is one, as reading an empty result would be undefined.
        QCOMPARE(found.has_value(), !player.isEmpty());
        if (found) {
            QCOMPARE(found->PlayerName(), player);
            QCOMPARE(found->PlayerNumber(), number);
        }
        // The event is copied, so card does not depend on the lifetime of what the lookup returns.
        // It is the only event of match 7, whose type 4 must decode to the yellow card.
        const MatchEvent card = loader.GetMatchDataFromId(7)->MathcEvents().first();
        QCOMPARE(card.EventType(), MatchEvent::TARGETA_AMARILLA);
        QVERIFY(card.isLocalTeamEvent());
        QCOMPARE(card.EventMinutes(), 12);
        QCOMPARE(card.EventSeconds(), 30);
        QCOMPARE(card.EventFirstPlayerNumber(), 10);
    }

    void aBadLoadKeepsThePreviousMatches_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("logged");
        QTest::newRow("not JSON") << 200 << QByteArray("<html>no</html>") << "could not decode";
        // This body is valid JSON with a wrong type. The load has to fail rather than turn "siete"
        // into a default id such as 0.
        QTest::newRow("text for a number")
            << 200 << QByteArray(R"({"datosPartidos":[{"idPartido":"siete"}]})")
            << "could not decode";
        QTest::newRow("object for a list")
            << 200 << QByteArray(R"({"datosPartidos":{"idPartido":7}})") << "could not decode";
        // The wrong type sits inside a player of a formation, so an error at that depth must
        // reject the whole document. The two adjacent raw literals join into one string.
        QTest::newRow("position as text")
            << 200
            << QByteArray(R"({"datosPartidos":[{"formacionEquipoLocal":{"jugadoresFormacion":)"
                          R"([{"posicionJugador":"ARQUERO"}]}}]})")
            << "could not decode";
        // The body parses as JSON, so it is the status that must make this load fail, with a
        // different message from the decoding errors.
        QTest::newRow("not found") << 404 << QByteArray("{}") << "could not be loaded";
    }

    void aBadLoadKeepsThePreviousMatches() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, logged);
        test::StubHttpServer server;
        QVERIFY(server.listen());
        server.setReply(200, kTwoMatches);
        MatchsDataLoader loader;
        loader.setMatchsDataUrl(server.baseUrl() + "/MatchsData.json");
        loader.complete();
        QVERIFY(platform_->waitFor([&] { return loader.matchsData().has_value(); }));

        // The reply is swapped only after the first load has finished, otherwise that load could
        // receive the bad body and leave nothing to preserve.
        server.setReply(status, body);
        test::LogRecorder log("jardin.matches");
        loader.LoadMatchsData();
        // The first load made one request, so a count of 2 shows that the second reached the
        // server. The log message shows that its reply was also handled; without that wait, the
        // checks below could pass before the bad reply arrived.
        QVERIFY(platform_->waitFor(
            [&] { return server.requests.size() == 2 && log.contains(logged); }));
        QCOMPARE(loader.matchsData()->MatchsDataList().size(), 2);
        QCOMPARE(loader.GetMatchPlayer(9, false, 10)->PlayerName(), QString("Goleador"));
    }

    void aMissingDocumentLoadsNothing() {
        test::LogRecorder log("jardin.matches");
        MatchsDataLoader loader;
        loader.setMatchsDataUrl("qrc:/no/such/MatchsData.json");
        loader.complete();
        // With nothing loaded, matchsData() never gains a value to wait for, so the logged failure
        // marks the end of the attempt.
        QVERIFY(platform_->waitFor([&] { return log.contains("could not be loaded"); }));
        QVERIFY(!loader.matchsData());
        QVERIFY(!loader.GetMatchPlayer(7, true, 1));
    }

  private:
    std::unique_ptr<test::TestPlatform> platform_;
};

// The guiless main creates a QCoreApplication, so the tests need no display. The moc include below
// is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(MatchDataTest)
#include "tst_match_data.moc"
