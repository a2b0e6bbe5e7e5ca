#pragma once

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <functional>
#include <memory>

#include "DemoServer.h"
#include "app/MainWindow.h"

namespace jardin {

class PanelNavigationManager;

// The whole app in this process, offscreen, with the real clocks, against an in-process demo
// server: what the app benchmarks share. It loads Main.qml as main() does, signs in as the demo
// family through the login panel and lets a benchmark wait, find items by objectName and read
// the process' memory.
class AppBenchSupport {
  public:
    explicit AppBenchSupport(server::DemoServer::Options options = {});
    // Against a server running in a process of its own at `baseUrl`: the process' memory is then
    // the app's alone, and server() and requestsFor() are not available.
    explicit AppBenchSupport(QString baseUrl);
    ~AppBenchSupport();

    // The app's requests go to the server at `baseUrl` from now on (start() points them at the
    // bench's server).
    static void pointServicesAt(const QString& baseUrl);

    // Starts the server, loads the main window and waits until the login panel is on screen.
    bool start();
    // Types the demo family's address and password, clicks "loginButton" and waits for the wall.
    bool signIn();
    // Signs in with these credentials and waits until the item named `shownAfter` is on screen.
    bool signIn(const QString& email, const QString& password, const QString& shownAfter);

    server::DemoServer& server() { return *server_; }
    QString baseUrl() const;
    QQuickWindow& window() { return *window_; }
    PanelNavigationManager* navigation() const;

    // Runs the event loop until `done` holds (checked every millisecond) or `timeoutMs` passes.
    bool waitFor(const std::function<bool()>& done, int timeoutMs = 15000);
    // Runs the event loop for `ms` without any other timer of ours.
    void idle(int ms);

    // The item named `name`, shown or not.
    QQuickItem* find(const QString& name) const;
    // The first visible item named `name` (Repeater and list delegates included).
    QQuickItem* shown(const QString& name) const;
    QList<QQuickItem*> allShown(const QString& name) const;
    bool waitShown(const QString& name, int timeoutMs = 15000);
    void type(const QString& name, const QString& text);
    bool click(const QString& name);
    // Waits for the next frame the window swaps (asking for one), up to `timeoutMs`.
    bool waitForFrame(int timeoutMs = 1000);

    // Requests the server received for `operation`.
    int requestsFor(const std::string& operation) const;

    // VmRSS and VmHWM of this process, in KiB.
    static long residentKiB();
    static long peakResidentKiB();
    // Starts the peak (VmHWM) anew from the current resident memory.
    static bool resetPeakResident();
    // User plus system CPU time of this process (the server's threads included) and of the
    // calling thread alone, in milliseconds.
    static double cpuMs();
    static double threadCpuMs();

  private:
    std::unique_ptr<server::DemoServer> server_;
    QString externalBaseUrl_;
    std::unique_ptr<MainWindow> mainWindow_;
    QQuickWindow* window_ = nullptr;
};

// Frame intervals and frames swapped while a step runs.
struct FrameWatch {
    explicit FrameWatch(QQuickWindow& window);
    ~FrameWatch();
    QElapsedTimer clock;
    qint64 last = -1;
    double longest = 0;
    int frames = 0;
    QMetaObject::Connection connection;
};

// The longest time the interface thread gave no turn to its event loop while a step runs (a
// 5 ms timer's longest interval): no frame can be drawn in between.
struct StallWatch {
    StallWatch();
    QElapsedTimer clock;
    qint64 last = 0;
    double longest = 0;
    QTimer timer;
};

// One plain GET over a QNetworkAccessManager of the bench's own: the bare request a screen's
// figures are set against. A failed request ends the bench.
struct BareAnswer {
    double ms = 0;
    qint64 bytes = 0;
    QByteArray body;
};
BareAnswer bareGet(QNetworkAccessManager& network, const QNetworkRequest& request);
// The same with the bearer token, for a path of the server at `baseUrl`, over a new connection.
BareAnswer bareGet(const QString& baseUrl, const QByteArray& token, const QString& path);

}  // namespace jardin
