#pragma once

#include <QPointer>

#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The two tabs of the messaging screens: "C" shows the default view, "N" the history view; "N"
// on the first frame.
class ChangeMessageFilter : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Button* buttonConversation MEMBER buttonConversation_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* buttonNotice MEMBER buttonNotice_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::ViewObject* defaultGameobject MEMBER defaultGameobject_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::ViewObject* historyGameobject MEMBER historyGameobject_ NOTIFY bindingsChanged)
  public:
    explicit ChangeMessageFilter(QObject* parent = nullptr) : Component(parent) {}

    // Neither setter emits bindingsChanged or applies the current choice again, so new objects
    // keep their state until the next press.
    void setButtons(Button* conversation, Button* notice) {
        buttonConversation_ = conversation;
        buttonNotice_ = notice;
    }
    void setViews(ViewObject* defaultView, ViewObject* historyView) {
        defaultGameobject_ = defaultView;
        historyGameobject_ = historyView;
    }

    Q_INVOKABLE void PressConversationOrNotice(const QString& value);

  signals:
    void bindingsChanged();

  protected:
    void start() override;

  private:
    // These pointers become null when their object is destroyed, and an unbound or destroyed one
    // is skipped during a switch.
    QPointer<Button> buttonConversation_;
    QPointer<Button> buttonNotice_;
    QPointer<ViewObject> defaultGameobject_;
    QPointer<ViewObject> historyGameobject_;
};

}  // namespace jardin
