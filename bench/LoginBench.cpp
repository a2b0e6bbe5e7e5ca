// From the press of "INICIAR SESIÓN" to the first wall card on screen, through the app's own
// login panel against the in-process demo server, with the bare `login` round trip beside it.
//   bench-login [runs=10]
// The first sign-in of the process is reported by itself (it creates the family frame); the
// others sign out through the app and in again. A card counts as shown when its delegate is
// visible at a frame's synchronisation and that frame has been swapped.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "AppBenchSupport.h"
#include "Median.h"

using namespace jardin;

namespace {

const QByteArray kLoginBody =
    "{\n    \"email\": \"familia.gomez@jardin.demo\",\n    \"password\": \"jardin123\"\n}";

// Milliseconds from arm() to the end of the first swapped frame that showed a post card.
class FirstCardFrame {
  public:
    explicit FirstCardFrame(AppBenchSupport& bench) : bench_(bench) {
        QObject::connect(&bench.window(), &QQuickWindow::beforeSynchronizing, [this] {
            if (armed_ && !cardInFrame_)
                cardInFrame_ = bench_.shown(QStringLiteral("postCard")) != nullptr;
        });
        QObject::connect(&bench.window(), &QQuickWindow::frameSwapped, [this] {
            if (armed_ && cardInFrame_ && ms_ < 0)
                ms_ = clock_.nsecsElapsed() / 1e6;
        });
    }
    void arm() {
        ms_ = -1;
        cardInFrame_ = false;
        armed_ = true;
        clock_.start();
    }
    bool done() const { return ms_ >= 0; }
    double ms() const { return ms_; }

  private:
    AppBenchSupport& bench_;
    QElapsedTimer clock_;
    bool armed_ = false, cardInFrame_ = false;
    double ms_ = -1;
};

double loginRoundTripMs(QNetworkAccessManager& network, const QUrl& url) {
    QNetworkRequest request(url);
    request.setRawHeader("Content-Type", "application/json");
    request.setRawHeader("Accept", "text/json");
    QElapsedTimer timer;
    timer.start();
    QNetworkReply* reply = network.post(request, kLoginBody);
    QEventLoop loop;  // a benchmark, not app code: waiting here is the point
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (reply->error() != QNetworkReply::NoError || !reply->readAll().contains("\"jwt\"")) {
        std::fprintf(stderr, "login failed: %s\n", qPrintable(reply->errorString()));
        std::exit(1);
    }
    reply->deleteLater();
    return ms;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;

    AppBenchSupport bench;
    if (!bench.start()) {
        std::fprintf(stderr, "the app did not start\n");
        return 1;
    }
    FirstCardFrame probe(bench);
    // The login panel fills its fields from the remembered credentials on its first frame; typing
    // before that would be overwritten.
    bench.idle(500);
    std::vector<double> cardMs;
    double firstMs = -1;
    for (int run = 0; run <= runs; ++run) {
        bench.type(QStringLiteral("emailInput"), QStringLiteral("familia.gomez@jardin.demo"));
        bench.type(QStringLiteral("passInput"), QStringLiteral("jardin123"));
        bench.idle(200);
        probe.arm();
        if (!bench.click(QStringLiteral("loginButton")) ||
            !bench.waitFor([&] { return probe.done(); })) {
            std::fprintf(stderr, "run %d: no wall card after signing in (wall %d, card %d)\n", run,
                         bench.shown(QStringLiteral("wallPanel")) != nullptr,
                         bench.shown(QStringLiteral("postCard")) != nullptr);
            if (QQuickItem* alert = bench.find(QStringLiteral("alertLabel")))
                std::fprintf(stderr, "alert: %s\n", qPrintable(alert->property("text").toString()));
            return 1;
        }
        if (run == 0)
            firstMs = probe.ms();
        else
            cardMs.push_back(probe.ms());
        std::printf("sign-in %d: first wall card %.1f ms after the press\n", run, probe.ms());
        bench.idle(300);
        if (!bench.click(QStringLiteral("logoutButton")) ||
            !bench.waitShown(QStringLiteral("loginButton"))) {
            std::fprintf(stderr, "run %d: the app did not sign out\n", run);
            return 1;
        }
        bench.idle(300);
    }

    QNetworkAccessManager network;
    const QUrl url(QString::fromStdString(bench.server().baseUrl()) + "/api/login");
    for (int i = 0; i < 3; ++i)
        loginRoundTripMs(network, url);
    std::vector<double> bareMs;
    for (int i = 0; i < std::max(runs, 10); ++i)
        bareMs.push_back(loginRoundTripMs(network, url));

    std::printf(
        "Login to first wall card: %.1f ms for the first sign-in of the process, median %.1f ms "
        "over %d sign-ins after signing out (worst %.1f ms); bare login round trip %.2f ms.\n",
        firstMs, median(cardMs), runs, *std::max_element(cardMs.begin(), cardMs.end()),
        median(bareMs));
    return 0;
}
