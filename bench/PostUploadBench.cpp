// Creating a family post with five 4 MB pictures and a 50 MB video through the family post
// editor of the running app (offscreen, real clocks) against an in-process demo server whose body
// limit is raised for this bench only; then the same six uploads made with curl, one after the
// other, with the same form. Prints the times, the longest stall of the interface thread (a 5 ms
// timer's longest gap) and the longest gap between frames while the busy indicator turns, and the
// resident memory before the files are picked and at its peak.
//
//   bench-post-upload [work-dir]

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>

#include "AppBenchSupport.h"
#include "authoring/CreateParentPostManager.h"
#include "authoring/MobileAttachFile.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "session/AutoLoginController.h"

using namespace jardin;

namespace {

constexpr qint64 kMiB = 1024 * 1024;

QString writeRandom(const QString& path, qint64 bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    QByteArray chunk(kMiB, Qt::Uninitialized);
    for (qint64 done = 0; done < bytes; done += chunk.size()) {
        QRandomGenerator::global()->fillRange(reinterpret_cast<quint32*>(chunk.data()),
                                              chunk.size() / 4);
        file.write(chunk.left(std::min<qint64>(chunk.size(), bytes - done)));
    }
    return path;
}

double mib(long kib) {
    return kib / 1024.0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir temporary;
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : temporary.path();
    QStringList files;
    for (int i = 1; i <= 5; ++i)
        files << writeRandom(dir + QStringLiteral("/IMG_%1.jpg").arg(i), 4 * kMiB);
    files << writeRandom(dir + QStringLiteral("/clip.mp4"), 50 * kMiB);
    const qint64 totalBytes = 5 * 4 * kMiB + 50 * kMiB;

    server::DemoServer::Options options;
    options.limits.maxBodyBytes = 160 * kMiB;  // this bench only; the default stays 32 MiB
    // The stored files go to a database file beside them, not into this process' memory.
    options.dbPath = (dir + QStringLiteral("/bench.db")).toStdString();
    AppBenchSupport bench(options);
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "could not sign in\n");
        return 1;
    }
    SceneLoader::instance()->load(QStringLiteral("CreateParentPostScene"));
    if (!bench.waitShown(QStringLiteral("familyPostEditor")))
        return 1;
    auto* editor = Scene::find<CreateParentPostManager>();
    auto* area = Scene::find<MobileAttachFile>();
    bench.idle(500);
    const long idleKiB = AppBenchSupport::residentKiB();

    // The interface thread's stalls and the frames while the files are read and uploaded.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestStall = 0, lastFrame = -1, longestFrameGap = 0;
    QTimer ticker;
    ticker.setInterval(5);
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = std::max(longestStall, now - lastTick);
        lastTick = now;
    });
    QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [&] {
        const qint64 now = clock.elapsed();
        if (lastFrame >= 0)
            longestFrameGap = std::max(longestFrameGap, now - lastFrame);
        lastFrame = now;
    });
    lastTick = clock.elapsed();
    ticker.start();

    QElapsedTimer picking;
    picking.start();
    for (const QString& path : files) {
        const int before = area->instantiatedFileObjects().size();
        area->FilePickedAndroid(path);
        bench.waitFor([&] { return area->instantiatedFileObjects().size() > before; }, 60000);
    }
    const qint64 pickMs = picking.elapsed();
    bench.type(QStringLiteral("familyPostTitleInput"), QStringLiteral("Bench"));

    QElapsedTimer creating;
    creating.start();
    lastFrame = -1;
    bench.click(QStringLiteral("createFamilyPostButton"));
    const bool done = bench.waitFor(
        [&] {
            return editor->property("pendingPostID").toInt() == 0 &&
                   bench.requestsFor("addMultimediaToPost") == 6 &&
                   bench.shown(QStringLiteral("familyPostCreatedMessage")) != nullptr;
        },
        300000);
    const qint64 createMs = creating.elapsed();
    ticker.stop();
    const long peakKiB = AppBenchSupport::peakResidentKiB();
    if (!done || !editor->failedFiles().isEmpty()) {
        std::fprintf(stderr, "the post was not created with all its files\n");
        return 1;
    }

    // The same six uploads with curl, one after the other, into a post curl creates first.
    const QString base = QString::fromStdString(bench.server().baseUrl());
    const QString bearer = "Authorization: Bearer " + AutoLoginController::UserToken();
    QProcess create;
    create.start("curl", {"-s", "-H", bearer, "-H", "Accept: application/json", "--data-urlencode",
                          "Title=bench", "--data-urlencode", "Description=", "--data-urlencode",
                          "CreationTime=638451936000000000", base + "/api/parent/post/create"});
    create.waitForFinished(60000);
    const auto answer = QJsonDocument::fromJson(create.readAllStandardOutput()).object();
    const int postID = answer["operations"].toArray().first().toObject()["data"].toInt();
    if (postID <= 0) {
        std::fprintf(stderr, "curl could not create a post\n");
        return 1;
    }
    QElapsedTimer bare;
    bare.start();
    int curlFailures = 0;
    for (const QString& path : files) {
        const bool picture = path.endsWith(".jpg");
        const QString type = picture ? "image/jpeg" : "video/mp4";
        const QString thumbnail = picture ? path : files.first();
        QProcess curl;
        curl.start("curl", {"-s",
                            "-o",
                            "/dev/null",
                            "-w",
                            "%{http_code}",
                            "-H",
                            bearer,
                            "-H",
                            "Accept: application/json",
                            "-F",
                            "PostId=" + QString::number(postID),
                            "-F",
                            "Multimedia.File=@" + path + ";type=" + type,
                            "-F",
                            "Multimedia.FileName=bench",
                            "-F",
                            "Multimedia.FileDescription=bench",
                            "-F",
                            "Multimedia.Thumbnail=@" + thumbnail + ";type=image/jpeg",
                            base + "/api/post/multimedia"});
        curl.waitForFinished(300000);
        if (curl.readAllStandardOutput() != "200")
            ++curlFailures;
    }
    const qint64 bareMs = bare.elapsed();

    std::printf("files: 5 x 4 MiB pictures + 1 x 50 MiB video = %.0f MiB\n",
                totalBytes / double(kMiB));
    std::printf("picking (read into memory): %lld ms\n", static_cast<long long>(pickMs));
    std::printf("post creation (create + 6 uploads): %lld ms\n", static_cast<long long>(createMs));
    std::printf("bare uploads with curl (6, sequential): %lld ms%s\n",
                static_cast<long long>(bareMs), curlFailures ? " (some curl runs failed)" : "");
    std::printf("ratio creation / bare: %.2f\n", bareMs > 0 ? double(createMs) / bareMs : 0.0);
    std::printf("longest interface-thread stall (5 ms timer gap): %lld ms\n",
                static_cast<long long>(longestStall));
    std::printf("longest gap between frames while creating: %lld ms\n",
                static_cast<long long>(longestFrameGap));
    std::printf(
        "resident memory idle: %.1f MiB, peak: %.1f MiB, peak over idle: %.1f MiB "
        "(files %.0f MiB)\n",
        mib(idleKiB), mib(peakKiB), mib(peakKiB - idleKiB), totalBytes / double(kMiB));
    return 0;
}
