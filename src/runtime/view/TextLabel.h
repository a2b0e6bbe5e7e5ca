#pragma once

#include <QColor>
#include <QString>
#include <QStringList>

#include "ViewObject.h"

namespace jardin {

class TextLabel : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
  public:
    explicit TextLabel(QObject* parent = nullptr) : ViewObject(parent) {}

    QString text() const { return text_; }
    void setText(const QString& value) {
        // An equal text raises no signal, so refreshing a label with the same content does not
        // make its bindings run again.
        if (text_ == value)
            return;
        text_ = value;
        emit textChanged();
    }
    QColor color() const { return color_; }
    void setColor(const QColor& value) {
        if (color_ == value)
            return;
        color_ = value;
        emit colorChanged();
    }

  signals:
    void textChanged();
    void colorChanged();

  private:
    QString text_;
    // A label starts with empty text in black.
    QColor color_{Qt::black};
};

}  // namespace jardin
