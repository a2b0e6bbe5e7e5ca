#include <QLocale>
#include <QTest>

#include "LogRecorder.h"
#include "MediaBackendFixture.h"
#include "SettledAnswers.h"
#include "ShownAlert.h"
#include "ViewerFixture.h"
#include "services/Json.h"
#include "services/WebGLUtilities.h"
#include "ui/AlertPanel.h"
#include "wall/AttachedFileBtn.h"
#include "wall/PostMultimediaObject.h"
#include "wall/PostObject.h"
#include "wall/ZoomImage.h"

using namespace jardin;

namespace {

// The thumbnail is typed as JPEG whatever the document is, so a video or PDF entry can still carry
// a picture as its preview.
MultimediaFileWithThumbnail medium(const QString& url, const QString& contentType,
                                   const QString& thumbnailUrl) {
    MultimediaFileWithThumbnail m;
    m.document.url = url;
    m.document.contentType = contentType;
    m.thumbnail.url = thumbnailUrl;
    m.thumbnail.contentType = QStringLiteral("image/jpeg");
    return m;
}

}  // namespace

class PostCardTest : public QObject, protected test::MediaBackendFixture {
    Q_OBJECT

    MultimediaFileWithThumbnail picture(int n) const {
        // The number is padded to two digits: 3 gives "picture-03.jpg", with
        // "thumb-picture-03.jpg" as its preview.
        const QString name = QStringLiteral("picture-%1.jpg").arg(n, 2, 10, QLatin1Char('0'));
        return medium(media(name), "image/jpeg", media("thumb-" + name));
    }

  private slots:
    // An English default locale makes the Spanish date check meaningful: the month name must come
    // from the card and not from the locale of the machine running the test.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void init() { QVERIFY(startBackend()); }
    void cleanup() { stopBackend(); }

    // An absent key, an empty array and a null must all decode to a post and lead to the same
    // card. A decoder that rejected null would already fail at the check on the decoded post.
    void aPostWithoutMediaIsATextOnlyCard_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("absent") << QByteArray(
            R"({"description":"Hola","date":"2024-03-04T16:30:00"})");
        QTest::newRow("empty") << QByteArray(
            R"({"description":"Hola","date":"2024-03-04T16:30:00","multimedias":[]})");
        QTest::newRow("null") << QByteArray(
            R"({"description":"Hola","date":"2024-03-04T16:30:00","multimedias":null})");
    }
    void aPostWithoutMediaIsATextOnlyCard() {
        QFETCH(QByteArray, json);
        const auto post = decodeJson<PostData>(json);
        QVERIFY(post);
        PostObject card;
        // The sprite has to be in place before the post is handed over, since a post without media
        // takes it as its background.
        card.onlyTextPostSprite = QStringLiteral("qrc:/sprites/only-text.png");
        card.complete();
        card.InitPostElement(*post);
        QVERIFY(!card.multimediaElementsParent()->active());
        QCOMPARE(card.topPadding(), 30.0);
        QCOMPARE(card.bgImg()->picture(), QString("qrc:/sprites/only-text.png"));
        QCOMPARE(card.postContentTMP()->text(), QString("Hola"));
        // Spanish month names although the default locale is English.
        QCOMPARE(card.postDateTMP()->text(), QString("04 marzo 2024"));
        QCOMPARE(card.multimediaCount(), 0);
        // Preloading a card that has no tiles is allowed and reports that there was nothing to
        // load.
        QCOMPARE(card.PreloadMultimedia(), MultimediaType::none);
    }

    // A single medium leaves nowhere to step to, so both arrows stay hidden; from two media on,
    // both show.
    void theCarouselShowsArrowsOnlyForSeveralMedia_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("arrows");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("two") << 2 << true;
        QTest::newRow("four") << 4 << true;
    }
    void theCarouselShowsArrowsOnlyForSeveralMedia() {
        QFETCH(int, count);
        QFETCH(bool, arrows);
        PostData post;
        for (int i = 1; i <= count; ++i)
            post.multimedias << picture(i);
        PostObject card;
        card.complete();
        card.InitPostElement(post);
        QVERIFY(card.multimediaElementsParent()->active());
        QCOMPARE(card.previousArrow()->active(), arrows);
        QCOMPARE(card.nextArrow()->active(), arrows);
        QCOMPARE(card.multimediaCount(), count);
        // Only the first tile starts visible. With a count of 1 the loop below has no turns, and
        // this check stands alone.
        QVERIFY(card.multimediaElements().first()->viewObject()->active());
        for (int i = 1; i < count; ++i)
            QVERIFY(!card.multimediaElements()[i]->viewObject()->active());
    }

    // Indexes wrap modulo the three pictures, for steps of any size. From 1, a step of 5 gives 6,
    // which wraps to 0. From 0, a step of -7 must give 2, since -7 + 9 = 2; a bare C++ remainder
    // would give -1, so negative steps need their own care.
    void switchingWrapsAroundBothWays_data() {
        QTest::addColumn<QList<int>>("steps");
        QTest::addColumn<QList<int>>("indexes");
        QTest::newRow("forward past the end") << QList<int>{1, 1, 1} << QList<int>{1, 2, 0};
        QTest::newRow("back from the first") << QList<int>{-1, -1} << QList<int>{2, 1};
        QTest::newRow("big step forward") << QList<int>{1, 5} << QList<int>{1, 0};
        QTest::newRow("big step back") << QList<int>{-7} << QList<int>{2};
    }
    void switchingWrapsAroundBothWays() {
        QFETCH(QList<int>, steps);
        QFETCH(QList<int>, indexes);
        PostData post;
        post.multimedias << picture(1) << picture(2) << picture(3);
        PostObject card;
        card.complete();
        card.InitPostElement(post);
        for (int i = 0; i < steps.size(); ++i) {
            // Single forward steps go through the arrow, which also proves that its click is
            // connected to the switch. The other steps have no button of that size or direction
            // here and call the card directly.
            if (steps[i] == 1)
                card.nextArrow()->click();
            else
                card.SwitchVisibleElement(steps[i]);
            QCOMPARE(card.currentMultimediaIndex(), indexes[i]);
            // Every tile is checked after every step, so a switch that shows the new tile but
            // forgets to hide the old one fails.
            for (int t = 0; t < 3; ++t)
                QCOMPARE(card.multimediaElements()[t]->viewObject()->active(), t == indexes[i]);
        }
    }

    void tilesFollowTheContentType_data() {
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<MultimediaType>("type");
        QTest::addColumn<bool>("videoButton");
        QTest::addColumn<bool>("imageButton");
        QTest::addColumn<bool>("preview");
        QTest::newRow("video") << "video/x-msvideo" << MultimediaType::video << true << false
                               << true;
        QTest::newRow("picture") << "image/jpeg" << MultimediaType::image << false << true << true;
        QTest::newRow("pdf") << "application/pdf" << MultimediaType::none << false << false
                             << false;
        QTest::newRow("upper case is no video")
            << "VIDEO/MP4" << MultimediaType::none << false << false << false;
        QTest::newRow("unknown type, video by the file's extension")
            << "application/octet-stream" << MultimediaType::video << true << false << true;
    }
    void tilesFollowTheContentType() {
        QFETCH(QString, contentType);
        QFETCH(MultimediaType, type);
        QFETCH(bool, videoButton);
        QFETCH(bool, imageButton);
        QFETCH(bool, preview);
        test::ViewerFixture viewer;
        PostMultimediaObject tile;
        tile.complete();
        QCOMPARE(tile.multimediaPanelManager(), &viewer.manager);
        tile.InitPostMultimediaObject(
            medium(media("clip.avi"), contentType, media("thumb-picture-02.jpg")));
        QCOMPARE(tile.multimediaType(), type);
        QCOMPARE(tile.expandVideoBtn()->active(), videoButton);
        QCOMPARE(tile.expandImageBtn()->active(), imageButton);
        QCOMPARE(tile.loadingIcon()->active(), preview);
        if (preview) {
            QTRY_VERIFY(tile.thumbnailTexture2D() != nullptr);
            QVERIFY(!tile.loadingIcon()->active());
        } else {
            QCOMPARE(settledAnswers(*platform, *backend, 0), 0);  // nothing was downloaded
            QVERIFY(!tile.thumbnailTexture2D());
            QVERIFY(tile.imageThumbnail()->picture().isEmpty());
        }
        QCOMPARE(tile.LoadMultimedia(), type);
    }

    void thePreviewIsDecodedAndFittedIntoTheTile() {
        PostMultimediaObject tile;
        // The tile size is set before the picture is requested, because the decoded preview must
        // stay within 120 by 90.
        tile.setTileSize(QSizeF(120, 90));
        tile.complete();
        tile.InitPostMultimediaObject(picture(3));
        QTRY_VERIFY(tile.thumbnailTexture2D() != nullptr);
        const QSize decoded = tile.thumbnailTexture2D()->image.size();
        QVERIFY(decoded.width() <= 120 && decoded.height() <= 90);
        QCOMPARE(tile.imageThumbnail()->picture(), tile.thumbnailTexture2D()->url());
        // The expected size is computed from the decoded image, not written down, so the check
        // holds for whatever proportions the picture has.
        const QSizeF fitted = WebGLUtilities::FittedSize(QSizeF(120, 90), QSizeF(decoded));
        QCOMPARE(tile.imageThumbnail()->width(), fitted.width());
        QCOMPARE(tile.imageThumbnail()->height(), fitted.height());
    }

    void aFailedPreviewKeepsTheLoadingIndicator() {
        // The recorder must exist before the request starts. The failure changes nothing visible
        // on the tile, so its log line is the only sign that the download has ended.
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        PostMultimediaObject tile;
        tile.complete();
        tile.InitPostMultimediaObject(
            medium(media("picture-01.jpg"), "image/jpeg", media("thumb-missing.jpg")));
        QTRY_COMPARE(log.lines().size(), 1);
        QVERIFY(tile.loadingIcon()->active());
        QVERIFY(!tile.thumbnailTexture2D());
        QVERIFY(tile.imageThumbnail()->picture().isEmpty());
    }

    // A tap shows the tile's preview at once, then the full picture that the tile preloaded, so
    // zooming works on the full picture; the full picture is fetched only once.
    void aTapShowsThePreviewThenThePreloadedFullPicture_data() {
        // The two rows cover both orders of events: the full picture is ready when the tap comes,
        // or it is still on its way.
        QTest::addColumn<bool>("preloadDone");
        QTest::newRow("preloaded before the tap") << true;
        QTest::newRow("tap while preloading") << false;
    }
    void aTapShowsThePreviewThenThePreloadedFullPicture() {
        QFETCH(bool, preloadDone);
        test::ViewerFixture viewer;
        PostMultimediaObject tile;
        tile.complete();
        tile.InitPostMultimediaObject(picture(4));
        const QString full = media("picture-04.jpg");
        if (preloadDone) {
            QTRY_VERIFY(tile.thumbnailTexture2D() != nullptr);
            QTRY_COMPARE(tile.imageDownloader()->lastUrlLoaded(), full);
            // Preloading only caches: the viewer still shows its black picture.
            QCOMPARE(viewer.rawImage.storedPicture(), viewer.manager.blackPicture());
        }

        tile.OnPointerClick();
        QVERIFY(viewer.panel.active());
        if (!preloadDone) {
            // No event loop has run since the tile got its data, so the full picture cannot have
            // arrived yet. This proves that the row really tests a tap during preloading.
            QVERIFY(!tile.imageDownloader()->lastTexture());
            QTRY_VERIFY(tile.imageDownloader()->lastTexture() != nullptr);
        }
        // The viewer must hold the very picture the tile downloaded, not a second one decoded from
        // the same file.
        const PictureRef fullPicture = tile.imageDownloader()->lastTexture();
        QCOMPARE(viewer.rawImage.storedPicture(), fullPicture);
        QTRY_VERIFY(tile.thumbnailTexture2D() != nullptr);
        // Being wider than the preview shows that the viewer ended up with the full picture and
        // did not stay on the thumbnail.
        QVERIFY(fullPicture->image.width() > tile.thumbnailTexture2D()->image.width());
        // Each match adds 1. The leading slash in the suffix matters: "thumb-picture-04.jpg" also
        // ends in "picture-04.jpg", but has a hyphen before it, so the preview's request is not
        // counted.
        int fullRequests = 0;
        for (const auto& request : backend->received("media"))
            fullRequests += QString::fromStdString(request.path).endsWith("/picture-04.jpg");
        QCOMPARE(fullRequests, 1);
    }

    // A picture the viewer shows meanwhile is not replaced by a late full picture.
    void aLateFullPictureLeavesAnotherPictureAlone() {
        test::ViewerFixture viewer;
        PostMultimediaObject tile;
        tile.complete();
        tile.InitPostMultimediaObject(picture(5));
        tile.OnPointerClick();
        // The replacement happens before the event loop can deliver the full picture. Its pixels
        // are never set, which does not matter because only the reference is compared.
        const PictureRef other = PictureStore::instance().add(QImage(8, 8, QImage::Format_RGB32));
        viewer.rawImage.setStoredPicture(other);
        QTRY_VERIFY(tile.imageDownloader()->lastTexture() != nullptr);
        QCOMPARE(viewer.rawImage.storedPicture(), other);
    }

    void tappingADocumentTileOpensItWithThePlatform() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        test::ViewerFixture viewer;
        PostMultimediaObject tile;
        tile.complete();
        tile.InitPostMultimediaObject(medium(media("circular.pdf"), "application/pdf", ""));
        const int answeredBefore = backend->answered();
        tile.OnPointerClick();
        QVERIFY(tile.loadingIcon()->active());
        tile.OnPointerClick();  // a second tap while it downloads fetches nothing more
        QTRY_COMPARE(platform->opened.size(), 1);
        QVERIFY(!tile.loadingIcon()->active());
        QVERIFY(platform->opened.first().isLocalFile());
        QVERIFY(platform->opened.first().toLocalFile().endsWith("/circular.pdf"));
        QVERIFY(!viewer.panel.active());
        QCOMPARE(viewer.rawImage.storedPicture(), viewer.manager.blackPicture());
        QVERIFY(log.matching("Not a picture").isEmpty());
        QCOMPARE(backend->answered(), answeredBefore + 1);
    }

    void aDocumentTileThatCannotBeFetchedSaysSo() {
        test::ShownAlert alert;
        PostMultimediaObject tile;
        tile.complete();
        tile.InitPostMultimediaObject(medium(media("missing.pdf"), "application/pdf", ""));
        tile.OnPointerClick();
        QTRY_VERIFY(!tile.loadingIcon()->active());
        QCOMPARE(alert.text.text(), QString("No se pudo abrir el documento. Revisa tu conexión e "
                                            "inténtalo de nuevo."));
        QCOMPARE(platform->opened.size(), 0);
    }
};

// The test class is declared in this source file, so the code moc generates for it has to be
// included after the class; without it the program does not link.
QTEST_MAIN(PostCardTest)
#include "tst_post_card.moc"
