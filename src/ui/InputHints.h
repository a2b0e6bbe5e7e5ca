#pragma once

#include <QtQml/qqmlregistration.h>
#include <QObject>

namespace jardin {

// The input method hints of the app's kinds of text field. A field reads them here rather than
// combining Qt's flags in its QML: the first look-up of one of Qt's enums in a binding builds the
// engine's table of all of Qt's enums, a cost the login panel's first frame would pay.
class InputHints : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(int email READ email CONSTANT)
    Q_PROPERTY(int password READ password CONSTANT)
  public:
    explicit InputHints(QObject* parent = nullptr) : QObject(parent) {}

    static int email() { return Qt::ImhEmailCharactersOnly | Qt::ImhNoAutoUppercase; }
    static int password() { return Qt::ImhSensitiveData | Qt::ImhNoPredictiveText; }
};

}  // namespace jardin
