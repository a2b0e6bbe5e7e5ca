#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>
#include <QQuickItem>

namespace jardin {

// Keeps a form's focused control in view above the touch keyboard: the form is a Flickable whose
// bottomMargin holds the keyboard's height; the control ends up 16 px clear of the visible edges.
class KeepInView : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
  public:
    explicit KeepInView(QObject* parent = nullptr) : QObject(parent) {}

    // Scrolls `form` so that `item`, one of its controls, is in view.
    Q_INVOKABLE static void follow(QQuickItem* form, QQuickItem* item);

    struct Form {
        qreal contentY = 0;
        qreal height = 0;
        qreal bottomMargin = 0;
        qreal contentHeight = 0;
    };
    // The form's new contentY for a control `itemHeight` tall at `itemTop` of its content.
    static qreal contentYFor(const Form& form, qreal itemTop, qreal itemHeight);
};

}  // namespace jardin
