// Time of one `login` round trip to the local demo server: the same request the app sends
// (JSON body, JSON headers), over loopback, median of many runs after a warm-up.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "DemoServer.h"

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 50;

    jardin::server::DemoServer server(jardin::server::DemoServer::Options{});
    if (!server.start())
        return 1;
    const QUrl url(QString::fromStdString(server.baseUrl()) + "/api/login");
    const QByteArray body =
        "{\n    \"email\": \"familia.gomez@jardin.demo\",\n    \"password\": \"jardin123\"\n}";

    QNetworkAccessManager network;
    auto once = [&] {
        QNetworkRequest request(url);
        request.setRawHeader("Content-Type", "application/json");
        request.setRawHeader("Accept", "text/json");
        QElapsedTimer timer;
        timer.start();
        QNetworkReply* reply = network.post(request, body);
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
    };

    for (int i = 0; i < 5; ++i)
        once();
    std::vector<double> times;
    for (int i = 0; i < runs; ++i)
        times.push_back(once());
    std::sort(times.begin(), times.end());
    std::printf("login round trip: median %.2f ms, p90 %.2f ms, min %.2f ms (%d runs)\n",
                times[times.size() / 2], times[times.size() * 9 / 10], times.front(), runs);
    return 0;
}
