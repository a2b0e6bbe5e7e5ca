#pragma once

#include "runtime/Component.h"

namespace jardin {

class CopyTextToClipboard : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString textToCopy READ textToCopy WRITE setTextToCopy NOTIFY textToCopyChanged)
  public:
    explicit CopyTextToClipboard(QObject* parent = nullptr) : Component(parent) {}

    QString textToCopy() const { return textToCopy_; }
    void setTextToCopy(const QString& text);

    // Takes the text as it stands at the call, so it must be set first.
    Q_INVOKABLE void CopyToClipboard();

  signals:
    void textToCopyChanged();

  private:
    QString textToCopy_;
};

}  // namespace jardin
