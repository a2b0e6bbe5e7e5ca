// The demo media route: real pictures, video and PDF served without a token, nothing else.

#include <QImage>
#include <QMediaPlayer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoFrame>
#include <QVideoSink>
#include <memory>

#include "DemoServer.h"
#include "Media.h"

using jardin::server::DemoServer;

namespace {

// The values of one finished request, copied out so that they outlive the network reply. The
// status is 0 when no HTTP answer came, because the missing attribute converts to 0.
struct Reply {
    int status = 0;
    QByteArray contentType;
    QByteArray body;
};

}  // namespace

// One server, started before the first test, answers nearly all requests here. Most tests ask
// through get(), which uses Qt's own client, while rawStatus() writes to a bare socket where the
// exact spelling of the path matters. Only the configured-folder test starts a second server.
class TestMedia : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void servesRealFiles_data();
    void servesRealFiles();
    void picturesHaveTheirSizes_data();
    void picturesHaveTheirSizes();
    void refusesNamesOutsideTheFolder_data();
    void refusesNamesOutsideTheFolder();
    void answersByteRanges();
    void recordsMediaRequests();
    void servesAConfiguredFolder();
    void clipPlays();

  private:
    Reply get(const QString& path, const QList<QPair<QByteArray, QByteArray>>& headers = {});
    int rawStatus(const QByteArray& target);

    std::unique_ptr<DemoServer> server_;
    QNetworkAccessManager network_;
};

void TestMedia::initTestCase() {
    server_ = std::make_unique<DemoServer>(DemoServer::Options{});
    QVERIFY(server_->start());
}

// Sends one request to the shared server and blocks, with the event loop running, until it ends.
// After 10 seconds it gives up and returns what is there, so callers notice a failure by comparing
// the status.
Reply TestMedia::get(const QString& path, const QList<QPair<QByteArray, QByteArray>>& headers) {
    QNetworkRequest request(QUrl(QString::fromStdString(server_->baseUrl()) + path));
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network_.get(request);
    QSignalSpy finished(reply, &QNetworkReply::finished);
    // A spy counts only signals sent after its creation. Without this check, a reply that had
    // already finished would cost the full 10 seconds.
    if (!reply->isFinished())
        finished.wait(10000);
    Reply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                 reply->rawHeader("Content-Type"), reply->readAll()};
    reply->deleteLater();
    return answer;
}

// Sends the request target exactly as written, so no client library normalises the path.
int TestMedia::rawStatus(const QByteArray& target) {
    // Returns the status code, or -1 when the connection fails or no status line arrives.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(server_->port()));
    if (!socket.waitForConnected(5000))
        return -1;
    // Asking the server to close the connection is what ends the read loop below. On a connection
    // kept open, the loop would end only after 5 seconds of silence.
    socket.write("GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
    QByteArray answer;
    while (socket.waitForReadyRead(5000))
        answer += socket.readAll();
    // "HTTP/1.1 404 Not Found" splits at the blanks, and the second part gives 404. An empty
    // answer splits into a single part and gives -1.
    const QList<QByteArray> statusLine = answer.left(answer.indexOf("\r\n")).split(' ');
    return statusLine.size() >= 2 ? statusLine[1].toInt() : -1;
}

void TestMedia::servesRealFiles_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("contentType");
    // The first bytes of the body are compared as well as the declared type, so a wrong file under
    // the right content type is noticed.
    QTest::addColumn<QByteArray>("magic");
    QTest::newRow("first picture")
        << "picture-01.jpg" << QByteArray("image/jpeg") << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("last picture") << "picture-64.jpg" << QByteArray("image/jpeg")
                                  << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("thumbnail") << "thumb-picture-17.jpg" << QByteArray("image/jpeg")
                               << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("clip thumbnail")
        << "thumb-clip.jpg" << QByteArray("image/jpeg") << QByteArray("\xFF\xD8\xFF");
    QTest::newRow("clip") << "clip.avi" << QByteArray("video/x-msvideo") << QByteArray("RIFF");
    QTest::newRow("circular") << "circular.pdf" << QByteArray("application/pdf")
                              << QByteArray("%PDF-");
}

void TestMedia::servesRealFiles() {
    QFETCH(QString, name);
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, magic);
    const Reply reply = get(QStringLiteral("/media/") + name);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.contentType, contentType);
    QVERIFY(reply.body.startsWith(magic));
    // The lower bound rules out a body that is little more than a file header. The real size is
    // printed when the check fails.
    QVERIFY2(reply.body.size() > 1000, qPrintable(QString::number(reply.body.size())));
}

void TestMedia::picturesHaveTheirSizes_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    QTest::newRow("portrait") << "picture-01.jpg" << QSize(900, 1200);
    QTest::newRow("wide") << "picture-02.jpg" << QSize(1600, 900);
    QTest::newRow("landscape") << "picture-03.jpg" << QSize(1200, 900);
    // Thumbnails keep the shape of their picture with the longer side at 300: 900x1200 divided by
    // 4 gives 225x300. For 1600x900 the height comes to 168.75, hence 169 in the next row.
    QTest::newRow("portrait thumbnail") << "thumb-picture-01.jpg" << QSize(225, 300);
    QTest::newRow("wide thumbnail") << "thumb-picture-02.jpg" << QSize(300, 169);
    QTest::newRow("clip thumbnail") << "thumb-clip.jpg" << QSize(300, 169);
}

void TestMedia::picturesHaveTheirSizes() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    const QImage image = QImage::fromData(get(QStringLiteral("/media/") + name).body);
    QVERIFY(!image.isNull());
    // One pixel of difference is accepted on each side, so a height of 168.75 may be rounded down
    // or up. The check works on the decoded image, which also shows that the file is readable.
    QVERIFY2(qAbs(image.width() - size.width()) <= 1 && qAbs(image.height() - size.height()) <= 1,
             qPrintable(QStringLiteral("%1x%2").arg(image.width()).arg(image.height())));
}

// The rows spell a way out of the folder in plain, percent-encoded and backslash form; %2F is a
// slash, %5C a backslash and %2e a dot. The last rows are names that lead nowhere: picture 65 is
// one past the last picture, and the empty name is the folder itself.
void TestMedia::refusesNamesOutsideTheFolder_data() {
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("parent folder") << QByteArray("/media/../CMakeCache.txt");
    QTest::newRow("encoded parent") << QByteArray("/media/..%2F..%2Fetc%2Fpasswd");
    QTest::newRow("encoded dots") << QByteArray("/media/%2e%2e/%2e%2e/etc/passwd");
    QTest::newRow("absolute") << QByteArray("/media//etc/passwd");
    QTest::newRow("sub folder") << QByteArray("/media/sub/picture-01.jpg");
    QTest::newRow("hidden file") << QByteArray("/media/.picture-01.jpg");
    QTest::newRow("backslash") << QByteArray("/media/..%5C..%5Cetc%5Cpasswd");
    QTest::newRow("missing") << QByteArray("/media/picture-65.jpg");
    QTest::newRow("empty") << QByteArray("/media/");
}

void TestMedia::refusesNamesOutsideTheFolder() {
    QFETCH(QByteArray, target);
    // Forbidden and missing names get the same 404, so the answer does not tell them apart.
    QCOMPARE(rawStatus(target), 404);
    // The server must still serve an ordinary picture after each refused target.
    QCOMPARE(rawStatus("/media/picture-01.jpg"), 200);
}

void TestMedia::answersByteRanges() {
    const Reply whole = get(QStringLiteral("/media/clip.avi"));
    // Both ends of a byte range are included, so 8-11 means four bytes, the same as mid(8, 4). In
    // a RIFF file these bytes follow the 4-byte tag and the 4-byte size, and name the kind of
    // content.
    const Reply part = get(QStringLiteral("/media/clip.avi"), {{"Range", "bytes=8-11"}});
    QCOMPARE(part.status, 206);
    QCOMPARE(part.body, QByteArray("AVI "));
    QCOMPARE(part.body, whole.body.mid(8, 4));
}

void TestMedia::recordsMediaRequests() {
    // The server is shared, so requests of earlier tests are dropped before exactly one is
    // expected.
    server_->clearReceivedRequests();
    QCOMPARE(get(QStringLiteral("/media/thumb-clip.jpg")).status, 200);
    const auto requests = server_->receivedRequests();
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests[0].operation, std::string("media"));
    QCOMPARE(requests[0].path, std::string("/media/thumb-clip.jpg"));
    // get() adds no authorization header by itself, and the picture was served all the same.
    QVERIFY(requests[0].authScheme.empty());
}

void TestMedia::servesAConfiguredFolder() {
    // Declared before the server that reads from it, so the folder is removed only after that
    // server is gone.
    QTemporaryDir folder;
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(folder.filePath(QStringLiteral("own.png"))));
    DemoServer::Options options;
    options.mediaDir = folder.path().toStdString();
    DemoServer own(options);
    QVERIFY(own.start());
    // get() is tied to the shared server's address, so the requests to this second server are made
    // by hand.
    QNetworkReply* reply = network_.get(
        QNetworkRequest(QUrl(QString::fromStdString(own.baseUrl()) + "/media/own.png")));
    QSignalSpy finished(reply, &QNetworkReply::finished);
    QVERIFY(finished.wait(10000));
    QCOMPARE(reply->rawHeader("Content-Type"), QByteArray("image/png"));
    QCOMPARE(QImage::fromData(reply->readAll()).size(), QSize(40, 30));
    reply->deleteLater();
    reply = network_.get(
        QNetworkRequest(QUrl(QString::fromStdString(own.baseUrl()) + "/media/picture-01.jpg")));
    // This picture exists on the shared server but not here: a configured folder replaces the
    // built-in pictures and does not add to them.
    QSignalSpy missing(reply, &QNetworkReply::finished);
    QVERIFY(missing.wait(10000));
    QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    reply->deleteLater();
}

// The clip must be a video the platform's player can open and decode.
void TestMedia::clipPlays() {
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    QSize frameSize;
    // Frames without content are skipped, so the size stays empty until a picture has really been
    // decoded.
    connect(&sink, &QVideoSink::videoFrameChanged, this, [&frameSize](const QVideoFrame& frame) {
        if (frame.isValid())
            frameSize = frame.size();
    });
    player.setSource(QUrl(QString::fromStdString(server_->baseUrl()) + "/media/clip.avi"));
    // Waiting for either outcome lets a clip that cannot be opened fail at the comparison below at
    // once, not after 15 seconds.
    QTRY_VERIFY_WITH_TIMEOUT(player.mediaStatus() == QMediaPlayer::LoadedMedia ||
                                 player.mediaStatus() == QMediaPlayer::InvalidMedia,
                             15000);
    QCOMPARE(player.mediaStatus(), QMediaPlayer::LoadedMedia);
    // The duration is in milliseconds, so anything from 3800 to 4200 passes.
    QVERIFY2(qAbs(player.duration() - 4000) <= 200, qPrintable(QString::number(player.duration())));
    player.play();
    // Loading shows only that the container can be read. A frame of the right size shows that the
    // video inside can be decoded.
    QTRY_COMPARE_WITH_TIMEOUT(frameSize, QSize(640, 360), 15000);
    player.stop();
}

QTEST_MAIN(TestMedia)
#include "tst_media.moc"
