// The staff's course list with a long course.
//   bench-student-list [children=300] [runs=5]
// The demo server's first course holds `children` children. Signed in as the demo teacher, each
// run opens "Cursos" and measures the time from the tap to the frame that shows the whole course
// (every entry created and shown), and the peak memory, against the bare getAllCourses request
// (the same GET over Qt Network). A frame's work is the longest stretch the interface thread was
// busy without turning its event loop: the intervals between frames also hold the wait for the
// answer and, while the loading spinner turns, follow its 60 Hz animation clock. It also counts
// the frames from the courses answer (the moment the first entries exist: they are made in the
// turn the answer is handled) to the first frame that shows an entry. The staff scene is reloaded
// between runs, so the list is built afresh each time.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "profiles/GetAlumni.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"

using namespace jardin;

namespace {

// The seeded first course already has three children.
constexpr int kSeededInFirstCourse = 3;

template <typename T>
T median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const int children = argc > 1 ? std::atoi(argv[1]) : 300;
    const int runs = argc > 2 ? std::atoi(argv[2]) : 5;

    server::DemoServer::Options options;
    options.extraCourseChildren = std::max(0, children - kSeededInFirstCourse);
    AppBenchSupport app(options);
    if (!app.start()) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    app.type(QStringLiteral("emailInput"), QStringLiteral("maestra.ana@jardin.demo"));
    app.type(QStringLiteral("passInput"), QStringLiteral("jardin123"));
    app.click(QStringLiteral("loginButton"));
    if (!app.waitShown(QStringLiteral("teacherTopBar")))
        return 1;

    const QString baseUrl = QString::fromStdString(app.server().baseUrl());
    const QByteArray token =
        QByteArray::fromStdString(app.server().issueTokenFor("maestra.ana@jardin.demo"));
    std::vector<double> bare;
    qint64 bareBytes = 0;
    for (int i = 0; i < runs; ++i) {
        const BareAnswer answer = bareGet(baseUrl, token, QStringLiteral("/api/courses"));
        bare.push_back(answer.ms);
        bareBytes = answer.bytes;
    }

    std::vector<double> drawn, answered, longest;
    std::vector<int> answerToFirstDrawn;
    std::vector<double> stalls;
    int framesWhileBuilding = 0;
    const long peakBefore = AppBenchSupport::peakResidentKiB();
    long peakAfter = peakBefore;
    for (int run = 0; run < runs; ++run) {
        if (run > 0) {
            SceneLoader::instance()->load(SceneLoader::instance()->sceneName());
            app.waitFor([] { return Scene::find<GetAlumni>() == nullptr; }, 2000);
            app.waitShown(QStringLiteral("teacherTopBar"));
            app.waitFor([] { return Scene::find<GetAlumni>() != nullptr; }, 5000);
        }
        GetAlumni* alumni = Scene::find<GetAlumni>();
        if (!alumni)
            return 1;
        const int requestsBefore = app.requestsFor("getAllCourses");
        FrameWatch frames(app.window());
        QElapsedTimer timer;
        timer.start();
        qint64 answeredAt = -1;
        // The wait below looks every millisecond: a longer gap is the interface thread busy
        // (a frame's work, drawing included), unlike a frame interval, which also holds the idle
        // wait for the answer.
        qint64 lastLook = 0;
        double longestStall = 0;
        int answeredFrame = -1;
        int firstDrawnFrame = -1;
        // Checked after each frame: the frame just shown holds the first entry's row.
        auto firstDrawn = QObject::connect(&app.window(), &QQuickWindow::frameSwapped, [&] {
            if (answeredFrame >= 0 && firstDrawnFrame < 0 &&
                app.shown(QStringLiteral("studentEntry0")))
                firstDrawnFrame = frames.frames;
        });
        app.click(QStringLiteral("staffTab_courses"));
        if (!app.waitFor(
                [&] {
                    const qint64 now = timer.nsecsElapsed();
                    longestStall = std::max(longestStall, (now - lastLook) / 1e6);
                    lastLook = now;
                    if (answeredAt < 0 && app.requestsFor("getAllCourses") > requestsBefore &&
                        !alumni->studentsList().isEmpty()) {
                        answeredAt = timer.nsecsElapsed();
                        answeredFrame = frames.frames;
                    }
                    return alumni->loaded() && alumni->shownCount() == children;
                },
                30000)) {
            std::fprintf(stderr, "the course did not show its %d children\n", children);
            return 1;
        }
        // The last entries may already be on screen with no frame to come: ask for one.
        app.waitForFrame();
        QObject::disconnect(firstDrawn);
        answerToFirstDrawn.push_back(firstDrawnFrame < 0 ? -1 : firstDrawnFrame - answeredFrame);
        drawn.push_back(timer.nsecsElapsed() / 1e6);
        answered.push_back(answeredAt / 1e6);
        longest.push_back(frames.longest);
        stalls.push_back(longestStall);
        framesWhileBuilding = frames.frames;
        peakAfter = AppBenchSupport::peakResidentKiB();
    }

    std::printf(
        "student list, %d children in one course, %d runs (median; longest: worst "
        "run)\n",
        children, runs);
    std::printf("  bare getAllCourses request       %8.1f ms (%lld bytes)\n", median(bare),
                static_cast<long long>(bareBytes));
    std::printf("  tap to first entries created     %8.1f ms\n", median(answered));
    std::printf("  answer to first entries drawn    %8d frames\n", median(answerToFirstDrawn));
    std::printf("  tap to whole course drawn        %8.1f ms\n", median(drawn));
    std::printf("  longest frame interval           %8.1f ms\n",
                *std::max_element(longest.begin(), longest.end()));
    std::printf("  longest frame's work (busy)      %8.1f ms\n",
                *std::max_element(stalls.begin(), stalls.end()));
    std::printf("  frames drawn while creating      %8d (last run)\n", framesWhileBuilding);
    std::printf("  peak RSS before / after          %8ld / %ld KiB\n", peakBefore, peakAfter);
    return 0;
}
