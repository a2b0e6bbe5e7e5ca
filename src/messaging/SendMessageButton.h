#pragma once

#include <QPointer>
#include <QString>

#include "authoring/MobileAttachFile.h"
#include "messaging/ConversationMessagesPanel.h"
#include "runtime/Component.h"
#include "runtime/view/TextInput.h"
#include "services/CreationRequests.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The composer under a thread: sends what was typed, with the area's file when one is attached,
// to the conversation shown, and re-opens the thread on success while it is still shown. A send
// that fails gives the text back to the field and keeps the file, so that nothing is lost; sending
// that same message again sends the same creation, which a backend that stored the first one
// does not make twice.
class SendMessageButton : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::TextInput* messageInputField MEMBER messageInputField_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ConversationMessagesPanel* messagesPanel MEMBER messagesPanel_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::MobileAttachFile* mobileAttachManager MEMBER mobileAttachManager_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
    // Sends on their way.
    Q_PROPERTY(int sending READ sending NOTIFY sendingChanged)
  public:
    static const QString kFileWithoutMessage;
    static const QString kSendFailed;

    explicit SendMessageButton(QObject* parent = nullptr) : Component(parent) {}

    void setMessageInputField(TextInput* input) { messageInputField_ = input; }
    void setMessagesPanel(ConversationMessagesPanel* panel) { messagesPanel_ = panel; }
    void setMobileAttachManager(MobileAttachFile* area) { mobileAttachManager_ = area; }
    void setAlertPanel(AlertPanel* panel) { alertPanel_ = panel; }
    QString fileName() const { return fileName_; }
    int sending() const { return sending_; }

    Q_INVOKABLE void OnSendMessageClicked();
    void SendMessage();
    void ClearMessageInputField();
    Q_INVOKABLE void CheckLine();

  signals:
    void bindingsChanged();
    void sendingChanged();
    // The backend took the message (before the thread is re-opened).
    void messageSent();

  private:
    Routine SendMessageRutine(QString messageToSend);
    bool threadShown(int conversation) const;
    void giveTextBack(const QString& typed);
    void setSending(int count);

    QPointer<TextInput> messageInputField_;
    QPointer<ConversationMessagesPanel> messagesPanel_;
    QPointer<MobileAttachFile> mobileAttachManager_;
    QPointer<AlertPanel> alertPanel_;
    QString fileName_;
    int sending_ = 0;
    CreationRequests creations_;
};

}  // namespace jardin
