// Client behaviour against a hostile backend, one fault per run:
//   bench-hostile-network hang|drip|chunked|picture|bomb|pinned|redirect
//   bench-hostile-network wall|notifications|wall-gzip|notifications-gzip
// Prints what the user would be told and after how long; run it under `/usr/bin/time -v` for
// the memory peak. Every run gives up after 45 s. The last four run the whole app signed in as
// the demo family, then answer the wall's or the notifications' request without end (or with a
// gzip body that inflates without end) and print the app's memory peak (VmHWM) meanwhile.
#include <zlib.h>
#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTimer>
#include <QtEndian>
#include <cstdio>

#include "AppBenchSupport.h"
#include "DemoBackend.h"
#include "ServicesTestConfig.h"
#include "StubHttpServer.h"
#include "TestCertificates.h"
#include "TestPlatform.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Component.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "services/SessionToken.h"
#include "services/WebServicesUtility.h"
#include "session/PanelNavigationManager.h"
#include "ui/LoadState.h"
#include "wall/PictureDecoder.h"
#include "wall/PostManager.h"

using namespace jardin;

namespace jardin {
struct BenchLogin {
    bool success = false;
    QString jwt;
    QString message;
};
JARDIN_RECORD(BenchLogin, success, jwt, message)
}  // namespace jardin

namespace {

// The bound on one wait, not on the program: the pinned run calls callAll twice and can wait for
// twice as long.
constexpr int kGiveUpMs = 45000;

class Caller : public Component {
  public:
    // The result slot stays empty until the call ends, and the waiting code uses just that to see
    // that it has ended. The slot must outlive the routine; the request is taken by value so that
    // the routine owns it while suspended.
    Routine callRoutine(WebRequest request, std::optional<CallResult<BenchLogin>>* out) {
        *out = co_await call<BenchLogin>(std::move(request));
    }
};

// The redirect run searches the other server's request for this password, so the two have to be
// changed together.
WebRequest loginRequest() {
    return WebServicesUtility::GetPostWebRequest(
        GameServices::login, R"({"email":"familia.gomez@jardin.demo","password":"jardin123"})",
        false);
}

// There is no default label, so the compiler can warn when a new outcome lacks a name. The
// question mark covers values outside the enumeration.
const char* outcomeName(CallOutcome outcome) {
    switch (outcome) {
        case CallOutcome::TransportError:
            return "network failure";
        case CallOutcome::HttpError:
            return "HTTP error";
        case CallOutcome::NoOperations:
            return "no operations";
        case CallOutcome::EnvelopeErrors:
            return "envelope errors";
        case CallOutcome::NoData:
            return "no data";
        case CallOutcome::Data:
            return "data";
    }
    return "?";
}

// Sends the requests in parallel and reports how each ended and when the last did.
int callAll(test::TestPlatform& platform, QList<WebRequest> requests) {
    Caller caller;
    // Sized once before the routines start, because each one holds a pointer to its element;
    // growing the list while they run would leave those pointers dangling.
    QList<std::optional<CallResult<BenchLogin>>> results(requests.size());
    QElapsedTimer clock;
    clock.start();
    for (qsizetype i = 0; i < requests.size(); ++i)
        caller.routines.start(caller.callRoutine(requests[i], &results[i]));
    // Waiting turns the event loop, which is what lets the routines progress; it ends when each
    // slot is filled or the time is up.
    const bool ended = platform.waitFor(
        [&] {
            return std::all_of(results.begin(), results.end(), [](auto& r) { return bool(r); });
        },
        kGiveUpMs);
    int data = 0;
    for (const auto& r : results) {
        if (!r)
            continue;
        // Adds 1 for an answer that carried data. The success flag inside the record is not looked
        // at, so a refused login with data would count too.
        data += r->outcome == CallOutcome::Data;
        // The details are printed for a single request; the twelve of the pinned run are summed up
        // in the count below.
        if (results.size() == 1)
            std::printf("outcome: %s (%s)\n", outcomeName(r->outcome),
                        qPrintable(r->response.errorString.left(120)));
    }
    if (!ended)
        std::printf("no answer after %d ms: the user is told nothing\n", kGiveUpMs);
    else
        std::printf("time to the user's message: %lld ms\n", clock.elapsed());
    std::printf("requests answered with data: %d of %lld\n", data, results.size());
    // The result is what is printed: a fault that leaves the user without an answer still returns
    // 0.
    return 0;
}

quint32 crc(const QByteArray& bytes) {
    return quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()));
}

// Builds length, type, data and checksum, with both numbers big-endian as PNG wants them. The
// length counts the data alone, while the checksum covers type and data. An IEND without data thus
// takes 12 bytes.
QByteArray pngChunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    out += type + data;
    QByteArray sum(4, '\0');
    qToBigEndian<quint32>(crc(type + data), sum.data());
    return out + sum;
}

// A small PNG of side × side black pixels (1-bit grey): a decompression bomb.
QByteArray bombPng(int side) {
    // Width and height fill the first 8 of the 13 bytes. The last three, for compression, filter
    // and interlace, stay 0, the standard methods without interlacing.
    QByteArray header(13, '\0');
    qToBigEndian<quint32>(quint32(side), header.data());
    qToBigEndian<quint32>(quint32(side), header.data() + 4);
    header[8] = 1;  // bit depth
    header[9] = 0;  // grey
    // One filter byte and then eight pixels to a byte, rounded up: a side of 20000 gives 1 + 2500
    // = 2501 bytes a row, about 50 MB over all rows. Being all zeros, it compresses to a small
    // fraction of that.
    const QByteArray row = QByteArray(1 + (side + 7) / 8, '\0');
    QByteArray raw;
    // Reserving the full size avoids repeated copies of a buffer that reaches tens of megabytes.
    raw.reserve(row.size() * side);
    for (int y = 0; y < side; ++y)
        raw += row;
    const QByteArray compressed = qCompress(raw, 9).mid(4);  // zlib stream without Qt's length
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) +
           pngChunk("IDAT", compressed) + pngChunk("IEND", {});
}

// The whole app, signed in, with `screen`'s request ("wall" or "notifications") answered without
// end by a stub that refuses every other request.
int appUnderEndlessAnswer(const QString& screen, bool gzip) {
    AppBenchSupport bench;
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "the app did not start or sign in\n");
        return 1;
    }
    const bool wall = screen == "wall";
    PanelNavigationManager* navigation = bench.navigation();
    if (wall) {
        navigation->ShowPanel(QStringLiteral("messages"));
        bench.idle(500);
    }
    test::StubHttpServer stub;
    stub.listen();
    test::StubHttpServer::Reply endless(200, R"({"operations":[)");
    endless.endless = true;
    const test::StubHttpServer::Reply answer = gzip ? test::StubHttpServer::gzipBomb() : endless;
    const QByteArray path = wall ? "/api/post?" : "/api/notifications/read";
    stub.setHandler([&](const test::StubHttpServer::Request& request) {
        return request.target.startsWith(path) ? answer : test::StubHttpServer::Reply(503);
    });
    AppBenchSupport::pointServicesAt(stub.baseUrl());

    const long residentBefore = AppBenchSupport::residentKiB();
    AppBenchSupport::resetPeakResident();
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    bool failed = false;
    if (wall) {
        auto* manager = Scene::find<PostManager>();
        navigation->ShowPanel(QStringLiteral("wall"));
        ended = bench.waitFor(
            [&] { return manager->loadState()->status() == LoadState::Status::Failed; }, kGiveUpMs);
        failed = ended;
    } else {
        auto* manager = Scene::find<NotificationsManager>();
        const auto handler = manager->OnCheckEnded.add([&](bool checkFailed) {
            ended = true;
            failed = checkFailed;
        });
        manager->StartNotificationsCheck(QStringLiteral("false"));
        bench.waitFor([&] { return ended; }, kGiveUpMs);
        manager->OnCheckEnded.remove(handler);
    }
    const qint64 ms = clock.elapsed();
    if (!ended)
        std::printf("%s: no end after %d ms\n", qPrintable(screen), kGiveUpMs);
    else
        std::printf("%s: %s after %lld ms\n", qPrintable(screen),
                    failed ? "the failed state" : "no failure", ms);
    std::printf("body bytes sent by the backend: %lld MB\n", stub.bodyBytesWritten() >> 20);
    std::printf("app memory: %ld MB resident before, peak %ld MB (VmHWM) meanwhile\n",
                residentBefore >> 10, AppBenchSupport::peakResidentKiB() >> 10);
    return ended && failed ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QString fault = argc > 1 ? QString::fromLatin1(argv[1]) : QString();
    for (const char* screen : {"wall", "notifications"}) {
        if (fault == QLatin1String(screen))
            return appUnderEndlessAnswer(screen, false);
        if (fault == QLatin1String(screen) + QStringLiteral("-gzip"))
            return appUnderEndlessAnswer(screen, true);
    }
    test::TestPlatform platform;
    test::StubHttpServer stub;
    stub.listen();
    test::ServicesTestConfig::pointAt(stub.baseUrl());

    if (fault == "hang") {
        stub.setReply({200, {}, {}, true});
        return callAll(platform, {loginRequest()});
    }
    if (fault == "drip") {
        test::StubHttpServer::Reply reply;
        reply.body = R"({"operations":[{"data":{"success":false,"message":"lento"}}]})";
        reply.dripMs = 1000;
        stub.setReply(reply);
        return callAll(platform, {loginRequest()});
    }
    if (fault == "chunked") {
        test::StubHttpServer::Reply reply;
        reply.endless = true;
        stub.setReply(reply);
        const int rc = callAll(platform, {loginRequest()});
        std::printf("body bytes sent by the backend: %lld MB; memory peak (VmHWM) %ld MB\n",
                    stub.bodyBytesWritten() >> 20, AppBenchSupport::peakResidentKiB() >> 10);
        return rc;
    }
    if (fault == "picture") {
        test::StubHttpServer::Reply reply;
        reply.contentType = "image/jpeg";
        reply.size = 200 << 20;
        stub.setReply(reply);
        Caller caller;
        QElapsedTimer clock;
        clock.start();
        std::optional<WebResponse> response;
        auto routine = [&]() -> Routine {
            response = co_await send(WebRequest::get(stub.baseUrl() + "/media/big.jpg"));
        };
        caller.routines.start(routine());
        platform.waitFor([&] { return response.has_value(); }, kGiveUpMs);
        QString error;
        const QImage image =
            response ? PictureDecoder::decode(response->body, QSizeF(360, 360), &error) : QImage();
        std::printf("downloaded %lld MB, error \"%s\"; placeholder after %lld ms\n",
                    response ? response->body.size() >> 20 : -1,
                    response ? qPrintable(response->errorString.left(100)) : "", clock.elapsed());
        return 0;
    }
    if (fault == "bomb") {
        // A 1-bit PNG just under the pixel limit, and a JPEG over it that Qt would decode at a
        // small size.
        QImage jpegSource(7000, 6000, QImage::Format_Grayscale8);
        jpegSource.fill(0);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        jpegSource.save(&buffer, "JPG", 5);
        jpegSource = QImage();
        const QList<std::pair<const char*, QByteArray>> pictures = {
            {"PNG 20000 x 20000", bombPng(20000)},
            {"PNG 5600 x 5600", bombPng(5600)},
            {"JPEG 7000 x 6000", jpeg}};
        for (const auto& [name, bytes] : pictures) {
            // As the picture was decoded before: on the interface thread, no pixel limit.
            QElapsedTimer clock;
            clock.start();
            QBuffer in;
            in.setData(bytes);
            in.open(QIODevice::ReadOnly);
            QImageReader reader(&in);
            reader.setScaledSize(QSize(360, 360));
            const bool decoded = !reader.read().isNull();
            std::printf("%s (%lld KB), decoded on the interface thread: blocked %lld ms, %s\n",
                        name, bytes.size() >> 10, clock.elapsed(), decoded ? "decoded" : "refused");
            // As it is decoded now: the interface thread keeps turning; the longest turn counts.
            qint64 longestTurn = 0;
            QElapsedTimer turn;
            turn.start();
            QTimer ticker;
            QObject::connect(&ticker, &QTimer::timeout,
                             [&] { longestTurn = std::max(longestTurn, turn.restart()); });
            ticker.start(1);
            std::optional<DecodedPicture> result;
            Caller caller;
            auto routine = [&]() -> Routine {
                result = co_await PictureDecoder::decodeInBackground(bytes, QSizeF(360, 360));
            };
            clock.restart();
            caller.routines.start(routine());
            platform.waitFor([&] { return result.has_value(); }, kGiveUpMs);
            std::printf(
                "  decoded off the interface thread: %s after %lld ms, longest interface "
                "turn %lld ms\n",
                result->image.isNull() ? "placeholder" : "picture", clock.elapsed(), longestTurn);
        }
        return 0;
    }
    if (fault == "pinned") {
        QTemporaryDir dir;
        test::TestCertificate cert;
        test::writeTestCertificate(dir.path(), "server", "IP:127.0.0.1", false, cert);
        test::DemoBackend::Options options;
        options.certFile = cert.certPath.toStdString();
        options.keyFile = cert.keyPath.toStdString();
        test::DemoBackend backend(options);
        backend.start();
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(QSslCertificate::fromData(cert.pem, QSsl::Pem));
        QSslConfiguration::setDefaultConfiguration(ssl);
        Platform::instance().settings().setValue("PUB_KEY",
                                                 QString::fromLatin1(cert.publicKeyBits.toHex()));
        QList<WebRequest> requests;
        for (int i = 0; i < 12; ++i)
            requests.push_back(loginRequest());
        std::printf("fresh connections:\n");
        callAll(platform, requests);
        std::printf("reused connections:\n");
        return callAll(platform, requests);
    }
    if (fault == "redirect") {
        test::StubHttpServer elsewhere;
        elsewhere.listen();
        stub.setReply(test::StubHttpServer::redirect(307, elsewhere.baseUrl() + "/steal"));
        SessionToken::set("secret.bearer.token");
        WebRequest request = loginRequest();
        request.headers.push_back({"Authorization", "Bearer secret.bearer.token"});
        callAll(platform, {request});
        const bool reached = !elsewhere.requests.isEmpty();
        std::printf("other origin reached: %s; password there: %s; token there: %s\n",
                    reached ? "yes" : "no",
                    reached && elsewhere.requests[0].body.contains("jardin123") ? "yes" : "no",
                    reached && elsewhere.requests[0].header("Authorization") ? "yes" : "no");
        return 0;
    }
    std::fprintf(stderr,
                 "usage: %s hang|drip|chunked|picture|bomb|pinned|redirect|wall|notifications|"
                 "wall-gzip|notifications-gzip\n",
                 argv[0]);
    return 2;
}
