#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTest>

#include "LogRecorder.h"
#include "MediaBackendFixture.h"
#include "ShownAlert.h"
#include "StubHttpServer.h"
#include "ViewerFixture.h"
#include "runtime/ApplicationState.h"
#include "runtime/Platform.h"
#include "services/NetworkLimits.h"
#include "services/WebClient.h"
#include "services/WebGLUtilities.h"
#include "ui/AlertPanel.h"
#include "wall/AttachedFileBtn.h"
#include "wall/DocumentDownload.h"
#include "wall/ZoomImage.h"

using namespace jardin;

namespace {
enum class Opens { Picture, Video, Document };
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

Q_DECLARE_METATYPE(Opens)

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
        QTest::addColumn<Opens>("opens");
        QTest::newRow("png") << "picture-11.jpg"
                             << "image/png"
                             << "IMAGEN ADJUNTA" << Opens::Picture;
        QTest::newRow("video by its type") << "clip.avi"
                                           << "video/x-msvideo"
                                           << "VIDEO ADJUNTO" << Opens::Video;
        QTest::newRow("unknown type, video by its extension") << "clip.AVI"
                                                              << ""
                                                              << "VIDEO ADJUNTO" << Opens::Video;
        QTest::newRow("unknown type, picture by its extension")
            << "picture-11.jpg"
            << "application/octet-stream"
            << "IMAGEN ADJUNTA" << Opens::Picture;
        QTest::newRow("video in the address is no video") << "circular.pdf?kind=video"
                                                          << "application/octet-stream"
                                                          << "ARCHIVO ADJUNTO" << Opens::Document;
        QTest::newRow("pdf from a video folder") << "circular.pdf?from=video"
                                                 << "application/pdf"
                                                 << "ARCHIVO ADJUNTO" << Opens::Document;
        QTest::newRow("pdf") << "circular.pdf"
                             << "application/pdf"
                             << "ARCHIVO ADJUNTO" << Opens::Document;
        QTest::newRow("upper case") << "picture-11.jpg"
                                    << "IMAGE/JPEG"
                                    << "ARCHIVO ADJUNTO" << Opens::Document;
    }
    void attachmentButtonsChooseLabelAndAction() {
        QFETCH(QString, name);
        QFETCH(QString, contentType);
        QFETCH(QString, label);
        QFETCH(Opens, opens);
        test::ViewerFixture fixture;
        ViewObject buttonObject;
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

        const int answeredBefore = backend->answered();
        button.OnButtonClicked();
        QCOMPARE(fixture.panel.active(), opens != Opens::Document);
        switch (opens) {
            case Opens::Picture:
                QCOMPARE(fixture.downloader.routines.count(), 1);
                QTRY_COMPARE(fixture.downloader.lastUrlLoaded(), media(name));
                QCOMPARE(fixture.rawImage.storedPicture(), fixture.downloader.lastTexture());
                break;
            case Opens::Video:
                QCOMPARE(fixture.rawImage.picture(), MultimediaPanelManager::videoTexture());
                QVERIFY(fixture.loading.active());
                QCOMPARE(fixture.downloader.routines.count(), 0);
                break;
            case Opens::Document:
                QVERIFY(button.openingDocument());
                QTRY_COMPARE(platform->opened.size(), 1);
                QVERIFY(!button.openingDocument());
                QCOMPARE(backend->answered(), answeredBefore + 1);
                QCOMPARE(fixture.rawImage.storedPicture(), fixture.manager.blackPicture());
                break;
        }
        if (opens != Opens::Document)
            QCOMPARE(platform->opened.size(), 0);
    }

    // The document is the file the server sent, kept in the cache under the address's name.
    void aDocumentOpensFromTheCache() {
        AttachedFileBtn button;
        button.complete();
        button.InitAttachedImageButton(media("circular.pdf"), "application/pdf");
        button.OnButtonClicked();
        QTRY_COMPARE(platform->opened.size(), 1);
        const QUrl opened = platform->opened.first();
        QVERIFY(opened.isLocalFile());
        const QString cache = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
        QVERIFY(opened.toLocalFile().startsWith(cache + "/documents/"));
        QCOMPARE(QFileInfo(opened.toLocalFile()).fileName(), QString("circular.pdf"));
        QFile file(opened.toLocalFile());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().startsWith("%PDF"));
    }

    void aDocumentThatCannotBeFetchedSaysSoAndCanBeRetried() {
        test::LogRecorder log(QStringLiteral("jardin.wall"));
        test::ShownAlert alert;
        AttachedFileBtn button;
        button.complete();
        button.InitAttachedImageButton(media("missing.pdf"), "application/pdf");
        button.OnButtonClicked();
        QTRY_VERIFY(!button.openingDocument());
        QCOMPARE(alert.text.text(),
                 QString("No se pudo abrir el archivo. Revisa tu conexión e inténtalo de nuevo."));
        QCOMPARE(platform->opened.size(), 0);
        QCOMPARE(log.matching("missing.pdf").size(), 1);

        const int answeredBefore = backend->answered();
        button.OnButtonClicked();
        QVERIFY(button.openingDocument());
        QTRY_COMPARE(backend->answered(), answeredBefore + 1);
        QTRY_VERIFY(!button.openingDocument());
    }

    // Only the backend's own media open; any other address is refused before a request is made.
    // The addresses name the backend's port as {port} (and a free one next to it as {otherPort}):
    // the backend starts for each row.
    void onlyTheBackendsDocumentsOpen_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the backend's media")
            << "http://127.0.0.1:{port}/media/circular.pdf" << true;
        QTest::newRow("another host") << "http://127.0.0.2:{port}/media/circular.pdf" << false;
        QTest::newRow("another port") << "http://127.0.0.1:{otherPort}/media/circular.pdf" << false;
        QTest::newRow("another scheme on the same port")
            << "https://127.0.0.1:{port}/media/circular.pdf" << false;
        QTest::newRow("a local file") << "file:///etc/passwd" << false;
        QTest::newRow("a script") << "javascript:alert(1)" << false;
        QTest::newRow("an app's own scheme") << "intent://circular.pdf#Intent;end" << false;
        QTest::newRow("no address at all") << "" << false;
    }
    void onlyTheBackendsDocumentsOpen() {
        QFETCH(QString, url);
        QFETCH(bool, opens);
        QCOMPARE(QUrl(backend->baseUrl()).host(), QString("127.0.0.1"));
        const int port = QUrl(backend->baseUrl()).port();
        url.replace("{port}", QString::number(port));
        url.replace("{otherPort}", QString::number(port < 65535 ? port + 1 : port - 1));
        test::ShownAlert alert;
        AttachedFileBtn button;
        button.complete();
        button.InitAttachedImageButton(url, "application/pdf");
        const int answeredBefore = backend->answered();
        button.OnButtonClicked();
        QTRY_VERIFY(!button.openingDocument());
        if (opens) {
            QCOMPARE(platform->opened.size(), 1);
            QCOMPARE(backend->answered(), answeredBefore + 1);
            QCOMPARE(alert.text.text(), QString());
        } else {
            QCOMPARE(platform->opened.size(), 0);
            QCOMPARE(backend->answered(), answeredBefore);
            QCOMPARE(alert.text.text(),
                     QString("Este archivo no es del jardín y no se abrirá por seguridad."));
        }
    }

    // Whatever the address says, the cached file stays in its own folder under the cache, with a
    // name the platform's handler can read the kind of.
    void documentsGetSafeCacheNames_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain") << "http://h/media/informe.pdf" << QByteArray("application/pdf")
                               << "informe.pdf";
        QTest::newRow("escaped separators")
            << "http://h/media/..%2F..%2Fetc%2Fpasswd" << QByteArray() << "passwd";
        QTest::newRow("hidden file") << "http://h/media/.bashrc" << QByteArray() << "bashrc";
        QTest::newRow("no name, type known")
            << "http://h/media/" << QByteArray("application/pdf; charset=binary")
            << "documento.pdf";
        QTest::newRow("no extension, type known")
            << "http://h/doc?id=3" << QByteArray("application/pdf") << "doc.pdf";
        QTest::newRow("spaces and accents")
            << "http://h/media/Acta%20reuni%C3%B3n.pdf" << QByteArray() << "Acta_reuni_n.pdf";
    }
    void documentsGetSafeCacheNames() {
        QFETCH(QString, url);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, fileName);
        const QString path = DocumentDownload::cachePath(url, contentType);
        const QFileInfo info(path);
        QCOMPARE(info.fileName(), fileName);
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + "/documents";
        QCOMPARE(QFileInfo(info.absolutePath()).absolutePath(), documents);
        QVERIFY(info.absoluteFilePath().startsWith(documents + "/"));
        QVERIFY(DocumentDownload::cachePath(url + "&other", contentType) != path);
    }

    void aSecondInitialisationRunsBothActions() {
        AttachedFileBtn button;
        button.complete();
        button.InitAttachedImageButton(media("circular.pdf"), "application/pdf");
        button.InitAttachedImageButton(media("picture-11.jpg"), "image/jpeg");
        QCOMPARE(button.onButtonPressed().count(), 2);
        test::ViewerFixture fixture;
        button.InitAttachedImageButton(media("picture-11.jpg"), "image/jpeg");
        QCOMPARE(button.onButtonPressed().count(), 3);
        button.OnButtonClicked();
        QTRY_COMPARE(platform->opened.size(), 1);
        QVERIFY(fixture.panel.active());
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
