// How soon the wall shows its first post card once the panel is shown, against the bare round
// trip of the same `post` request.
//   bench-wall-first-card [runs=10]
// A card counts as shown when its delegate is visible at a frame's synchronisation and that frame
// has been swapped. After signing in, the wall is shown again and again by switching to the
// messages panel and back.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"
#include "runtime/Platform.h"
#include "session/PanelNavigationManager.h"

using namespace jardin;

namespace {

const QString kPostPath = QStringLiteral("/api/post");

// Times, from start(), of the `post` answer and of the first frame showing a card.
class FirstCardProbe {
  public:
    explicit FirstCardProbe(AppBenchSupport& bench) : bench_(bench) {
        QObject::connect(&Platform::instance().network(), &QNetworkAccessManager::finished,
                         [this](QNetworkReply* reply) {
                             if (answerMs_ < 0 && reply->url().path() == kPostPath) {
                                 answerMs_ = elapsedMs();
                                 framesAtAnswer_ = frames_;
                             }
                         });
        QQuickWindow* window = &bench.window();
        QObject::connect(window, &QQuickWindow::beforeSynchronizing, [this] {
            if (cardMs_ < 0 && !cardInFrame_)
                cardInFrame_ = bench_.shown(QStringLiteral("postCard")) != nullptr;
        });
        QObject::connect(window, &QQuickWindow::frameSwapped, [this] {
            ++frames_;
            if (cardInFrame_ && cardMs_ < 0) {
                cardMs_ = elapsedMs();
                framesAtCard_ = frames_;
            }
        });
    }

    void start() {
        answerMs_ = cardMs_ = -1;
        cardInFrame_ = false;
        clock_.start();
    }
    bool done() const { return cardMs_ >= 0; }
    double answerMs() const { return answerMs_; }
    double cardMs() const { return cardMs_; }
    // Frames swapped after the answer arrived, up to and including the first card's.
    int framesAfterAnswer() const { return framesAtCard_ - framesAtAnswer_; }

  private:
    double elapsedMs() const { return clock_.nsecsElapsed() / 1e6; }

    AppBenchSupport& bench_;
    QElapsedTimer clock_;
    double answerMs_ = -1, cardMs_ = -1;
    bool cardInFrame_ = false;
    int frames_ = 0, framesAtAnswer_ = 0, framesAtCard_ = 0;
};

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    AppBenchSupport bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    FirstCardProbe probe(bench);
    // The family frame, and with it the wall, is created when the family enters; the first card
    // after signing in is what bench-login measures.
    probe.start();
    if (!bench.signIn() || !bench.waitFor([&] { return probe.done(); })) {
        std::fprintf(stderr, "the wall never showed a card after signing in\n");
        return 1;
    }

    std::vector<double> cardMs, answerMs, gapMs;
    std::vector<int> frames;
    PanelNavigationManager* navigation = bench.navigation();
    for (int run = 0; run < runs; ++run) {
        navigation->ShowPanel(QStringLiteral("messages"));
        bench.waitFor([&] { return !bench.shown(QStringLiteral("postCard")); });
        bench.idle(300);
        probe.start();
        navigation->ShowPanel(QStringLiteral("wall"));
        if (!bench.waitFor([&] { return probe.done(); }) || probe.answerMs() < 0) {
            std::fprintf(stderr, "run %d: no card\n", run + 1);
            return 1;
        }
        cardMs.push_back(probe.cardMs());
        answerMs.push_back(probe.answerMs());
        gapMs.push_back(probe.cardMs() - probe.answerMs());
        frames.push_back(probe.framesAfterAnswer());
        std::printf("run %d: answer %.1f ms, first card %.1f ms, %d frame(s) after the answer\n",
                    run + 1, probe.answerMs(), probe.cardMs(), probe.framesAfterAnswer());
    }

    // The same request by itself: its address as the server received it, with a token of its user.
    QNetworkRequest request;
    for (const auto& received : bench.server().receivedRequests()) {
        if (received.operation != "post")
            continue;
        QUrl url(QString::fromStdString(bench.server().baseUrl() + received.path));
        url.setQuery(QString::fromStdString(received.query));
        request = QNetworkRequest(url);
        request.setRawHeader(
            "Authorization",
            QByteArray::fromStdString("Bearer " + bench.server().issueTokenFor(received.user)));
    }
    QNetworkAccessManager network;
    for (int i = 0; i < 3; ++i)
        bareGet(network, request).ms;
    std::vector<double> bareMs;
    for (int i = 0; i < std::max(runs, 10); ++i)
        bareMs.push_back(bareGet(network, request).ms);

    std::printf(
        "Wall first card (median of %d re-shows): %.1f ms from ShowPanel(\"wall\") to the first "
        "card's frame; the post answer arrives at %.1f ms (bare post round trip %.1f ms), the "
        "card follows %.1f ms and %d frame(s) later (worst %d).\n",
        runs, median(cardMs), median(answerMs), median(bareMs), median(gapMs), median(frames),
        *std::max_element(frames.begin(), frames.end()));
    return 0;
}
