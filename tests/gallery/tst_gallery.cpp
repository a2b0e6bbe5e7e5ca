// The gallery grid against the real demo server, with the manual clocks: the request, the cells
// in batches per frame, their kinds, the thumbnail downloads, the preload zone and the end of
// everything when the panel is hidden.

#include <QCoreApplication>
#include <QMediaPlayer>
#include <QStandardPaths>
#include <QTest>
#include <QUrlQuery>
#include <memory>

#include "DemoServer.h"
#include "GalleryScene.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "TestPlatform.h"
#include "gallery/GaleryManager.h"
#include "gallery/GaleryThumbnail.h"
#include "gallery/PreloadGalleryImages.h"
#include "runtime/Log.h"
#include "runtime/PictureStore.h"
#include "runtime/Ticks.h"
#include "services/SessionToken.h"
#include "services/WebClient.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

using namespace jardin;
using jardin::server::DemoServer;
using namespace jardin::test;

namespace {

// Items seeded for familia.gomez: 64 pictures, the clip after the third and the circular (no
// cell) after the fifth.
constexpr int kCells = 65;
// Zero-based grid position: pictures 1 to 3 fill cells 0 to 2, so the clip is cell 3. From there
// on the cell number equals the picture number, for example cell 9 shows picture-09, because the
// circular takes no cell.
constexpr int kClipCell = 3;

// Cells released with deleteLater stay in the grid until their DeferredDelete event is delivered.
// Sending those events here lets a test count the grid right after hiding, without returning to
// the event loop.
void flushDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

}  // namespace

class TestGallery : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void requestCarriesDateAndAmount();
    void serverHonoursFromDate();
    void createsCellsInBatchesPerFrame();
    void cellKindsFollowTheContentType();
    void thumbnailsComeWithoutTokenAtTheShownSize();
    void failedRequestHidesTheLoadingIcon_data();
    void failedRequestHidesTheLoadingIcon();
    void hidingEndsCreation();
    void hidingDuringTheRequestEndsIt();
    void releaseFreesPicturesOfAHiddenGallery();
    void brokenPictureShowsThePlaceholder();
    void failedThumbnailStaysEmpty();
    void tappingAVideoPlaysIt();
    void tappingAPictureShowsItsThumbnail();
    void preloadZoneFollowsGeometry_data();
    void preloadZoneFollowsGeometry();
    void preloadOnlyOnEntering();

  private:
    int galleryRequests() const;
    QStringList mediaRequested() const;
    bool waitForAllCells(GalleryScene& scene);
    bool waitForAllThumbnails(const QList<GaleryThumbnail*>& cells);
    // One line is logged for each cell entering the preload zone, the clip included, so this can
    // exceed the number of pictures requested.
    int preloadLines() const { return log_->count(QStringLiteral("Precarga siguiente imagen")); }

    std::unique_ptr<test::TestPlatform> platform_;
    std::unique_ptr<DemoServer> server_;
    std::string token_;
    std::unique_ptr<test::LogRecorder> log_;
};

void TestGallery::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // The server must be running before its base URL is handed to the client configuration and
    // before a token is issued.
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
    test::ServicesTestConfig::pointAt(QString::fromStdString(server_->baseUrl()));
    token_ = server_->issueTokenFor("familia.gomez@jardin.demo");
    QVERIFY(!token_.empty());
    log_ = std::make_unique<test::LogRecorder>();
}

void TestGallery::init() {
    // cleanup() has already destroyed the previous platform. This assignment alone would build the
    // new one while the old one still existed.
    platform_ = std::make_unique<test::TestPlatform>();
    // Real time, because the request's fromDate is taken from this clock and the seeded items are
    // dated back from the present.
    platform_->clock().setNow(QDateTime::currentDateTime());
    // Set again for each test, since the "no session" row clears it.
    SessionToken::set(QString::fromStdString(token_));
    // Tests that set a failure, a malformed answer or a delay do not undo it themselves; the next
    // test relies on this call.
    server_->clearHooks();
    // Downloads the previous test abandoned may still be reaching the shared server; start the
    // record once it has been quiet for a moment.
    for (std::size_t seen = SIZE_MAX; seen != server_->receivedRequests().size();) {
        // The count is taken before the pause and compared after it, so a request arriving
        // meanwhile causes another round. Starting from SIZE_MAX forces at least one pause of 100
        // ms.
        seen = server_->receivedRequests().size();
        QTest::qWait(100);
    }
    server_->clearReceivedRequests();
    log_->clear();
}

void TestGallery::cleanup() {
    // Pending deletions run while the platform still exists.
    flushDeletes();
    platform_.reset();
}

int TestGallery::galleryRequests() const {
    int count = 0;
    for (const auto& request : server_->receivedRequests())
        count += request.operation == "gallery" ? 1 : 0;
    return count;
}

// File names in order of arrival, cut after the last slash: "/media/thumb-clip.jpg" gives
// "thumb-clip.jpg". Repeats are kept, so the size is a number of requests.
QStringList TestGallery::mediaRequested() const {
    QStringList names;
    for (const auto& request : server_->receivedRequests()) {
        if (request.operation == "media")
            names << QString::fromStdString(request.path).section(QLatin1Char('/'), -1);
    }
    return names;
}

// Call this once the cells exist: with an empty list the condition is true at once. A cell showing
// the broken-picture placeholder counts as loaded, but one whose download failed keeps a null
// picture and runs into the 10 s limit.
bool TestGallery::waitForAllThumbnails(const QList<GaleryThumbnail*>& cells) {
    return platform_->waitFor(
        [&] {
            return std::all_of(cells.begin(), cells.end(), [](GaleryThumbnail* cell) {
                return cell->thumbnailImage()->storedPicture() != nullptr;
            });
        },
        10000);
}

bool TestGallery::waitForAllCells(GalleryScene& scene) {
    // Cells appear with frames of the manual clock, so the wait has to go through the platform;
    // QTRY_COMPARE would run the event loop without any frame.
    return platform_->waitFor([&] { return scene.grid.count() == kCells; }, 10000);
}

void TestGallery::requestCarriesDateAndAmount() {
    GalleryScene scene;
    // The manual clock stands still between here and the request, so the very same tick count must
    // appear in the query.
    const qint64 ticks = Ticks::fromLocal(platform_->clock().now());
    scene.manager.SetPanelStatus(true);
    QVERIFY(scene.loading.active());
    QTRY_COMPARE(galleryRequests(), 1);
    // init() emptied the record and media downloads start from the answer, so the first entry is
    // the gallery request.
    const auto request = server_->receivedRequests().front();
    QCOMPARE(request.method, std::string("GET"));
    QCOMPARE(request.path, std::string("/api/gallery"));
    QCOMPARE(QString::fromStdString(request.query),
             QStringLiteral("fromDate=%1&amount=1000").arg(ticks));
    QCOMPARE(request.user, std::string("familia.gomez@jardin.demo"));
}

void TestGallery::serverHonoursFromDate() {
    // Must precede showing the panel, which reads the clock for fromDate.
    platform_->clock().setNow(QDateTime::currentDateTime().addDays(-2));
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(platform_->waitFor([&] { return !scene.loading.active(); }));
    // One cell per frame at most, so this many frames are enough for whatever the answer holds.
    platform_->tick(kCells);
    // Five hours between items, the newest a minute old: two days back leaves the older ones.
    QVERIFY(scene.grid.count() > 0);
    // Ages run 0 h, 5 h, up to 45 h, plus a minute, so ten items are newer than 48 h. One of them
    // is the circular, which has no cell, so nine cells are missing: 65 - 9 = 56, just under the
    // bound of 57.
    QVERIFY2(scene.grid.count() < kCells - 8, qPrintable(QString::number(scene.grid.count())));
    for (GaleryThumbnail* cell : scene.manager.galeryThumbnails())
        QVERIFY(!cell->documentUrl().endsWith(QLatin1String("picture-01.jpg")));
}

void TestGallery::createsCellsInBatchesPerFrame() {
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    // The answer creates the first batch at once, before any frame has run.
    QTRY_VERIFY(scene.grid.count() > 0);
    QVERIFY(scene.grid.count() <= GaleryManager::kCellsPerFrame);
    QVERIFY(!scene.loading.active());
    // The rest come a batch a frame: far fewer frames than cells.
    int frames = 0;
    for (; scene.grid.count() < kCells && frames < 20; ++frames) {
        const int before = scene.grid.count();
        platform_->frames().tick();
        QVERIFY(scene.grid.count() > before);
        QVERIFY(scene.grid.count() - before <= GaleryManager::kCellsPerFrame);
    }
    QCOMPARE(scene.grid.count(), kCells);
    QCOMPARE(scene.manager.galeryThumbnails().size(), kCells);
    platform_->frames().tick();
    platform_->frames().tick();
    QCOMPARE(scene.grid.count(), kCells);
    QCOMPARE(galleryRequests(), 1);
}

void TestGallery::cellKindsFollowTheContentType() {
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    const auto cells = scene.manager.galeryThumbnails();
    for (int index = 0; index < cells.size(); ++index) {
        GaleryThumbnail* cell = cells[index];
        const bool video = index == kClipCell;
        QCOMPARE(cell->multimediaType(), video ? MultimediaType::video : MultimediaType::image);
        QCOMPARE(cell->expandVideoBtn()->active(), video);
        QCOMPARE(cell->expandImgBtn()->active(), !video);
        QCOMPARE(cell->thumbnailImage()->color(), QColor(Qt::white));
        // The scene never gives the viewer to the manager, so this proves that the cells reach it
        // by themselves.
        QCOMPARE(cell->mpm(), &scene.viewer);
        QVERIFY(!cell->documentUrl().endsWith(QLatin1String(".pdf")));
    }
    QVERIFY(cells[kClipCell]->documentUrl().endsWith(QLatin1String("/media/clip.avi")));
    QCOMPARE(cells[kClipCell]->thumbnailData().thumbnail.url,
             QString::fromStdString(server_->baseUrl()) + "/media/thumb-clip.jpg");
    QCOMPARE(cells[0]->thumbnailData().document.contentType, QStringLiteral("image/jpeg"));
}

void TestGallery::thumbnailsComeWithoutTokenAtTheShownSize() {
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    const auto cells = scene.manager.galeryThumbnails();
    QVERIFY(waitForAllThumbnails(cells));
    QStringList media = mediaRequested();
    // Exactly one download per cell: a repeated thumbnail or a full picture fetched too early
    // would raise the count.
    QCOMPARE(media.size(), kCells);
    QVERIFY(media.contains(QStringLiteral("thumb-clip.jpg")));
    QVERIFY(media.contains(QStringLiteral("thumb-picture-64.jpg")));
    for (const auto& request : server_->receivedRequests()) {
        if (request.operation == "media")
            QVERIFY(request.authScheme.empty());
    }
    // picture-01 is portrait, 900 x 1200: its 225 x 300 thumbnail fits a 120 cell as 90 x 120.
    const Picture* portrait = cells[0]->thumbnailImage();
    QCOMPARE(portrait->height(), kCell);
    // The scale is 120 / 300 = 0.4, and 225 x 0.4 = 90; the tolerance absorbs rounding to whole
    // pixels.
    QVERIFY(qAbs(portrait->width() - 90) < 1);
    for (GaleryThumbnail* cell : cells) {
        // Checks the image held in memory as well as the item showing it: the 225 x 300 source
        // must have been reduced when stored, not just drawn smaller.
        const QSize decoded = cell->thumbnailImage()->storedPicture()->image.size();
        QVERIFY2(decoded.width() <= kCell && decoded.height() <= kCell,
                 qPrintable(QStringLiteral("%1x%2").arg(decoded.width()).arg(decoded.height())));
        QVERIFY(cell->thumbnailImage()->width() <= kCell);
        QVERIFY(cell->thumbnailImage()->height() <= kCell);
    }
    QVERIFY(log_->count(QStringLiteral("DownloadThumbnail")) >= kCells);
}

void TestGallery::failedRequestHidesTheLoadingIcon_data() {
    QTest::addColumn<int>("status");
    QTest::addColumn<bool>("malformed");
    QTest::addColumn<bool>("withToken");
    // A status of 0 leaves the HTTP status alone, so the other two rows fail through the body or
    // the missing token.
    QTest::newRow("server error") << 500 << false << true;
    QTest::newRow("not JSON") << 0 << true << true;
    QTest::newRow("no session") << 0 << false << false;
}

void TestGallery::failedRequestHidesTheLoadingIcon() {
    QFETCH(int, status);
    QFETCH(bool, malformed);
    QFETCH(bool, withToken);
    server_->setFailure("gallery", status);
    server_->setMalformed("gallery", malformed);
    if (!withToken)
        SessionToken::clear();
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(scene.loading.active());
    QVERIFY(platform_->waitFor([&] { return !scene.loading.active(); }));
    // Extra frames give a wrongly started creation routine the chance to add a cell.
    platform_->tick(3);
    QCOMPARE(scene.grid.count(), 0);
    // Holds for "no session" as well: the request is still sent without a token, and no row
    // retries it.
    QCOMPARE(galleryRequests(), 1);
    QCOMPARE(scene.manager.routines.count(), 0);
}

void TestGallery::hidingEndsCreation() {
    const int before = server_->answeredCount();
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    // The first batch is there; the rest waits for the next frame.
    QTRY_VERIFY(scene.grid.count() > 0);
    const int created = scene.grid.count();
    QVERIFY(created < kCells);
    scene.manager.SetPanelStatus(false);
    QVERIFY(scene.manager.galeryThumbnails().isEmpty());
    QCOMPARE(scene.manager.routines.count(), 0);
    flushDeletes();
    QCOMPARE(scene.grid.count(), 0);
    platform_->tick(10);
    QCOMPARE(scene.grid.count(), 0);
    QCOMPARE(galleryRequests(), 1);
    // The downloads of the cells created before hiding are aborted; no other starts.
    QCOMPARE(WebClient::inFlight(), 0);
    // The list and every aborted download that reached the server (however many did, and however
    // late) have been answered, and nothing more was asked: the answers beyond the downloads come
    // to rest at the list's one.
    const auto beyondDownloads = [&] {
        return server_->answeredCount() - static_cast<int>(mediaRequested().size());
    };
    QCOMPARE(settledAnswers(*platform_, beyondDownloads, before + 1), before + 1);
    QCOMPARE(scene.grid.count(), 0);
    QCOMPARE(galleryRequests(), 1);
    QVERIFY(mediaRequested().size() <= created);

    // Shown again: a fresh request and an empty grid filled from the start.
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    platform_->tick(3);
    QCOMPARE(scene.grid.count(), kCells);
    QCOMPARE(galleryRequests(), 2);
}

void TestGallery::hidingDuringTheRequestEndsIt() {
    const int before = server_->answeredCount();
    server_->setDelay("gallery", 300);
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QTRY_COMPARE(galleryRequests(), 1);
    scene.manager.SetPanelStatus(false);
    QCOMPARE(scene.manager.routines.count(), 0);
    // The late answer has been written, and nothing else was asked.
    QCOMPARE(settledAnswers(*platform_, *server_, before + 1), before + 1);
    QCOMPARE(scene.grid.count(), 0);
    QVERIFY(mediaRequested().isEmpty());
}

void TestGallery::releaseFreesPicturesOfAHiddenGallery() {
    GalleryScene scene;
    const int before = PictureStore::instance().count();
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    const auto cells = scene.manager.galeryThumbnails();
    QVERIFY(waitForAllThumbnails(cells));
    QVERIFY(PictureStore::instance().count() >= before + kCells);
    scene.manager.SetPanelStatus(false);
    flushDeletes();
    QCOMPARE(PictureStore::instance().count(), before);
}

void TestGallery::brokenPictureShowsThePlaceholder() {
    GaleryThumbnail cell;
    cell.setWidth(kCell);
    cell.setHeight(kCell);
    // The PDF downloads successfully but cannot be decoded, which separates this case from the
    // failed download in the next test.
    const QString url = QString::fromStdString(server_->baseUrl()) + "/media/circular.pdf";
    cell.LoadRemoteTextureToThumbnail(cell.thumbnailImage(), url, &cell);
    QVERIFY(platform_->waitFor([&] { return cell.thumbnailImage()->storedPicture() != nullptr; }));
    QCOMPARE(cell.thumbnailImage()->storedPicture(), GaleryThumbnail::brokenPicture());
    QVERIFY(!log_->matching(QLatin1String("Not a picture")).filter(url).isEmpty());
}

void TestGallery::failedThumbnailStaysEmpty() {
    GaleryThumbnail cell;
    const QString url = QString::fromStdString(server_->baseUrl()) + "/media/missing.jpg";
    cell.LoadRemoteTextureToThumbnail(cell.thumbnailImage(), url, &cell);
    // The picture never changes here, so the end of the routine is what can be waited for. The log
    // check below confirms that a download was really tried.
    QVERIFY(platform_->waitFor([&] { return cell.routines.count() == 0; }));
    QVERIFY(cell.thumbnailImage()->storedPicture() == nullptr);
    QVERIFY(cell.thumbnailImage()->picture().isEmpty());
    QVERIFY(log_->contains(QLatin1String("missing.jpg")));
}

void TestGallery::tappingAVideoPlaysIt() {
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    GaleryThumbnail* clip = scene.manager.galeryThumbnails()[kClipCell];
    clip->expandImgBtn()->click();  // hidden for a video: ignored
    QVERIFY(!scene.viewerPanel.active());
    clip->expandVideoBtn()->click();
    QVERIFY(scene.viewerPanel.active());
    QCOMPARE(scene.viewer.videoPlayer().source().toString(), clip->documentUrl());
    scene.viewer.ClearOutRenderTexture();
}

void TestGallery::tappingAPictureShowsItsThumbnail() {
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    GaleryThumbnail* picture = scene.manager.galeryThumbnails()[1];
    picture->expandImgBtn()->click();
    QVERIFY(scene.viewerPanel.active());
    QVERIFY(platform_->waitFor([&] {
        // The viewer loads the thumbnail's address, not that of the full picture.
        return scene.downloader.lastUrlLoaded() == picture->thumbnailData().thumbnail.url;
    }));
    QVERIFY(scene.viewerPicture.storedPicture() != nullptr);
    QCOMPARE(scene.viewerPicture.storedPicture(), scene.downloader.lastTexture());
}

// The zone is placed relative to the viewport, so its position in the grid is contentY + zoneTop.
// Rows hold three cells and are 120 high. In the first row of data the zone is [420, 480), inside
// row 3 at [360, 480), which gives cells 9 to 11; row 4 begins exactly at 480 and does not count.
void TestGallery::preloadZoneFollowsGeometry_data() {
    QTest::addColumn<qreal>("contentY");
    QTest::addColumn<qreal>("zoneTop");
    QTest::addColumn<qreal>("zoneHeight");
    QTest::addColumn<int>("entered");
    QTest::addColumn<QStringList>("preloaded");
    QTest::newRow("bottom band of the first screen")
        << 0.0 << 420.0 << 60.0 << 3
        << QStringList{"picture-09.jpg", "picture-10.jpg", "picture-11.jpg"};
    // The zone is now [480, 540), so row 3 ends where it starts and only row 4, cells 12 to 14, is
    // inside.
    QTest::newRow("scrolled by half a row")
        << 60.0 << 420.0 << 60.0 << 3
        << QStringList{"picture-12.jpg", "picture-13.jpg", "picture-14.jpg"};
    // Rows 0 and 1; the clip (cell 3) has no full picture to preload.
    QTest::newRow("straddling two rows")
        << 0.0 << 100.0 << 40.0 << 6
        << QStringList{"picture-01.jpg", "picture-02.jpg", "picture-03.jpg", "picture-04.jpg",
                       "picture-05.jpg"};
    QTest::newRow("touching a row edge only")
        << 0.0 << 120.0 << 0.5 << 3 << QStringList{"picture-04.jpg", "picture-05.jpg"};
    // 65 cells make 22 rows, ending at 2640, far above this zone.
    QTest::newRow("below the last row") << 0.0 << 5000.0 << 60.0 << 0 << QStringList{};
}

void TestGallery::preloadZoneFollowsGeometry() {
    QFETCH(qreal, contentY);
    QFETCH(qreal, zoneTop);
    QFETCH(qreal, zoneHeight);
    QFETCH(int, entered);
    QFETCH(QStringList, preloaded);
    GalleryScene scene;
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    const auto cells = scene.manager.galeryThumbnails();
    // Thumbnail downloads must be over before the record is cleared, or they would be counted as
    // preloads.
    QVERIFY(platform_->waitFor(
        [&] {
            return std::all_of(cells.begin(), cells.end(),
                               [](GaleryThumbnail* cell) { return cell->routines.count() == 0; });
        },
        10000));
    server_->clearReceivedRequests();
    log_->clear();
    scene.scroll.setViewportHeight(480);
    scene.scroll.setContentY(contentY);
    // Declared after the scene, so it is destroyed first, while the objects it points to still
    // exist.
    PreloadGalleryImages zone;
    zone.setViewObject(&scene.panelRoot);
    zone.setScrollView(&scene.scroll);
    zone.setThumbnailsParent(&scene.grid);
    zone.setCellHeight(kCell);
    zone.setZoneTop(zoneTop);
    zone.setZoneHeight(zoneHeight);
    zone.complete();
    zone.detectOverlaps();
    QTRY_COMPARE(mediaRequested().size(), preloaded.size());
    QStringList requested = mediaRequested();
    // Downloads run side by side and may arrive in any order, while the expected names are listed
    // sorted.
    requested.sort();
    QCOMPARE(requested, preloaded);
    // An exact count, so a cell reported twice by the calls above would fail here.
    QCOMPARE(preloadLines(), entered);
    for (const auto& request : server_->receivedRequests())
        QVERIFY(request.authScheme.empty());
}

void TestGallery::preloadOnlyOnEntering() {
    GalleryScene scene;
    scene.scroll.setViewportHeight(480);
    PreloadGalleryImages zone;
    zone.setViewObject(&scene.panelRoot);
    zone.setScrollView(&scene.scroll);
    zone.setThumbnailsParent(&scene.grid);
    zone.setCellHeight(kCell);
    zone.setZoneTop(400);
    zone.setZoneHeight(40);
    // The zone is active before the first cell exists, so cells have to be noticed as they are
    // created, not just on scrolling.
    zone.complete();
    scene.manager.SetPanelStatus(true);
    QVERIFY(waitForAllCells(scene));
    // Cells 9, 10 and 11 were created inside the zone.
    QCOMPARE(preloadLines(), 3);
    scene.scroll.setContentY(30);  // [430, 470): the same row stays in the zone
    QCOMPARE(preloadLines(), 3);
    scene.scroll.setContentY(90);  // [490, 530): the next row comes in, the first leaves
    QCOMPARE(preloadLines(), 6);
    scene.scroll.setContentY(0);  // back: the first row enters again
    QCOMPARE(preloadLines(), 9);
    scene.manager.SetPanelStatus(false);
    // Scrolls once before the old cells are deleted and once after. The zone would cover row 5 at
    // [640, 680) and then row 6 at [760, 800), so a cell still being watched would add lines to
    // the nine.
    scene.scroll.setContentY(240);
    flushDeletes();
    scene.scroll.setContentY(360);
    QCOMPARE(preloadLines(), 9);
}

QTEST_MAIN(TestGallery)
#include "tst_gallery.moc"
