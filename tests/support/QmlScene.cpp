#include "QmlScene.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace jardin::test {

QmlScene::QmlScene() : component_(&engine_) {
    engine_.addImportPath("qrc:/qt/qml");
    QObject::connect(&engine_, &QQmlEngine::warnings, &engine_,
                     [this](const QList<QQmlError>& warnings) { warnings_ << warnings; });
}

QObject* QmlScene::load(const QByteArray& qml, const QUrl& url) {
    component_.setData(qml, url);
    // A failed load leaves `root_` null. When a scene was loaded before, the new one is created
    // before the old one is deleted.
    root_.reset(component_.create());
    return root_.get();
}

QQuickItem* QmlScene::rootItem() const {
    return qobject_cast<QQuickItem*>(root_.get());
}

QQuickItem* QmlScene::item(const QString& name) const {
    auto* root = rootItem();
    return root ? findItem(root, name) : nullptr;
}

bool QmlScene::showIn(QQuickWindow& window, QSize size) {
    window.resize(size);
    rootItem()->setParentItem(window.contentItem());
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

void QmlScene::tap(QQuickWindow& window, QQuickItem* item) {
    window.grabWindow();
    const QPointF center = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(&window, Qt::LeftButton, {}, center.toPoint());
}

QQuickItem* QmlScene::findItem(QQuickItem* parent, const QString& name) {
    for (QQuickItem* child : parent->childItems()) {
        // Searches depth first, so a match nested in an early child wins over a later sibling.
        if (child->objectName() == name)
            return child;
        if (auto* found = findItem(child, name))
            return found;
    }
    return nullptr;
}

}  // namespace jardin::test
