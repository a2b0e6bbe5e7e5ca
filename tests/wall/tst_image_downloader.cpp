/*
 * Checks picture downloads against a demo backend started anew for each test: which picture a
 * download is assigned to, what the cache keeps, what a failure leaves behind and at what size a
 * picture is decoded. Later tests drive the attachment buttons, which either open the viewer or
 * hand the URL to the platform. Downloads finish asynchronously, so tests wait with the QTRY
 * macros or the platform's waitFor before checking a result; cache hits and freshly started
 * routines are checked at once, before the event loop runs again.
 */
#include <QBuffer>
#include <QTest>

#include "LogRecorder.h"
#include "MediaBackendFixture.h"
#include "StubHttpServer.h"
#include "ViewerFixture.h"
#include "runtime/ApplicationState.h"
#include "runtime/Platform.h"
#include "services/NetworkLimits.h"
#include "services/WebClient.h"
#include "services/WebGLUtilities.h"
#include "wall/AttachedFileBtn.h"
#include "wall/ZoomImage.h"

using namespace jardin;

namespace {
// The failure test counts on this picture being 240 × 180 once loaded.
constexpr const char* kPlaceholder = ":/qt/qml/Jardin/Wall/qml/placeholder-picture.svg";

// A small JPEG of 7000 × 6000 pixels: more than the decoder's limit, and one that Qt would decode
// at a small shown size.
QByteArray bombJpeg() {
    // Built on the first call and then shared, because the unpacked grey image takes 7000 × 6000
    // bytes, or 42 MB.
    static const QByteArray bytes = [] {
        QImage image(7000, 6000, QImage::Format_Grayscale8);
        // A new QImage has undefined pixels; one even colour is what lets the JPEG become small.
        image.fill(0);
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 5);
        return out;
    }();
    return bytes;
}
}  // namespace

class ImageDownloaderTest : public QObject, protected test::MediaBackendFixture {
    Q_OBJECT

  private slots:
    // Runs before each data row as well, so every row gets its own platform and backend.
    void init() { QVERIFY(startBackend()); }
    void cleanup() { stopBackend(); }

    void aDownloadIsShownAndCachedForTheSameUrl() {
        ImageDownloader downloader;
        downloader.complete();
        Picture first;
        downloader.LoadRemoteTextureTo(&first, media("picture-05.jpg"), true);
        // A failed download leaves this URL empty, so the wait can end only once the picture has
        // arrived.
        QTRY_COMPARE(downloader.lastUrlLoaded(), media("picture-05.jpg"));
        QVERIFY(downloader.lastTexture());
        QCOMPARE(first.storedPicture(), downloader.lastTexture());

        // The same URL again: assigned at once, even when only caching was asked for.
        Picture second;
        downloader.LoadRemoteTextureTo(&second, media("picture-05.jpg"), false);
        QCOMPARE(second.storedPicture(), downloader.lastTexture());
        // No routine is left because the cached picture was assigned inside the call, without a
        // download.
        QCOMPARE(downloader.routines.count(), 0);
    }

    void cachingOnlyDoesNotAssign() {
        ImageDownloader downloader;
        downloader.complete();
        Picture target;
        downloader.LoadRemoteTextureTo(&target, media("picture-06.jpg"), false);
        QTRY_VERIFY(downloader.lastTexture() != nullptr);
        // With assign false, a successful download fills the cache and leaves the target as it
        // was.
        QVERIFY(target.picture().isEmpty());
    }

    // Preloads (pictures not shown yet: the wall's and the gallery's) wait while the app is in
    // the background and go out on its return.
    void preloadsWaitWhileInTheBackground() {
        auto& state = ApplicationState::instance();
        ImageDownloader downloader;
        downloader.complete();
        Picture target;
        state.setActive(false);
        downloader.LoadRemoteTextureTo(&target, media("picture-06.jpg"), false);
        // This wait is meant to fail: it has to run its full time to show that no request goes out
        // in the background.
        QVERIFY(!platform->waitFor([&] { return WebClient::inFlight() > 0; }, 300));
        QVERIFY(!downloader.lastTexture());
        state.setActive(true);
        QVERIFY(platform->waitFor([&] { return downloader.lastTexture() != nullptr; }));
        QCOMPARE(downloader.lastUrlLoaded(), media("picture-06.jpg"));
        QVERIFY(target.picture().isEmpty());
    }

    void theCacheHoldsOnlyTheLatestPicture() {
        ImageDownloader downloader;
        downloader.complete();
        Picture target;
        downloader.LoadRemoteTextureTo(&target, media("picture-07.jpg"), true);
        QTRY_COMPARE(downloader.lastUrlLoaded(), media("picture-07.jpg"));
        downloader.LoadRemoteTextureTo(&target, media("picture-08.jpg"), true);
        QTRY_COMPARE(downloader.lastUrlLoaded(), media("picture-08.jpg"));
        // Picture 08 has taken the place of 07 in the cache by now, so 07 cannot be served from
        // it.
        downloader.LoadRemoteTextureTo(&target, media("picture-07.jpg"), true);
        QCOMPARE(downloader.routines.count(), 1);  // a new download, not the cache
    }

    // A maxMediaBytes of 0 leaves the size limit at its default. The placeholder is expected in
    // every row.
    void failuresShowThePlaceholderAndKeepTheCache_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("assign");
        QTest::addColumn<QString>("logged");
        QTest::addColumn<int>("maxMediaBytes");
        QTest::newRow("missing") << "picture-99.jpg" << true << "" << 0;
        // Caching only holds back a downloaded picture, not the placeholder: a failure is shown on
        // the target even with assign false.
        QTest::newRow("missing, caching only") << "picture-99.jpg" << false << "" << 0;
        QTest::newRow("not a picture") << "circular.pdf" << true << "Not a picture" << 0;
        QTest::newRow("over the size limit")
            << "picture-05.jpg" << true << "is larger than 1000 bytes" << 1000;
        QTest::newRow("too many pixels")
            << "bomb.jpg" << true << "7000 × 6000 pixels is more than this app decodes" << 0;
    }
    void failuresShowThePlaceholderAndKeepTheCache() {
        QFETCH(QString, name);
        QFETCH(bool, assign);
        QFETCH(QString, logged);
        QFETCH(int, maxMediaBytes);
        if (maxMediaBytes)
            Platform::instance().settings().setValue(NetworkLimits::kMaxMediaKey, maxMediaBytes);
        test::StubHttpServer stub;
        QVERIFY(stub.listen());
        stub.setReply({200, bombJpeg(), "image/jpeg"});
        // Only the oversized JPEG comes from the stub server; the other names are asked of the
        // demo backend.
        const QString url = name == "bomb.jpg" ? stub.baseUrl() + "/bomb.jpg" : media(name);
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        ImageDownloader downloader;
        downloader.setNullProfilePicture(kPlaceholder);
        downloader.complete();
        Picture target;
        downloader.LoadRemoteTextureTo(&target, url, assign, QSizeF(100, 100));
        QTRY_VERIFY(target.storedPicture() != nullptr);
        QCOMPARE(target.storedPicture()->image.size(), QSize(240, 180));
        // The width limits the fit of 240 × 180 into 100 × 100, so the height is 180 × 100 / 240 =
        // 75.
        QCOMPARE(target.width(), 100.0);
        QVERIFY(qAbs(target.height() - 75.0) < 1e-3);  // 32-bit arithmetic
        // Neither the failed URL nor the placeholder enters the cache, so a later request for this
        // URL is not answered with a failure.
        QCOMPARE(downloader.lastUrlLoaded(), QString());
        QVERIFY(!downloader.lastTexture());
        QCOMPARE(log.lines().size(), 1);
        QVERIFY2(log.lines().first().contains(logged), qPrintable(log.all()));
    }

    void picturesAreDecodedAtTheSizeShown() {
        // Two downloaders, because a single one would answer the second request from its cache and
        // never decode at the smaller size.
        ImageDownloader full;
        ImageDownloader framed;
        full.complete();
        framed.complete();
        Picture a, b;
        full.LoadRemoteTextureTo(&a, media("picture-09.jpg"), true);
        framed.LoadRemoteTextureTo(&b, media("picture-09.jpg"), true, QSizeF(80, 80));
        QTRY_VERIFY(full.lastTexture() && framed.lastTexture());
        const QSize natural = full.lastTexture()->image.size();
        const QSize decoded = framed.lastTexture()->image.size();
        // Guards the next check, which a picture of at most 80 × 80 would pass without having been
        // scaled down.
        QVERIFY2(natural.width() > 80 || natural.height() > 80, "the demo picture is small");
        QVERIFY(decoded.width() <= 80 && decoded.height() <= 80);
        // The shown size is fitted from the decoded picture, whose sides are whole pixels, so the
        // expected value starts from the same size.
        const QSizeF fitted = WebGLUtilities::FittedSize(QSizeF(80, 80), QSizeF(decoded));
        QCOMPARE(b.width(), fitted.width());
        QCOMPARE(b.height(), fitted.height());
        // Same aspect as the natural picture, to a pixel.
        QVERIFY(qAbs(double(decoded.width()) / decoded.height() -
                     double(natural.width()) / natural.height()) < 0.05);
    }

    void unreferencedPicturesAreReleasedBeforeADownload() {
        // Clears what is already unreferenced, so that the count below changes only through this
        // test.
        PictureStore::instance().releaseUnreferenced();
        const int before = PictureStore::instance().count();
        // The returned reference is dropped at once, which leaves the store holding a picture that
        // nothing uses.
        PictureStore::instance().add(QImage(8, 8, QImage::Format_RGB32));
        QCOMPARE(PictureStore::instance().count(), before + 1);
        ImageDownloader downloader;
        downloader.complete();
        Picture target;
        downloader.LoadRemoteTextureTo(&target, media("picture-10.jpg"), true);
        // Checked without waiting: the release happens when the download is requested, and the new
        // picture has not arrived yet to be counted.
        QCOMPARE(PictureStore::instance().count(), before);
    }

    void assigningTellsTheZoomItsNormalSize() {
        Picture target;
        // The scale set before the assignment, 1.5, is what the zoom takes as normal size in x and
        // y, while z stays 1.
        target.setScale(1.5);
        ZoomImage zoom;
        zoom.setMyImage(&target);
        zoom.complete();
        ImageDownloader::AssignTexture(
            &target, PictureStore::instance().add(QImage(10, 10, QImage::Format_RGB32)));
        QCOMPARE(zoom.normalSize(), QVector3D(1.5f, 1.5f, 1));
    }

    void attachmentButtonsChooseLabelAndAction_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("viewer");
        QTest::newRow("png") << "picture-11.jpg"
                             << "image/png"
                             << "IMAGEN ADJUNTA" << true;
        // The content type does not tell a video here; the name in the URL decides.
        QTest::newRow("video in the URL") << "video-note.bin"
                                          << "application/octet-stream"
                                          << "IMAGEN ADJUNTA" << true;
        QTest::newRow("pdf") << "circular.pdf"
                             << "application/pdf"
                             << "ARCHIVO ADJUNTO" << false;
        // Matching is case-sensitive, so neither the type nor the extension in capitals counts as
        // a picture and the button treats it as a plain file.
        QTest::newRow("upper case") << "PICTURE.JPG"
                                    << "IMAGE/JPEG"
                                    << "ARCHIVO ADJUNTO" << false;
    }
    void attachmentButtonsChooseLabelAndAction() {
        QFETCH(QString, name);
        QFETCH(QString, contentType);
        QFETCH(QString, label);
        QFETCH(bool, viewer);
        // The button is never handed this viewer. It finds the manager and the downloader by
        // itself, so the fixture has to exist before the button is set up.
        test::ViewerFixture fixture;
        ViewObject buttonObject;
        // Hidden first, so that the check after initialisation proves that the button shows
        // itself.
        buttonObject.setActive(false);
        TextLabel text;
        AttachedFileBtn button;
        button.setViewObject(&buttonObject);
        button.setButtonText(&text);
        button.complete();
        button.InitAttachedImageButton(media(name), contentType);
        QVERIFY(buttonObject.active());
        QCOMPARE(text.text(), label);
        QCOMPARE(button.mpm(), &fixture.manager);
        QCOMPARE(button.imageDownloader(), &fixture.downloader);

        // A click takes exactly one of two ways: the overlay opens and a download starts, or the
        // platform opens the URL and the overlay stays hidden.
        button.OnButtonClicked();
        QCOMPARE(fixture.panel.active(), viewer);
        QCOMPARE(platform->opened.size(), viewer ? 0 : 1);
        if (viewer)
            QCOMPARE(fixture.downloader.routines.count(), 1);
        else
            QCOMPARE(platform->opened.first(), QUrl(media(name)));
    }

    void aSecondInitialisationRunsBothActions() {
        AttachedFileBtn button;
        button.complete();
        button.InitAttachedImageButton(media("circular.pdf"), "application/pdf");
        // Initialising adds a handler and keeps the earlier one, so a single click opens the
        // document twice.
        button.InitAttachedImageButton(media("circular.pdf"), "application/pdf");
        QCOMPARE(button.onButtonPressed().count(), 2);
        button.OnButtonClicked();
        QCOMPARE(platform->opened.size(), 2);
    }

    void anUninitialisedButtonDoesNothing() {
        AttachedFileBtn button;
        button.complete();
        button.OnButtonClicked();
        QCOMPARE(platform->opened.size(), 0);
    }
};

// Q_OBJECT in a .cpp file needs the moc output included after the class, or the meta-object code
// is missing at link time.
QTEST_MAIN(ImageDownloaderTest)
#include "tst_image_downloader.moc"
