#pragma once

#include <QList>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlError>
#include <QSize>
#include <memory>

class QQuickItem;
class QQuickWindow;

namespace jardin::test {

// A QML engine with the app's import path that loads one scene from source and records every
// warning it gives. The scene is destroyed before the engine.
//
//   test::QmlScene scene;
//   QVERIFY2(scene.load(kScene, QUrl("qrc:/test/Smoke.qml")), qPrintable(scene.errorString()));
//   ...
//   QVERIFY2(scene.warnings().isEmpty(), qPrintable(scene.firstWarning()));
class QmlScene {
  public:
    QmlScene();
    QmlScene(const QmlScene&) = delete;
    QmlScene& operator=(const QmlScene&) = delete;

    QQmlEngine& engine() { return engine_; }
    // Creates the scene's root object; nullptr when the source does not load.
    QObject* load(const QByteArray& qml, const QUrl& url);
    QObject* root() const { return root_.get(); }
    QQuickItem* rootItem() const;
    QString errorString() const { return component_.errorString(); }
    const QList<QQmlError>& warnings() const { return warnings_; }
    QString firstWarning() const { return warnings_.value(0).toString(); }
    // The first item of that name in the root's visual tree, where repeaters' delegates hang.
    QQuickItem* item(const QString& name) const;
    void destroyRoot() { root_.reset(); }

    // Shows the root item alone in `window`, at a phone's size; false when the window is not
    // exposed.
    bool showIn(QQuickWindow& window, QSize size = QSize(360, 640));

    static QQuickItem* findItem(QQuickItem* parent, const QString& name);
    // A tap in the middle of the item, where the window shows it once laid out and drawn.
    static void tap(QQuickWindow& window, QQuickItem* item);

  private:
    QQmlEngine engine_;
    QQmlComponent component_;
    QList<QQmlError> warnings_;
    std::unique_ptr<QObject> root_;
};

}  // namespace jardin::test
