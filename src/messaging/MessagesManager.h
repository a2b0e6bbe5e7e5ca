#pragma once

#include <QList>
#include <QPointer>

#include "messaging/ConversationMessagesPanel.h"
#include "messaging/Conversations.h"
#include "messaging/PreviewMessage.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/Picture.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"

namespace jardin {

// The messages panel: when shown it asks the backend for the user's conversations and lists
// them, the first one apart (opened through OnNewMessageClicked, its unread state on
// conversationImage). loadState tells how the list's request went; a pull past the top asks again.
class MessagesManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        int conversationsToLoadPerPage MEMBER conversationsToLoadPerPage NOTIFY settingsChanged)
    Q_PROPERTY(jardin::PreviewMessage* previewMessagePrefab MEMBER previewMessagePrefab_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Container* previewMessagesParent MEMBER previewMessagesParent_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::ConversationMessagesPanel* conversationMessagesPanel MEMBER
                   conversationMessagesPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Picture* conversationImage MEMBER conversationImage_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* messageInput MEMBER messageInput_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::ViewObject* backgroundMessage MEMBER backgroundMessage_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    // The first entry (shown apart), or null.
    Q_PROPERTY(jardin::PreviewMessage* firstConversation READ firstConversation NOTIFY
                   conversationsChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
  public:
    explicit MessagesManager(QObject* parent = nullptr);

    static QString emptyText() {
        return QStringLiteral("Aún no tienes conversaciones con el jardín.");
    }
    LoadState* loadState() const { return loadState_; }

    // Sent as the amount of the next request; a change does not reload a list already shown.
    int conversationsToLoadPerPage = 10;

    // These setters emit no bindingsChanged, unlike changes made through the properties.
    void setPreviewMessagePrefab(PreviewMessage* prefab) { previewMessagePrefab_ = prefab; }
    void setPreviewMessagesParent(Container* container) { previewMessagesParent_ = container; }
    void setConversationMessagesPanel(ConversationMessagesPanel* panel) {
        conversationMessagesPanel_ = panel;
    }
    void setConversationImage(Picture* picture) { conversationImage_ = picture; }
    void setMessageInput(ViewObject* object) { messageInput_ = object; }
    void setBackgroundMessage(ViewObject* object) { backgroundMessage_ = object; }
    void setLoadingIcon(ViewObject* object) { loadingIcon_ = object; }

    QList<PreviewMessage*> previewMessagesSpawned() const;
    // Null while the list is empty or loading, or when the entry was destroyed elsewhere.
    PreviewMessage* firstConversation() const;

    void SetPanelStatus(bool status) override;
    void SpawnConversations();
    void ShowConversationMessages(int conversationID);
    Q_INVOKABLE void OnNewMessageClicked();

  signals:
    void settingsChanged();
    void bindingsChanged();
    // Emitted both when the old entries are cleared and when the answer's list is in place, even
    // an empty one.
    void conversationsChanged();

  protected:
    void awake() override;
    void onDisable() override;

  private:
    Routine GetRemoteConversations(qint64 conversationDate);
    void GenerateConversations(const Conversations& conversations);
    void destroyEntries();
    void showLoading(bool shown);
    void startRequest(qint64 conversationDate);

    QPointer<PreviewMessage> previewMessagePrefab_;
    QPointer<Container> previewMessagesParent_;
    QPointer<ConversationMessagesPanel> conversationMessagesPanel_;
    QPointer<Picture> conversationImage_;
    QPointer<ViewObject> messageInput_;
    QPointer<ViewObject> backgroundMessage_;
    QPointer<ViewObject> loadingIcon_;
    QString conversationImageDefault_;
    QList<QPointer<PreviewMessage>> previewMessagesSpawned_;
    qint64 requestDate_ = 0;
    LoadState* loadState_;
};

}  // namespace jardin
