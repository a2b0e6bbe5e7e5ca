#include <QTest>
#include <memory>

#include "DemoBackend.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "WallScene.h"
#include "runtime/PictureStore.h"
#include "runtime/Ticks.h"
#include "runtime/view/Picture.h"
#include "services/WebClient.h"
#include "ui/LoadState.h"
#include "wall/PostManager.h"
#include "wall/PostObject.h"

using namespace jardin;
using namespace jardin::test;

namespace {

using Wall = WallScene;

// This family can see 14 posts in all. The page sizes chosen in the tests rest on that total: 5 +
// 5 + 4, 7 + 7, or everything in one page of 20.
constexpr const char* kFamily = "familia.gomez@jardin.demo";
// Ticks of the manual clock's start, 2024-03-05 09:00.
constexpr qint64 kNowTicks = 638452260000000000;

QString query(const test::DemoBackend::ReceivedRequest& request) {
    return QString::fromStdString(request.query);
}

// The result is compared with the raw query as text, so the order of the two parameters is part of
// the check.
QString pageQuery(qint64 ticks, int amount) {
    return QStringLiteral("fromdate=%1&amount=%2").arg(ticks).arg(amount);
}

// A date without an offset is read as local time, which is what the tick conversion expects.
qint64 ticksOf(const char* isoDate) {
    return Ticks::fromLocal(QDateTime::fromString(QString::fromLatin1(isoDate), Qt::ISODate));
}

}  // namespace

class PostFeedTest : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TestPlatform> platform;
    // Declared after the platform and therefore destroyed before it, in the same order that
    // cleanup() uses.
    std::unique_ptr<test::DemoBackend> backend;

    // Lets the page arrive and every card be built, one per frame.
    void finishPage(Wall& wall) {
        // A timeout here marks the test as failed but returns only from this helper; the calling
        // test carries on with its next line.
        QVERIFY(platform->waitFor([&] { return !wall.manager.gettingPostData(); }, 10000));
        platform->tick(2);
    }

  private slots:
    // The platform comes first, so its clock is in place before the backend starts. Signing in
    // must precede the first page, because the request has to carry a user.
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        backend = std::make_unique<test::DemoBackend>();
        QVERIFY(backend->start());
        QVERIFY(backend->signIn(kFamily));
    }
    void cleanup() {
        backend.reset();
        platform.reset();
    }

    // Building the wall only arranges the view. No request may go out until the panel is shown.
    void createdWallSetsUpTheView() {
        Wall wall;
        QVERIFY(wall.postScroll.inertia());
        QCOMPARE(wall.loadingIcon.width(), 70.0);
        QCOMPARE(wall.loadingIcon.height(), 70.0);
        QCOMPARE(wall.postParent.siblingIndex(&wall.firstPost), 0);
        QCOMPARE(backend->received("post").size(), 0);
    }

    void showingRequestsTheNewestPageAndBuildsOneCardPerFrame() {
        Wall wall;
        // Panel, loading flag and indicator all change inside this call, before any answer can
        // arrive.
        wall.manager.SetPanelStatus(true);
        QVERIFY(wall.panel.active());
        QVERIFY(wall.manager.gettingPostData());
        QVERIFY(wall.loadingIcon.active());

        // The answer is handled without any frame: the first card comes with it.
        QTRY_COMPARE(wall.cards().size(), 1);
        const auto requests = backend->received("post");
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QString::fromStdString(requests[0].method), QString("GET"));
        QCOMPARE(QString::fromStdString(requests[0].path), QString("/api/post"));
        // Ties the written constant to the platform's clock, so a changed start time fails here
        // and not in the less readable query comparison.
        QCOMPARE(Ticks::fromLocal(platform->clock().now()), kNowTicks);
        QCOMPARE(query(requests[0]), pageQuery(kNowTicks, 5));
        QVERIFY(!requests[0].user.empty());

        // Frames are advanced one at a time. The first card came with the answer, so four more
        // frames take the count from 2 to 5.
        for (int expected = 2; expected <= 5; ++expected) {
            platform->frames().tick();
            QCOMPARE(wall.cards().size(), expected);
        }
        // The indicator hides with the last card and shrinks from 70 to 47, the size it keeps at
        // the foot of the list. One further frame is enough to clear the loading flag.
        QVERIFY(!wall.loadingIcon.active());
        QCOMPARE(wall.loadingIcon.width(), 47.0);
        platform->frames().tick();
        QVERIFY(!wall.manager.gettingPostData());
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(wall.titles(),
                 QStringList({"Hoy en la Sala Verde", "Acto de bienvenida", "Reunión de apoderados",
                              "Huerto de la Sala Amarilla", "Circular de marzo"}));
        // The last post of the page becomes the anchor from which the next request is dated.
        QCOMPARE(wall.manager.lastPostLoaded()->title, QString("Circular de marzo"));
        QCOMPARE(wall.cards().first()->postDateTMP()->text(), QString("04 marzo 2024"));
        // The indicator now sits at the foot of the list; the end card stays hidden.
        QCOMPARE(wall.postParent.siblingIndex(&wall.loadingIcon), wall.postParent.count() - 1);
        QVERIFY(!wall.firstPost.active());
    }

    void scrollingToTheEndLoadsPagesUntilTheEndCard() {
        Wall wall;
        wall.manager.SetPanelStatus(true);
        finishPage(wall);

        wall.scrollToEnd(0);  // exactly at the end: not past it
        platform->tick();
        QCOMPARE(backend->received("post").size(), 1);

        // One unit past the end is enough, and the loading flag is set within the scroll call
        // itself.
        wall.scrollToEnd(1);
        QVERIFY(wall.manager.gettingPostData());
        finishPage(wall);
        auto requests = backend->received("post");
        QCOMPARE(requests.size(), 2);
        // The date is the last loaded post's date less one second, which keeps that post from
        // being delivered twice.
        QCOMPARE(query(requests[1]), pageQuery(ticksOf("2024-02-29T09:29:59"), 5));
        QCOMPARE(wall.cards().size(), 10);
        QVERIFY(!wall.firstPost.active());

        wall.scrollToEnd(2);
        finishPage(wall);
        requests = backend->received("post");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(query(requests[2]), pageQuery(ticksOf("2024-02-22T10:39:59"), 5));
        // The third page brings 4 posts where 5 were asked for. A short page means that nothing
        // older is left, so the end card appears at once, without another request.
        QCOMPARE(wall.cards().size(), 14);
        QVERIFY(wall.firstPost.active());
        QCOMPARE(wall.postParent.siblingIndex(&wall.firstPost), wall.postParent.count() - 1);
        QCOMPARE(wall.titles().last(), QString("Bienvenidos"));
        // The family of another course never sees the other family's post.
        QVERIFY(!wall.titles().contains("Entrevista personal"));

        // Once the end card is shown, scrolling further must not send anything; the count stays at
        // 3 even after some frames.
        wall.scrollToEnd(3);
        platform->tick(3);
        QCOMPARE(backend->received("post").size(), 3);
    }

    void aFullPageFollowedByAnEmptyOneEndsTheWall() {
        // With pages of 7, the 14 posts fill exactly two pages. Neither is short, so the end
        // becomes known only through a third, empty answer.
        Wall wall(7);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        wall.scrollToEnd(1);
        finishPage(wall);
        QCOMPARE(wall.cards().size(), 14);
        QVERIFY(!wall.firstPost.active());
        const QString last = wall.manager.lastPostLoaded()->date;

        wall.scrollToEnd(2);
        finishPage(wall);
        QCOMPARE(backend->received("post").size(), 3);
        QCOMPARE(wall.cards().size(), 14);
        QVERIFY(wall.firstPost.active());
        // An empty page has no last post, so the anchor must keep its earlier value.
        QCOMPARE(wall.manager.lastPostLoaded()->date, last);
    }

    void aPostOfTheSameSecondBehindThePageBoundaryIsSkipped() {
        // A page of 3 ends at a post of 12:00:00, and the next request starts at 11:59:59. Another
        // post of 12:00:00 falls between the two and is not loaded, so the fourth title is already
        // the following one.
        Wall wall(3);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        QCOMPARE(wall.titles().last(), QString("Reunión de apoderados"));
        wall.scrollToEnd(1);
        finishPage(wall);
        QCOMPARE(query(backend->received("post")[1]), pageQuery(ticksOf("2024-03-01T11:59:59"), 3));
        QCOMPARE(wall.titles().at(3), QString("Circular de marzo"));
        QVERIFY(!wall.titles().contains("Huerto de la Sala Amarilla"));
    }

    void hidingWhileLoadingDropsTheAnswerAndShowingStartsAgain() {
        Wall wall;
        backend->server().setDelay("post", 300);
        wall.manager.SetPanelStatus(true);
        QVERIFY(wall.manager.gettingPostData());
        wall.manager.SetPanelStatus(false);
        QVERIFY(!wall.manager.gettingPostData());
        QVERIFY(!wall.loadingIcon.active());
        QCOMPARE(wall.manager.routines.count(), 0);
        QCOMPARE(WebClient::inFlight(), 0);  // aborted at once
        // The abandoned request, if it reached the server at all, has been answered by now.
        const int reached = static_cast<int>(backend->received("post").size());
        QCOMPARE(settledAnswers(*platform, *backend, reached), reached);
        QCOMPARE(wall.cards().size(), 0);

        backend->server().clearHooks();
        platform->clock().advance(60'000);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        const auto requests = backend->received("post");
        QVERIFY(!requests.isEmpty());
        QCOMPARE(query(requests.last()), pageQuery(kNowTicks + 60 * 10'000'000LL, 5));
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(wall.titles().first(), QString("Hoy en la Sala Verde"));
    }

    void hidingClearsTheShownCardsAndTheEndCard() {
        // A page of 20 is larger than the 14 posts, so one load yields both the cards and the end
        // card that hiding has to clear.
        Wall wall(20);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        QCOMPARE(wall.cards().size(), 14);
        QVERIFY(wall.firstPost.active());
        wall.manager.SetPanelStatus(false);
        QCOMPARE(wall.cards().size(), 0);
        QVERIFY(!wall.firstPost.active());
        // The fixed objects stay under the list.
        QVERIFY(wall.postParent.siblingIndex(&wall.firstPost) >= 0);
        QVERIFY(wall.postParent.siblingIndex(&wall.loadingIcon) >= 0);
        // The anchor survives clearing; a fresh load replaces it.
        QVERIFY(wall.manager.lastPostLoaded().has_value());
    }

    // Before each page, the first and the next ones, the wall releases the pictures nothing
    // refers to any more; pictures still shown stay.
    void aFailedFirstPageShowsTheFailureAndRetryAsksForTheSamePage_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("fault");
        QTest::addColumn<bool>("malformed");
        QTest::newRow("server error") << 500 << 0 << false;
        QTest::newRow("unauthorised") << 401 << 0 << false;
        QTest::newRow("not JSON") << 0 << 0 << true;
        QTest::newRow("no answer") << 0 << int(server::ServerFault::RefuseConnection) << false;
    }
    void aFailedFirstPageShowsTheFailureAndRetryAsksForTheSamePage() {
        QFETCH(int, status);
        QFETCH(int, fault);
        QFETCH(bool, malformed);
        test::LogRecorder servicesLog(QStringLiteral("jardin.services"));
        Wall wall;
        if (status)
            backend->server().setFailure("post", status);
        backend->server().setFault("post", server::ServerFault(fault));
        backend->server().setMalformed("post", malformed);
        wall.manager.SetPanelStatus(true);
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loading);
        QVERIFY(platform->waitFor(
            [&] { return wall.manager.loadState()->status() == LoadState::Status::Failed; },
            10000));
        QVERIFY(!wall.manager.gettingPostData());
        platform->tick();
        QVERIFY(!wall.loadingIcon.active());
        QCOMPARE(wall.cards().size(), 0);
        QVERIFY(!servicesLog.lines().isEmpty());
        const auto failed = backend->received("post");

        backend->server().clearHooks();
        wall.manager.loadState()->retry();
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loading);
        finishPage(wall);
        const auto requests = backend->received("post");
        QCOMPARE(requests.size(), failed.size() + 1);
        QCOMPARE(query(requests.last()), pageQuery(kNowTicks, 5));
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loaded);
    }

    // An answer without end, or one that inflates without end, is cut at the size limit: the
    // wall shows its failed state, not an empty wall, and "Reintentar" asks again.
    void anEndlessAnswerShowsTheFailedState_data() {
        QTest::addColumn<bool>("bomb");
        QTest::newRow("endless chunks") << false;
        QTest::newRow("gzip bomb") << true;
    }
    void anEndlessAnswerShowsTheFailedState() {
        QFETCH(bool, bomb);
        test::StubHttpServer hostile;
        QVERIFY(hostile.listen());
        hostile.setReply(bomb ? test::StubHttpServer::gzipBomb()
                              : test::StubHttpServer::endlessEnvelope());
        test::ServicesTestConfig::pointAt(hostile.baseUrl());
        Wall wall;
        wall.manager.SetPanelStatus(true);
        QVERIFY(platform->waitFor(
            [&] { return wall.manager.loadState()->status() == LoadState::Status::Failed; },
            10000));
        QCOMPARE(wall.manager.loadState()->failedText(), QString("No se pudo cargar."));
        QCOMPARE(wall.cards().size(), 0);
        // The default limit of 16 MiB, plus what the connection may hold on the way.
        QVERIFY2(hostile.bodyBytesWritten() < (32 << 20),
                 qPrintable(QString::number(hostile.bodyBytesWritten())));

        test::ServicesTestConfig::pointAt(backend->baseUrl());
        wall.manager.loadState()->retry();
        finishPage(wall);
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loaded);
    }

    void aFailedFurtherPageShowsTheFailureAtTheFootAndRetryFetchesThatPage() {
        Wall wall;
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        backend->server().setFailure("post", 500);
        wall.scrollToEnd(1);
        QCOMPARE(wall.manager.pageState()->status(), LoadState::Status::Loading);
        QVERIFY(platform->waitFor(
            [&] { return wall.manager.pageState()->status() == LoadState::Status::Failed; },
            10000));
        QVERIFY(!wall.manager.gettingPostData());
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loaded);
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(backend->received("post").size(), 2);

        // Scrolling on does not ask the failing backend again: the foot waits for "Reintentar".
        wall.scrollToEnd(5);
        QVERIFY(!wall.manager.gettingPostData());

        backend->server().clearHooks();
        wall.manager.pageState()->retry();
        QVERIFY(wall.manager.gettingPostData());
        finishPage(wall);
        auto requests = backend->received("post");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(query(requests[2]), query(requests[1]));
        QCOMPARE(query(requests[2]), pageQuery(ticksOf("2024-02-29T09:29:59"), 5));
        QCOMPARE(wall.cards().size(), 10);
        QCOMPARE(wall.manager.pageState()->status(), LoadState::Status::Idle);

        // And the wall pages on to its end.
        wall.scrollToEnd(6);
        finishPage(wall);
        QCOMPARE(backend->received("post").size(), 4);
        QCOMPARE(wall.cards().size(), 14);
        QVERIFY(wall.firstPost.active());
    }

    // The last post of a page has a date that cannot be read: the next page starts one second
    // before the last one that can.
    void aPostWithAnUnreadableDateDoesNotStopThePaging() {
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        const qint64 nextAnchor = ticksOf("2024-03-03T09:59:59");
        stub.setHandler([&](const test::StubHttpServer::Request& request) {
            const QByteArray page =
                request.target.contains("fromdate=" + QByteArray::number(nextAnchor))
                    ? R"([{"id":4,"title":"Salida al parque","date":"2024-03-01T10:00:00"}])"
                    : R"([{"id":1,"title":"Hoy","date":"2024-03-04T10:00:00"},
                          {"id":2,"title":"Ayer","date":"2024-03-03T10:00:00"},
                          {"id":3,"title":"Sin fecha","date":"ayer por la tarde"}])";
            return test::StubHttpServer::Reply(
                200,
                R"({"operations":[{"dataType":"x","errors":[],"data":{"posts":)" + page + "}}]}");
        });
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        test::LogRecorder wallLog(QStringLiteral("jardin.wall"));
        Wall wall(3);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        QCOMPARE(wall.titles(), QStringList({"Hoy", "Ayer", "Sin fecha"}));

        wall.scrollToEnd(1);
        QVERIFY(wall.manager.gettingPostData());
        finishPage(wall);
        QCOMPARE(stub.requests.size(), 2);
        QVERIFY(stub.requests[1].target.contains("fromdate=" + QByteArray::number(nextAnchor)));
        QCOMPARE(wall.titles().last(), QString("Salida al parque"));
        QVERIFY(wall.firstPost.active());
        QVERIFY(wallLog.contains(QStringLiteral("ayer por la tarde")));
    }

    void pullingPastTheTopLoadsTheWallAgainFromNow() {
        Wall wall;
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        wall.scrollToEnd(1);
        finishPage(wall);
        QCOMPARE(wall.cards().size(), 10);

        // Not far enough: nothing happens.
        wall.manager.loadState()->pullReleased(LoadState::kRefreshDistance - 1);
        QVERIFY(!wall.manager.gettingPostData());
        QCOMPARE(wall.cards().size(), 10);

        wall.manager.loadState()->pullReleased(LoadState::kRefreshDistance);
        QCOMPARE(wall.manager.loadState()->status(), LoadState::Status::Loading);
        finishPage(wall);
        const auto requests = backend->received("post");
        QCOMPARE(requests.size(), 3);
        QCOMPARE(query(requests[2]), pageQuery(kNowTicks, 5));
        QCOMPARE(wall.cards().size(), 5);
        QCOMPARE(wall.titles().first(), QString("Hoy en la Sala Verde"));
    }

    // The last post of a page dated at a midnight that the device's zone skips (Chile on
    // 2024-09-08) still anchors the next page one second before it. Also run under
    // TZ=America/Santiago and TZ=Asia/Tokyo.
    void aPostAtASkippedMidnightAnchorsTheNextPage() {
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        stub.setReply(200, R"({"operations":[{"dataType":"PostDataServiceResponse","errors":[],
            "data":{"posts":[
              {"id":3,"title":"Fiestas Patrias","description":"","date":"2024-09-09T10:00:00"},
              {"id":2,"title":"Ensayo de cueca","description":"","date":"2024-09-08T12:00:00"},
              {"id":1,"title":"Domingo","description":"","date":"2024-09-08T00:00:00"}]}}]})");
        test::ServicesTestConfig::pointAt(stub.baseUrl());
        Wall wall(3);
        wall.manager.SetPanelStatus(true);
        finishPage(wall);
        QCOMPARE(wall.titles(), (QStringList{"Fiestas Patrias", "Ensayo de cueca", "Domingo"}));
        QCOMPARE(wall.cards().last()->postDateTMP()->text(), QString("08 septiembre 2024"));
        wall.scrollToEnd(1);
        QVERIFY(platform->waitFor([&] { return stub.answered == 2; }));
        // 2024-09-07 23:59:59
        QCOMPARE(QString::fromLatin1(stub.requests[1].target).section('?', 1),
                 pageQuery(638613503990000000, 3));
    }

    // Both the "T" and the space between date and time are accepted.
    void stringToDateTimeReadsTheBackendDates_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDateTime>("expected");
        QTest::newRow("ISO") << "2024-03-04T16:30:00"
                             << QDateTime(QDate(2024, 3, 4), QTime(16, 30));
        QTest::newRow("space") << "2024-03-04 16:30:05"
                               << QDateTime(QDate(2024, 3, 4), QTime(16, 30, 5));
    }
    void stringToDateTimeReadsTheBackendDates() {
        QFETCH(QString, text);
        QFETCH(QDateTime, expected);
        QCOMPARE(PostManager::StringToDateTime(text).value(), expected);
        // Text that is no date gives an empty result, so callers have to check before using the
        // value.
        QVERIFY(!PostManager::StringToDateTime("mañana").has_value());
    }
};

QTEST_MAIN(PostFeedTest)
#include "tst_post_feed.moc"
