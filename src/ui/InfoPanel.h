#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

// A text panel for details; its layout is rebuilt after each new text.
class InfoPanel : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* content READ content WRITE setContent NOTIFY contentChanged)
  public:
    explicit InfoPanel(QObject* parent = nullptr) : Component(parent) {}

    TextLabel* content() const { return content_; }
    void setContent(TextLabel* label);

    void FillInfoPanel(const QString& info);
    void ClearInfoPanel();

  signals:
    void contentChanged();
    // The view lays out the vertical layout around `content` again at once.
    void layoutRebuildRequested();

  private:
    QPointer<TextLabel> content_;
};

}  // namespace jardin
