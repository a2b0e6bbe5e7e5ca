// How soon the calendar draws its grid and its markers once the panel is shown, and how soon the
// content library draws all the cards of a subcategory once it is tapped, against the bare
// round trips of the same requests.
//   bench-calendar-library [runs=10]
// Something counts as drawn when it is visible at a frame's synchronisation and that frame has
// been swapped. The calendar is shown again and again by switching to the gallery and back; the
// songs are listed again and again from their subcategory button.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"
#include "runtime/Platform.h"
#include "session/AutoLoginController.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

// From start(): when the last answer of a path arrived and when the first frame holding what
// `drawn` looks for was swapped, with the frames in between.
class DrawProbe {
  public:
    // The handlers are connected once and stay connected from run to run. They ignore events until
    // the first start() sets running_, which nothing clears, so later runs rely on start()
    // resetting the recorded values.
    DrawProbe(AppBenchSupport& bench, QString path, std::function<bool()> drawn)
        : path_(std::move(path)), drawn_(std::move(drawn)) {
        QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                         [this](QNetworkReply* reply) {
                             // A later answer on the same path overwrites the earlier one, so when
                             // several requests share the path the time kept is that of the last
                             // answer to arrive before the value is read.
                             if (running_ && reply->url().path() == path_) {
                                 answerMs_ = elapsedMs();
                                 framesAtAnswer_ = frames_;
                             }
                         });
        QQuickWindow* window = &bench.window();
        // Qt holds the interface thread while the scene is synchronised, so drawn_ sees the items
        // as they go into the frame about to be rendered.
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, [this] {
            // inFrame_ latches the first synchronisation at which the condition held; after that
            // drawn_ is not called again in this run, which keeps its search out of later frames.
            if (running_ && drawnMs_ < 0 && !inFrame_)
                inFrame_ = drawn_();
        });
        QObject::connect(window, &QQuickWindow::frameSwapped, [this] {
            // Frames are counted whether or not a run is on, so differences between two readings
            // count, not the value itself.
            ++frames_;
            // The first swap after the latch is the frame that holds the items. Checking drawnMs_
            // keeps later swaps from overwriting it.
            if (running_ && inFrame_ && drawnMs_ < 0) {
                drawnMs_ = elapsedMs();
                framesAtDrawn_ = frames_;
            }
        });
    }

    // Call this before the action to be timed. The frame counter is not reset; its present value
    // becomes the baseline of all three marks, so an answer that has not come yet counts as having
    // arrived at the start.
    void start() {
        // -1 stands for "has not happened"; done() and the checks on answerMs() in main depend on
        // it.
        answerMs_ = drawnMs_ = -1;
        inFrame_ = false;
        framesAtStart_ = frames_;
        framesAtAnswer_ = framesAtDrawn_ = frames_;
        running_ = true;
        // The clock starts last, so the resets above are not part of the measured time.
        clock_.start();
    }
    bool done() const { return drawnMs_ >= 0; }
    double answerMs() const { return answerMs_; }
    double drawnMs() const { return drawnMs_; }
    // Example: start at frame 100, answer while the counter is at 103, drawn with swap 105. This
    // gives 5 and framesAfterAnswer() gives 2.
    int framesFromStart() const { return framesAtDrawn_ - framesAtStart_; }
    // Negative when the answer comes after the drawing, as it can for something that needs no
    // answer; main therefore reads this for the markers and the cards but not for the grid.
    int framesAfterAnswer() const { return framesAtDrawn_ - framesAtAnswer_; }

  private:
    // Taken from nanoseconds because elapsed() would round to whole milliseconds, too coarse for
    // times printed with one decimal.
    double elapsedMs() const { return clock_.nsecsElapsed() / 1e6; }

    QString path_;
    std::function<bool()> drawn_;
    QElapsedTimer clock_;
    bool running_ = false, inFrame_ = false;
    double answerMs_ = -1, drawnMs_ = -1;
    int frames_ = 0, framesAtStart_ = 0, framesAtAnswer_ = 0, framesAtDrawn_ = 0;
};

// The requests of `operation` the app sent last, as the server received them: same address, same
// token.
QList<QNetworkRequest> lastRequests(AppBenchSupport& bench, const std::string& operation,
                                    int count) {
    QList<QNetworkRequest> requests;
    // The log is walked in the order the server keeps it, so the newest matches end up at the back
    // of the list.
    for (const auto& received : bench.server().receivedRequests()) {
        if (received.operation != operation)
            continue;
        QUrl url(QString::fromStdString(bench.server().baseUrl() + received.path));
        url.setQuery(QString::fromStdString(received.query));
        QNetworkRequest request(url);
        request.setRawHeader("Authorization",
                             "Bearer " + AutoLoginController::UserToken().toUtf8());
        requests << request;
    }
    // With 5 matches and a count of 2 this starts at index 3 and returns the last two. With 1
    // match the start is held at 0 and the caller gets a shorter list than it asked for.
    return requests.mid(std::max<qsizetype>(0, requests.size() - count));
}

// All of them at once, until the last answer.
double bareRoundTripMs(QNetworkAccessManager& network, const QList<QNetworkRequest>& requests) {
    QElapsedTimer timer;
    timer.start();
    // The list must not be empty: the loop below is ended by the reply that brings this to zero,
    // and without a reply nothing would end it.
    int pending = static_cast<int>(requests.size());
    QEventLoop loop;
    for (const QNetworkRequest& request : requests) {
        QNetworkReply* reply = network.get(request);
        QObject::connect(reply, &QNetworkReply::finished, &loop, [&, reply] {
            // A failed request ends the whole program, because a quick failure would otherwise
            // enter the medians as a fast round trip.
            if (reply->error() != QNetworkReply::NoError) {
                std::fprintf(stderr, "bare request failed: %s\n", qPrintable(reply->errorString()));
                std::exit(1);
            }
            // The reply is still emitting its signal here, so its deletion is left to the event
            // loop.
            reply->deleteLater();
            if (--pending == 0)
                loop.quit();
        });
    }
    loop.exec();
    return timer.nsecsElapsed() / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    // Text that is not a number reads as 0 and becomes 1, so there is at least one run and the
    // vectors below are not empty when their maximum is taken.
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    AppBenchSupport bench;
    if (!bench.start() || !bench.signIn()) {
        std::fprintf(stderr, "the app did not start or the family could not sign in\n");
        return 1;
    }
    PanelNavigationManager* navigation = bench.navigation();
    // The bare requests go through a manager of their own. The probes listen to the app's manager,
    // so these replies do not disturb them.
    QNetworkAccessManager network;

    // Calendar: the grid needs no answer, the markers do.
    DrawProbe grid(bench, QStringLiteral("/api/calendar"),
                   [&] { return bench.shown(QStringLiteral("calendarDay_28")) != nullptr; });
    // Both probes watch the same request path and differ in what they look for on screen, so one
    // showing of the panel yields both times.
    DrawProbe markers(bench, QStringLiteral("/api/calendar"), [&] {
        return bench.shown(QStringLiteral("calendarEventMarker")) != nullptr;
    });
    std::vector<double> gridMs, markerMs, calendarAnswerMs;
    std::vector<int> gridFrames, markerFrames;
    for (int run = 0; run < runs; ++run) {
        navigation->ShowPanel(QStringLiteral("gallery"));
        // The old calendar has to be gone before the probes start, or the next frame would count
        // as drawn with the items of the previous run.
        bench.waitFor([&] { return !bench.shown(QStringLiteral("calendarPanel")); });
        bench.idle(300);
        // Both probes start before the panel is switched, so work done inside ShowPanel() is
        // included and no early frame or answer is missed.
        grid.start();
        markers.start();
        navigation->ShowPanel(QStringLiteral("calendar"));
        // Markers that appear without an answer having arrived also fail the run, because the time
        // from answer to drawing would mean nothing.
        if (!bench.waitFor([&] { return grid.done() && markers.done(); }) ||
            markers.answerMs() < 0) {
            std::fprintf(stderr, "calendar run %d: nothing drawn\n", run + 1);
            return 1;
        }
        gridMs.push_back(grid.drawnMs());
        gridFrames.push_back(grid.framesFromStart());
        markerMs.push_back(markers.drawnMs());
        calendarAnswerMs.push_back(markers.answerMs());
        markerFrames.push_back(markers.framesAfterAnswer());
        std::printf(
            "calendar run %d: grid %.1f ms (frame %d), answer %.1f ms, markers %.1f ms "
            "(%d frame(s) after the answer)\n",
            run + 1, grid.drawnMs(), grid.framesFromStart(), markers.answerMs(), markers.drawnMs(),
            markers.framesAfterAnswer());
    }
    // Taken after the runs, so it repeats the request of the last showing, query included.
    const auto calendarRequest = lastRequests(bench, "calendar", 1);
    // Three round trips go unrecorded, so that opening the connection does not weigh on the
    // samples that follow.
    for (int i = 0; i < 3; ++i)
        bareRoundTripMs(network, calendarRequest);
    std::vector<double> bareCalendarMs;
    // At least ten samples are taken even for fewer runs: runs=3 still gives 10, runs=20 gives 20.
    for (int i = 0; i < std::max(runs, 10); ++i)
        bareCalendarMs.push_back(bareRoundTripMs(network, calendarRequest));

    // Library: the songs' cards from the tap on their subcategory button.
    navigation->ShowPanel(QStringLiteral("content"));
    // The steps depend on one another and stop at the first that fails: the menu entry must be
    // visible to be tapped, and the tap brings up the subcategory button the runs begin with.
    if (!bench.waitShown(QStringLiteral("contentMenu_entertainment")) ||
        !bench.click(QStringLiteral("contentMenu_entertainment")) ||
        !bench.waitShown(QStringLiteral("contentSubcategory_1"))) {
        std::fprintf(stderr, "the library menu did not open\n");
        return 1;
    }
    // The number of cards the subcategory has to show. The probe compares for equality, so a frame
    // with 4 of the 5 does not count as drawn, and a change in the demo songs needs a change here.
    constexpr int kSongCards = 5;
    DrawProbe cards(bench, QStringLiteral("/api/content/catalog"), [&] {
        return bench.allShown(QStringLiteral("contentCard")).size() == kSongCards;
    });
    std::vector<double> cardsMs, cardsAnswerMs;
    std::vector<int> cardFrames;
    for (int run = 0; run < runs; ++run) {
        bench.idle(300);
        // Started before the tap, so the handling of the tap itself is part of the time.
        cards.start();
        if (!bench.click(QStringLiteral("contentSubcategory_1")) ||
            !bench.waitFor([&] { return cards.done(); }) || cards.answerMs() < 0) {
            std::fprintf(stderr, "library run %d: the cards were not drawn\n", run + 1);
            return 1;
        }
        cardsMs.push_back(cards.drawnMs());
        cardsAnswerMs.push_back(cards.answerMs());
        cardFrames.push_back(cards.framesAfterAnswer());
        std::printf(
            "library run %d: last answer %.1f ms, all cards %.1f ms (%d frame(s) after "
            "the answer)\n",
            run + 1, cards.answerMs(), cards.drawnMs(), cards.framesAfterAnswer());
        // Goes back to the subcategory list, since the next run needs the button visible again.
        // The way back is outside the measured time.
        if (!bench.click(QStringLiteral("contentBackToSubcategoriesButton")) ||
            !bench.waitShown(QStringLiteral("contentSubcategory_1"))) {
            std::fprintf(stderr, "library run %d: no way back\n", run + 1);
            return 1;
        }
    }
    // The last two documents requests are sent together below, so the bare time is that of the
    // slower one, comparable with the last answer the probe records.
    const auto catalogRequests = lastRequests(bench, "getCatalogDocumentsWithID", 2);
    for (int i = 0; i < 3; ++i)
        bareRoundTripMs(network, catalogRequests);
    std::vector<double> bareCatalogMs;
    for (int i = 0; i < std::max(runs, 10); ++i)
        bareCatalogMs.push_back(bareRoundTripMs(network, catalogRequests));

    std::printf(
        "Calendar (median of %d shows): grid drawn %.1f ms after ShowPanel(\"calendar\"), in "
        "frame %d (worst %d); markers drawn %.1f ms, the calendar answer at %.1f ms (bare "
        "calendar round trip %.1f ms), %d frame(s) after the answer (worst %d).\n",
        runs, median(gridMs), median(gridFrames),
        *std::max_element(gridFrames.begin(), gridFrames.end()), median(markerMs),
        median(calendarAnswerMs), median(bareCalendarMs), median(markerFrames),
        *std::max_element(markerFrames.begin(), markerFrames.end()));
    std::printf(
        "Library (median of %d taps on Canciones): all %d cards drawn %.1f ms after the tap, the "
        "last documents answer at %.1f ms (bare round trip of both documents requests %.1f ms), "
        "%d frame(s) after the answer (worst %d).\n",
        runs, kSongCards, median(cardsMs), median(cardsAnswerMs), median(bareCatalogMs),
        median(cardFrames), *std::max_element(cardFrames.begin(), cardFrames.end()));
    return 0;
}
