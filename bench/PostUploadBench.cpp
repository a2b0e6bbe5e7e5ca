// Creating a staff post with five 4 MiB pictures (real JPEGs) and a 50 MiB video through the staff
// post screen of the running app (offscreen, real clocks), against the demo server running as a
// process of its own (jardin-server with its body limit raised for this bench only); then the
// same six uploads made with curl, one after the other, with the same form, into a post curl
// creates itself, and once more with a plain QNetworkAccessManager streaming the files from disk.
// The three follow each other in every one of the `runs` runs.
//
// Prints the creation's time (the create button's click to the confirmation) against the bare
// uploads (the sum of curl's own transfer times; the plain QNetworkAccessManager's), the picking
// time, the interface thread's longest stall (a 5 ms timer's longest gap) and the longest frame
// (an animation asks for a frame every 16 ms) from the first pick to the confirmation, and the
// app's resident memory idle and at its peak over all runs.
//
//   bench-post-upload [runs] [work-dir]

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHttpMultiPart>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

#include "AppBenchSupport.h"
#include "Median.h"
#include "audience/ReceiversList.h"
#include "authoring/CreatePostManager.h"
#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"
#include "session/AutoLoginController.h"

using namespace jardin;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

void writeRandom(const QString& path, qint64 bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(kMiB, Qt::Uninitialized);
    for (qint64 done = 0; done < bytes; done += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()),
                                              chunk.size() / 4);
        file.write(chunk.left(std::min<qint64>(chunk.size(), bytes - done)));
    }
}

// A photo-sized JPEG (3264 x 2448, mostly noise so that it is large) padded after its end to
// exactly `bytes`; decoders stop at the end marker.
bool writePicture(const QString& path, qint64 bytes, int seed) {
    QImage image(3264, 2448, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int noise = int(random.bounded(64));
            line[x] = qRgb((x / 8 + noise) & 255, (y / 8 + noise) & 255, (seed * 40 + noise) & 255);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    for (int quality = 95; quality > 10; quality -= 5) {
        jpeg.clear();
        buffer.seek(0);
        image.save(&buffer, "JPG", quality);
        if (jpeg.size() <= bytes)
            break;
    }
    if (jpeg.size() > bytes)
        return false;
    jpeg.append(QByteArray(bytes - jpeg.size(), '\0'));
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(jpeg) == bytes;
}

double mib(long kib) {
    return kib / 1024.0;
}

// The demo server in a process of its own.
class ServerProcess {
  public:
    bool start(const QString& dbPath) {
        process_.setProgram(QStringLiteral(JARDIN_SERVER_EXECUTABLE));
        process_.setArguments({"--port", "0", "--db", dbPath, "--quiet", "--max-body-mib", "160"});
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start();
        QElapsedTimer waited;
        waited.start();
        QByteArray out;
        while (waited.elapsed() < 20000 && process_.state() != QProcess::NotRunning) {
            process_.waitForReadyRead(200);
            out += process_.readAllStandardOutput();
            const int at = out.indexOf("listening on ");
            if (at >= 0 && out.indexOf('\n', at) > at) {
                baseUrl_ = QString::fromUtf8(out.mid(at + 13, out.indexOf('\n', at) - at - 13));
                return true;
            }
        }
        return false;
    }
    ~ServerProcess() {
        if (process_.state() == QProcess::NotRunning)
            return;
        process_.terminate();
        if (!process_.waitForFinished(5000))
            process_.kill();
    }
    QString baseUrl() const { return baseUrl_; }

  private:
    QProcess process_;
    QString baseUrl_;
};

struct Curl {
    QString base, bearer;

    // The answer's body and curl's own transfer time in milliseconds.
    QByteArray run(QStringList args, double* ms = nullptr) const {
        QProcess curl;
        args = QStringList{"-s", "-H", bearer, "-H", "Accept: application/json"} + args;
        if (ms)
            args = QStringList{"-w", "\n%{time_total}"} + args;
        curl.start(QStringLiteral("curl"), args);
        curl.waitForFinished(300000);
        QByteArray out = curl.readAllStandardOutput();
        if (ms) {
            const int cut = out.lastIndexOf('\n');
            *ms = out.mid(cut + 1).toDouble() * 1000;
            out = out.left(cut);
        }
        return out;
    }
};

// One upload of the same form with a plain QNetworkAccessManager, the files streamed from disk;
// its time in milliseconds, or a negative number when the backend did not take it.
double plainUpload(QNetworkAccessManager& network, const QString& url, const QByteArray& bearer,
                   int postID, const QString& path, const QString& type, const QString& thumbnail) {
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    const auto text = [&](const QByteArray& name, const QByteArray& value) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"");
        part.setBody(value);
        multi->append(part);
    };
    const auto file = [&](const QByteArray& name, const QString& filePath, const QString& mime) {
        QHttpPart part;
        part.setRawHeader("Content-Disposition", "form-data; name=\"" + name + "\"; filename=\"" +
                                                     QFileInfo(filePath).fileName().toUtf8() +
                                                     "\"");
        part.setRawHeader("Content-Type", mime.toUtf8());
        auto* device = new QFile(filePath, multi);
        device->open(QIODevice::ReadOnly);
        part.setBodyDevice(device);
        multi->append(part);
    };
    QElapsedTimer timer;
    timer.start();
    text("PostId", QByteArray::number(postID));
    file("Multimedia.File", path, type);
    text("Multimedia.FileName", "bench");
    text("Multimedia.FileDescription", "bench");
    file("Multimedia.Thumbnail", thumbnail, QStringLiteral("image/jpeg"));
    QNetworkRequest request{QUrl(url)};
    request.setRawHeader("Authorization", bearer);
    request.setRawHeader("Accept", "application/json");
    QNetworkReply* reply = network.post(request, multi);
    multi->setParent(reply);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    const bool taken =
        reply->error() == QNetworkReply::NoError && reply->readAll().contains("\"data\"");
    delete reply;
    return taken ? ms : -1;
}

struct Stalls {
    QElapsedTimer clock;
    qint64 lastTick = 0, longestTick = 0, lastFrame = -1, longestFrame = 0, frames = 0;
    bool on = false;

    void begin() {
        lastTick = lastFrame = clock.elapsed();
        on = true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 3;
    QTemporaryDir temporary;
    const QString dir = argc > 2 ? QString::fromLocal8Bit(argv[2]) : temporary.path();
    QStringList files;
    for (int i = 1; i <= 5; ++i) {
        files << dir + QStringLiteral("/IMG_%1.jpg").arg(i);
        if (!writePicture(files.last(), 4 * kMiB, i)) {
            std::fprintf(stderr, "could not write a 4 MiB picture\n");
            return 1;
        }
    }
    files << dir + QStringLiteral("/clip.mp4");
    writeRandom(files.last(), 50 * kMiB);
    const QString videoThumbnail = dir + QStringLiteral("/thumbnail.jpg");
    QImage(320, 240, QImage::Format_RGB32).save(videoThumbnail, "JPG");
    const qint64 totalBytes = 5 * 4 * kMiB + 50 * kMiB;

    ServerProcess server;
    QFile::remove(dir + QStringLiteral("/bench.db"));
    if (!server.start(dir + QStringLiteral("/bench.db"))) {
        std::fprintf(stderr, "the demo server did not start\n");
        return 1;
    }
    AppBenchSupport bench(server.baseUrl());
    if (!bench.start() ||
        !bench.signIn(QStringLiteral("maestra.ana@jardin.demo"), QStringLiteral("jardin123"),
                      QStringLiteral("postReceiversButton"))) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    // The families of the first course, as a teacher chooses them.
    const auto waitShown = [&](const char* name) {
        if (bench.waitShown(QString::fromLatin1(name)))
            return true;
        std::fprintf(stderr, "%s was not shown\n", name);
        return false;
    };
    if (!waitShown("staffTabs"))
        return 1;
    // The sheet slides in: each control is clicked once it has settled.
    const auto clickShown = [&](const char* name) {
        if (!waitShown(name))
            return false;
        bench.idle(400);
        return bench.click(QString::fromLatin1(name));
    };
    if (!clickShown("postReceiversButton") || !clickShown("filterToggle_0") ||
        !clickShown("refreshReceiversButton") || !waitShown("availableReceiver_1") ||
        !clickShown("selectAllReceiversButton") || !waitShown("selectedReceiver_1"))
        return 1;
    bench.click(QStringLiteral("receiversDoneButton"));
    bench.waitFor([&] { return !bench.shown(QStringLiteral("receiversSheetPage")); });

    auto* screen = Scene::find<CreatePostManager>();
    auto* area = screen ? screen->property("mobileAttachFile").value<MobileAttachFile*>() : nullptr;
    auto* receivers =
        screen ? screen->property("receiversListSelected").value<ReceiversList*>() : nullptr;
    if (!area || !receivers) {
        std::fprintf(stderr, "no staff post screen\n");
        return 1;
    }
    bench.idle(1000);
    const long idleKiB = AppBenchSupport::residentKiB();
    const bool peakReset = AppBenchSupport::resetPeakResident();

    Stalls stalls;
    stalls.clock.start();
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = stalls.clock.elapsed();
        if (stalls.on)
            stalls.longestTick = std::max(stalls.longestTick, now - stalls.lastTick);
        stalls.lastTick = now;
    });
    QTimer animation;  // what a running animation asks of the window
    animation.setInterval(16);
    animation.setTimerType(Qt::PreciseTimer);
    QObject::connect(&animation, &QTimer::timeout, [&] { bench.window().update(); });
    QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        const qint64 now = stalls.clock.elapsed();
        if (stalls.on)
            stalls.longestFrame = std::max(stalls.longestFrame, now - stalls.lastFrame);
        if (stalls.on)
            ++stalls.frames;
        stalls.lastFrame = now;
    });
    // Each run: the app's creation, then the same uploads with curl and with a plain
    // QNetworkAccessManager, so that all three meet the machine in the same state.
    const Curl curl{bench.baseUrl(), "Authorization: Bearer " + AutoLoginController::UserToken()};
    QNetworkAccessManager network;
    std::vector<double> pickMs, createMs, bareMs, bareWallMs, plainMs;
    int curlFailures = 0, plainFailures = 0;
    QStringList lastBare;
    long peakKiB = 0;
    for (int run = 0; run < runs; ++run) {
        ticker.start();
        animation.start();
        area->FreeAllLoadedFilesFromList();
        bench.waitFor([&] { return !bench.shown(QStringLiteral("postCreatedMessage")); }, 10000);
        bench.idle(300);
        stalls.begin();
        double picked = 0;
        for (const QString& path : files) {
            // A person takes a while between two picks: each pick is measured on its own.
            bench.idle(100);
            QElapsedTimer picking;
            picking.start();
            const int before = area->instantiatedFileObjects().size();
            area->FilePickedAndroid(path);
            bench.waitFor([&] { return area->instantiatedFileObjects().size() > before; }, 60000);
            picked += picking.elapsed();
        }
        pickMs.push_back(picked);
        bench.type(QStringLiteral("postTitleInput"), QStringLiteral("Bench %1").arg(run));
        QElapsedTimer creating;
        creating.start();
        bench.click(QStringLiteral("createPostButton"));
        const bool done = bench.waitFor(
            [&] {
                return bench.shown(QStringLiteral("postCreatedMessage")) != nullptr ||
                       !screen->failedFiles().isEmpty();
            },
            300000);
        createMs.push_back(creating.elapsed());
        stalls.on = false;
        ticker.stop();
        animation.stop();
        peakKiB = std::max(peakKiB, AppBenchSupport::peakResidentKiB());
        if (!done || !screen->failedFiles().isEmpty()) {
            std::fprintf(stderr, "the post was not created with all its files\n");
            return 1;
        }

        // The same six uploads with curl, into a post curl creates first.
        const auto answer =
            QJsonDocument::fromJson(
                curl.run({"--data-urlencode", "Title=bench", "--data-urlencode",
                          "Description=", "--data-urlencode", "CreationTime=638451936000000000",
                          "--data-urlencode", "RecieversJson=" + receivers->GetReceiversJSON(),
                          curl.base + "/api/teacher/post/create"}))
                .object();
        const int postID = answer["operations"].toArray().first().toObject()["data"].toInt();
        if (postID <= 0) {
            std::fprintf(stderr, "curl could not create a post\n");
            return 1;
        }
        double sum = 0;
        lastBare.clear();
        QElapsedTimer wall;
        wall.start();
        for (const QString& path : files) {
            const bool picture = path.endsWith(".jpg");
            const QString type = picture ? "image/jpeg" : "video/mp4";
            double ms = 0;
            const QByteArray body = curl.run(
                {"-F", "PostId=" + QString::number(postID), "-F",
                 "Multimedia.File=@" + path + ";type=" + type, "-F", "Multimedia.FileName=bench",
                 "-F", "Multimedia.FileDescription=bench", "-F",
                 "Multimedia.Thumbnail=@" + (picture ? path : videoThumbnail) + ";type=image/jpeg",
                 curl.base + "/api/post/multimedia"},
                &ms);
            if (!body.contains("\"data\""))
                ++curlFailures;
            sum += ms;
            lastBare << QString::number(ms, 'f', 0);
        }
        bareWallMs.push_back(wall.elapsed());
        bareMs.push_back(sum);

        // And with a plain QNetworkAccessManager into the same post.
        double plain = 0;
        for (const QString& path : files) {
            const bool picture = path.endsWith(".jpg");
            const double ms = plainUpload(
                network, curl.base + "/api/post/multimedia", curl.bearer.mid(15).toUtf8(), postID,
                path, picture ? "image/jpeg" : "video/mp4", picture ? path : videoThumbnail);
            if (ms < 0)
                ++plainFailures;
            plain += std::max(ms, 0.0);
        }
        plainMs.push_back(plain);
    }

    const double create = median(createMs), bare = median(bareMs);
    std::printf("files: 5 x 4 MiB pictures (JPEG) + 1 x 50 MiB video = %.0f MiB; %d runs\n",
                totalBytes / double(kMiB), runs);
    std::printf("picking the six files (read, entry shown): median %.0f ms\n", median(pickMs));
    std::printf("post creation (click to confirmation: create + 6 uploads): median %.0f ms\n",
                create);
    std::printf(
        "bare uploads with curl (6, sequential; sum of transfer times): median %.0f ms"
        " (wall %.0f ms)%s\n",
        bare, median(bareWallMs), curlFailures ? " (some curl uploads failed)" : "");
    std::printf("  curl's transfer times of the last run: %s ms\n",
                qPrintable(lastBare.join(", ")));
    std::printf("ratio creation / bare: %.2f\n", bare > 0 ? create / bare : 0.0);
    const double plain = median(plainMs);
    std::printf(
        "bare uploads with a plain QNetworkAccessManager (files streamed from disk): "
        "median %.0f ms%s; ratio creation / that: %.2f\n",
        plain, plainFailures ? " (some failed)" : "", plain > 0 ? create / plain : 0.0);
    std::printf(
        "longest interface-thread stall, first pick to confirmation (5 ms timer gap): "
        "%lld ms\n",
        static_cast<long long>(stalls.longestTick));
    std::printf(
        "longest frame, first pick to confirmation (a frame asked every 16 ms): %lld ms"
        " (%lld frames)\n",
        static_cast<long long>(stalls.longestFrame), static_cast<long long>(stalls.frames));
    std::printf(
        "app's resident memory idle: %.1f MiB, peak: %.1f MiB, peak over idle: %.1f MiB "
        "(files %.0f MiB; goal under %.0f MiB)%s\n",
        mib(idleKiB), mib(peakKiB), mib(peakKiB - idleKiB), totalBytes / double(kMiB),
        2 * totalBytes / double(kMiB), peakReset ? "" : " (peak not reset: includes start-up)");
    return 0;
}
