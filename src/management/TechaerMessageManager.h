#pragma once

#include <QList>
#include <QPointer>

#include "management/GenericTeacherPanelManager.h"
#include "management/MessageUserReceiverObject.h"
#include "messaging/ConversationDetails.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/Conversations.h"
#include "runtime/Routine.h"
#include "ui/InfoPanel.h"

namespace jardin {

// The message history: the staff member's default conversations (one per family, titled with
// the family's name) in the second list, all others in the main list, each with an unread mark.
// A tapped conversation shows its id, date and number of receiving users, its receiver groups and
// its receiving users; a receiving user opens that user's own thread.
class TechaerMessageManager : public jardin::GenericTeacherPanelManager {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* listDefaultElementParent MEMBER listDefaultElementParent_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::InfoPanel* messageInfoPanel MEMBER messageInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::InfoPanel* receiversInfoPanel MEMBER receiversInfoPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::Container* userReceiverParent MEMBER userReceiverParent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ConversationMessagesPanel* conversationMessagesPanel MEMBER
                   conversationMessagesPanel_ NOTIFY bindingsChanged)
    // A list build or a details request is on its way.
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
  public:
    explicit TechaerMessageManager(QObject* parent = nullptr)
        : GenericTeacherPanelManager(parent) {}

    void setListDefaultElementParent(Container* parent) { listDefaultElementParent_ = parent; }
    void setMessageInfoPanel(InfoPanel* panel) { messageInfoPanel_ = panel; }
    void setReceiversInfoPanel(InfoPanel* panel) { receiversInfoPanel_ = panel; }
    void setUserReceiverParent(Container* parent) { userReceiverParent_ = parent; }
    void setConversationMessagesPanel(ConversationMessagesPanel* panel) {
        conversationMessagesPanel_ = panel;
    }
    QList<MessageUserReceiverObject*> receiversInstantiated() const;
    bool loading() const;

    // Rebuilds both lists; with `deleteInfo` the details and the receiving users go too.
    Q_INVOKABLE void GenerateMessageHistory(bool deleteInfo);
    void ShowInfoPanelData(int elementID) override;

    // "ID de la conversacion: 12\nFecha: …\nCantidad de usuarios : 3".
    static QString conversationDetailsText(const ConversationDetails& details);
    // Default conversations are marked when seen, the others when not seen; both when new.
    static bool unreadMark(const Conversation& conversation);

  signals:
    // The lists were built from an answer (the view and benchmarks wait for it).
    void historyBuilt();
    // A conversation's details were shown.
    void detailsShown();
    void loadingChanged();

  protected:
    void buildHistory() override { GenerateMessageHistory(true); }

  private:
    Routine GetAllMessagesData();
    Routine GetSingleConversationInfo(int conversationID);
    void HandleSuccefullMessageServiceResponse(const GeneralConversations& conversations);
    void ShowConversationInfo(const ConversationDetails& details);
    void ShowUserReceivers(const QList<UserRecievers>& users);
    HistoryListElementPrefab* addDefaultEntry(const Conversation& conversation);
    void RemoveUserReceivers();
    void emitLoading() { emit loadingChanged(); }

    QPointer<Container> listDefaultElementParent_;
    QPointer<InfoPanel> messageInfoPanel_;
    QPointer<InfoPanel> receiversInfoPanel_;
    QPointer<Container> userReceiverParent_;
    QPointer<ConversationMessagesPanel> conversationMessagesPanel_;
    QList<QPointer<MessageUserReceiverObject>> receiversInstantiated_;
    RoutineRef listBuild_;
    RoutineRef details_;
};

}  // namespace jardin
