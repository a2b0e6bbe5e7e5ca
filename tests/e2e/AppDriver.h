#pragma once

#include <QDir>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QString>
#include <memory>

#include "DemoServer.h"
#include "TestPlatform.h"
#include "app/MainWindow.h"

class QQuickItem;
class QQuickWindow;

namespace jardin::test {

// The real main window offscreen against the demo server, with the manual clocks and a credential
// service of its own: what the end-to-end tests start in initTestCase and drive as a person would,
// finding items by name among the shown ones. Screenshots go to JARDIN_TEST_OUTPUT/<outputName>.
class AppDriver {
  public:
    ~AppDriver();

    // Starts the server and the app; check started() afterwards.
    void start(const QString& credentialService, const QString& outputName,
               server::DemoServer::Options options = {});
    bool started() const { return window_ != nullptr; }
    void stop();

    server::DemoServer& server() { return *server_; }
    TestPlatform& platform() { return *platform_; }
    QQuickWindow* window() const { return window_; }

    QQuickItem* shown(const QString& name) const;
    QList<QQuickItem*> allShown(const QString& name) const;
    bool waitShown(const QString& name);
    bool waitHidden(const QString& name);
    void type(const QString& name, const QString& text);
    void click(const QString& name);
    void clickAt(QPointF point);
    void signIn(const QString& email, const QString& password);
    // The window once frames and the menus' slide animations have run.
    QImage grab();
    void save(const QImage& image, const QString& fileName);
    QImage screenshot(const QString& fileName);

    // The shown items under `root` whose names start with `prefix`, in visual-tree order.
    static void collectVisible(QQuickItem* root, const QString& prefix, QList<QQuickItem*>& out);
    // The text of a shown message bubble that reads `text`, or null.
    QQuickItem* messageBubble(const QString& text) const;
    static QQuickItem* findVisible(QQuickItem* root, const QString& name);

  private:
    std::unique_ptr<server::DemoServer> server_;
    std::unique_ptr<TestPlatform> platform_;
    std::unique_ptr<MainWindow> mainWindow_;
    QQuickWindow* window_ = nullptr;
    QDir output_;
};

}  // namespace jardin::test
