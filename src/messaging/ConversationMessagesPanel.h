#pragma once

#include <QList>
#include <QPointer>

#include "messaging/MessagePrefab.h"
#include "messaging/Messages.h"
#include "runtime/ForegroundRoutine.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"

namespace jardin {

// The thread of one conversation: fetched when opened and again every 3 seconds while open and
// the app is in the foreground (at once on its return); rebuilt only for the first answer and for
// answers with more messages than those shown.
class ConversationMessagesPanel : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* messagesParent MEMBER messagesParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    Q_PROPERTY(int ActiveConversation READ ActiveConversation WRITE setActiveConversation NOTIFY
                   activeConversationChanged)
  public:
    static constexpr double kRefreshSeconds = 3;

    explicit ConversationMessagesPanel(QObject* parent = nullptr)
        : PanelObject(parent), refreshing_(*this) {}

    void setMessagesParent(Container* container) { messagesParent_ = container; }
    void setLoadingIcon(ViewObject* icon) { loadingIcon_ = icon; }

    int ActiveConversation() const { return activeConversation_; }
    void setActiveConversation(int id);
    const Messages& oldMessages() const { return oldMessages_; }
    QList<MessagePrefab*> instantiatedMessages() const;
    // Shown and refreshing (paused while the app is in the background).
    bool isOpen() const { return refreshing_.isStarted(); }
    // Shown, refreshing or not.
    bool isShown() const { return isOpen() || (viewObject() && viewObject()->active()); }

    void ShowConversationMessages(int conversationID);
    void ResetMessagesPanel();
    // The view's close control: stops refreshing, empties and hides the thread.
    Q_INVOKABLE void CloseConversation();
    // Shows the answer unless the thread already shows at least as many messages.
    void FilterConversationMessages(const Messages& messages);

  signals:
    void bindingsChanged();
    void activeConversationChanged();
    // A rebuild created its message views (for measurements and tests).
    void messagesRebuilt();

  protected:
    void onDisable() override;

  private:
    Routine BeginReadingMessages();
    Routine GetConversationMesages(qint32 conversationID);
    Routine GenerateConversationMessages(Messages messages);
    void destroyMessageViews();
    void showLoading(bool shown);

    QPointer<Container> messagesParent_;
    QPointer<ViewObject> loadingIcon_;
    QList<QPointer<MessagePrefab>> instantiatedMessages_;
    qint32 activeConversation_ = 0;
    Messages oldMessages_;
    ForegroundRoutine refreshing_;
    RoutineRef rebuild_;
};

}  // namespace jardin
