// The gallery past its first page: a family with more pictures than one answer holds reaches
// every one of them by scrolling, the first request stays as it always was, and a failed further
// page keeps what is shown and waits for "Reintentar". Also where each next page starts.

#include <QCoreApplication>
#include <QStandardPaths>
#include <QTest>

#include "DemoBackend.h"
#include "GalleryScene.h"
#include "SettledAnswers.h"
#include "TestPlatform.h"
#include "gallery/GaleryManager.h"
#include "gallery/GaleryThumbnail.h"
#include "gallery/GalleryPageCursor.h"
#include "runtime/Ticks.h"
#include "services/DateParser.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// Pictures shared with familia.gomez beyond the demo ones: more than one page, with many
// pictures in each second, so a page ends inside a second.
constexpr int kExtra = 1500;
// The demo items with a cell: 64 pictures and the clip.
constexpr int kDemoCells = 65;
constexpr int kCells = kExtra + kDemoCells;
constexpr int kPictureCount = 64;
constexpr qreal kViewport = 480;

QString expectedPicture(int cell) {
    return QStringLiteral("/media/picture-%1.jpg").arg(cell % kPictureCount + 1, 2, 10, QChar('0'));
}

GaleryThumbnailData item(const QString& name, const QString& date) {
    GaleryThumbnailData data;
    data.document.url = name;
    data.document.contentType = QStringLiteral("image/jpeg");
    data.date = date;
    return data;
}

// `count` items named from `first` on, dated `date`.
QList<GaleryThumbnailData> items(int first, int count, const QString& date) {
    QList<GaleryThumbnailData> out;
    for (int index = first; index < first + count; ++index)
        out << item(QString::number(index), date);
    return out;
}

QStringList names(const QList<GaleryThumbnailData>& list) {
    QStringList out;
    for (const auto& data : list)
        out << data.document.url;
    return out;
}

QStringList range(int first, int count) {
    return names(items(first, count, QString()));
}

}  // namespace

class TestGalleryPaging : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cursorStartsAtTheLastSecond_data();
    void cursorStartsAtTheLastSecond();
    void scrollingToTheEndReachesEveryPicture();
    void failedNextPageKeepsTheCellsAndRetries();

  private:
    // The grid as the view lays it out: its content grows with the cells, three to a row.
    void followCells(GalleryScene& scene);
    void scrollToEnd(GalleryScene& scene);
    QList<DemoBackend::ReceivedRequest> galleryRequests() const {
        return backend_->received(QStringLiteral("gallery"));
    }
    // Answers beyond the thumbnail downloads come to rest at `count`.
    int settledBeyondDownloads(int count);

    std::unique_ptr<TestPlatform> platform_;
    std::unique_ptr<DemoBackend> backend_;
};

void TestGalleryPaging::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
}

void TestGalleryPaging::init() {
    platform_ = std::make_unique<TestPlatform>();
    DemoBackend::Options options;
    options.extraGalleryItems = kExtra;
    options.recordLimit = 10000;  // every thumbnail download too
    backend_ = std::make_unique<DemoBackend>(options);
    QVERIFY(backend_->start());
    // After seeding, which dates the pictures back from its own now.
    platform_->clock().setNow(QDateTime::currentDateTime());
    QVERIFY(backend_->signIn(QStringLiteral("familia.gomez@jardin.demo")));
}

void TestGalleryPaging::cleanup() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    backend_.reset();
    platform_.reset();
}

void TestGalleryPaging::cursorStartsAtTheLastSecond_data() {
    QTest::addColumn<QList<GaleryThumbnailData>>("first");
    QTest::addColumn<QList<GaleryThumbnailData>>("second");
    QTest::addColumn<QStringList>("taken");
    // The date the page after the second starts from; empty: none follows.
    QTest::addColumn<QString>("nextFrom");
    const QString early = QStringLiteral("2026-05-04T10:00:01");
    const QString late = QStringLiteral("2026-05-04T10:00:02");
    const QString later = QStringLiteral("2026-05-04T10:00:03");
    // Pages of 4: [a a b b] then the second b-dated items again first.
    QTest::newRow("a page ends inside a second")
        << (items(0, 2, later) + items(2, 2, late)) << (items(2, 2, late) + items(4, 2, early))
        << range(4, 2) << early;
    QTest::newRow("the next page is short")
        << (items(0, 3, later) + items(3, 1, late)) << (items(3, 1, late) + items(4, 1, early))
        << range(4, 1) << QString();
    QTest::newRow("a second spans two pages")
        << (items(0, 1, later) + items(1, 3, late)) << (items(1, 3, late) + items(4, 1, late))
        << range(4, 1) << QString();
    QTest::newRow("a whole page in one second")
        << items(0, 4, late) << QList<GaleryThumbnailData>{} << QStringList{} << QString();
    QTest::newRow("an unreadable date ends the paging")
        << (items(0, 3, later) + items(3, 1, QStringLiteral("ayer")))
        << QList<GaleryThumbnailData>{} << QStringList{} << QString();
}

void TestGalleryPaging::cursorStartsAtTheLastSecond() {
    QFETCH(QList<GaleryThumbnailData>, first);
    QFETCH(QList<GaleryThumbnailData>, second);
    QFETCH(QStringList, taken);
    QFETCH(QString, nextFrom);
    constexpr int kAsked = 4;
    GalleryPageCursor cursor;
    QCOMPARE(names(cursor.take(first, kAsked)), names(first));
    const QString lastDate = first.constLast().date;
    if (second.isEmpty()) {
        QVERIFY(!cursor.next());  // nothing further can be asked for
        return;
    }
    QCOMPARE(cursor.next(), Ticks::fromLocal(*DateParser::parse(lastDate)));
    QCOMPARE(names(cursor.take(second, kAsked)), taken);
    if (nextFrom.isEmpty())
        QVERIFY(!cursor.next());
    else
        QCOMPARE(cursor.next(), Ticks::fromLocal(*DateParser::parse(nextFrom)));
}

void TestGalleryPaging::followCells(GalleryScene& scene) {
    scene.manager.setThumbnailsScroll(&scene.scroll);
    scene.manager.loadAheadDistance = kViewport;
    scene.scroll.setViewportHeight(kViewport);
    QObject::connect(&scene.grid, &Container::countChanged, &scene.scroll, [&scene] {
        scene.scroll.setContentHeight(std::ceil(scene.grid.count() / 3.0) * kCell);
    });
}

void TestGalleryPaging::scrollToEnd(GalleryScene& scene) {
    scene.scroll.setContentY(scene.scroll.contentHeight() - kViewport);
}

int TestGalleryPaging::settledBeyondDownloads(int count) {
    return settledAnswers(
        *platform_,
        [&] { return backend_->answered() - static_cast<int>(backend_->received("media").size()); },
        count);
}

void TestGalleryPaging::scrollingToTheEndReachesEveryPicture() {
    GalleryScene scene;
    followCells(scene);
    const qint64 now = Ticks::fromLocal(platform_->clock().now());
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor([&] { return scene.grid.count() == GaleryManager::kAmount; }));
    // Not scrolled: nothing more is asked for.
    QCOMPARE(settledBeyondDownloads(1), 1);
    QCOMPARE(scene.grid.count(), GaleryManager::kAmount);

    // The first request is the one it always was: the date of now and a thousand items.
    const auto first = galleryRequests();
    QCOMPARE(first.size(), 1);
    QCOMPARE(first[0].method, std::string("GET"));
    QCOMPARE(first[0].path, std::string("/api/gallery"));
    QCOMPARE(QString::fromStdString(first[0].query),
             QStringLiteral("fromDate=%1&amount=1000").arg(now));
    QCOMPARE(first[0].contentType, std::string("application/json"));
    QVERIFY(first[0].fields.empty());  // no body
    QCOMPARE(first[0].authScheme, std::string("Bearer"));

    // Near the end the next page is asked for, from the second of the last picture shown.
    const GaleryThumbnailData last = scene.manager.galeryThumbnails().constLast()->thumbnailData();
    scene.scroll.setContentY(scene.scroll.contentHeight() - 2 * kViewport + 1);
    QVERIFY(platform_->waitFor([&] { return scene.grid.count() == kCells; }));
    const auto requests = galleryRequests();
    QCOMPARE(requests.size(), 2);
    QCOMPARE(QString::fromStdString(requests[1].query),
             QStringLiteral("fromDate=%1&amount=1000")
                 .arg(Ticks::fromLocal(*DateParser::parse(last.date))));

    // Every picture once, in the order shared: the extra ones, then the demo ones.
    const auto cells = scene.manager.galeryThumbnails();
    QCOMPARE(cells.size(), kCells);
    for (int index = 0; index < kExtra; ++index)
        QVERIFY2(cells[index]->documentUrl().endsWith(expectedPicture(index)),
                 qPrintable(QStringLiteral("%1: %2").arg(index).arg(cells[index]->documentUrl())));
    QVERIFY(cells[kExtra]->documentUrl().endsWith(QLatin1String("/media/picture-01.jpg")));
    QVERIFY(cells.constLast()->documentUrl().endsWith(QLatin1String("/media/picture-64.jpg")));

    // The last page was short: the end asks for nothing more.
    scrollToEnd(scene);
    QCOMPARE(settledBeyondDownloads(2), 2);
    QVERIFY(!scene.manager.nextPageFrom());
    QCOMPARE(scene.grid.count(), kCells);
}

void TestGalleryPaging::failedNextPageKeepsTheCellsAndRetries() {
    GalleryScene scene;
    followCells(scene);
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor([&] { return scene.grid.count() == GaleryManager::kAmount; }));
    const auto shown = scene.manager.galeryThumbnails();
    LoadState* page = scene.manager.pageState();

    backend_->server().setFailure("gallery", 500);
    scrollToEnd(scene);
    QVERIFY(platform_->waitFor([&] { return page->status() == LoadState::Status::Failed; }));
    QCOMPARE(page->failedText(), QStringLiteral("No se pudo cargar."));
    QCOMPARE(page->retryText(), QStringLiteral("Reintentar"));
    QCOMPARE(scene.manager.loadState()->status(), LoadState::Status::Loaded);
    QCOMPARE(scene.manager.galeryThumbnails(), shown);
    // Scrolling on waits for the retry instead of asking again.
    scene.scroll.setContentY(scene.scroll.contentY() - 10);
    scrollToEnd(scene);
    QCOMPARE(settledBeyondDownloads(2), 2);
    QCOMPARE(galleryRequests().size(), 2);

    backend_->server().clearHooks();
    page->retry();
    QCOMPARE(page->status(), LoadState::Status::Loading);
    QVERIFY(platform_->waitFor([&] { return scene.grid.count() == kCells; }));
    QCOMPARE(page->status(), LoadState::Status::Idle);
    QCOMPARE(scene.manager.galeryThumbnails().mid(0, shown.size()), shown);
    QCOMPARE(galleryRequests().size(), 3);
    QCOMPARE(galleryRequests()[2].query, galleryRequests()[1].query);
}

QTEST_MAIN(TestGalleryPaging)
#include "tst_gallery_paging.moc"
