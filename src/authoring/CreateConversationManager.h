#pragma once

#include <QPointer>

#include "audience/ReceiversList.h"
#include "authoring/AttachFileInPostManagement.h"
#include "authoring/MobileAttachFile.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "services/CreationRequests.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The new-conversation screen of the staff scene: a title, a first message and at most one file
// for the chosen receivers, in one request. The attachment area is emptied only after a success;
// a failed request keeps title, message and file, and says so.
class CreateConversationManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextInput* titleMessage MEMBER titleMessage_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextInput* firstMessageText MEMBER firstMessageText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ReceiversList* receiversListSelected MEMBER receiversListSelected_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::AttachFileInPostManagement* attachManager MEMBER attachManager_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::MobileAttachFile* mobileAttachManager MEMBER mobileAttachManager_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::Button* createMessageBtn MEMBER createMessageBtn_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::TextLabel* messageCreatedTMP MEMBER messageCreatedTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
  public:
    // Declared here without a value, so each of these texts needs exactly one definition in a
    // source file.
    static const QString kCreateLabel;
    static const QString kNoReceivers;
    static const QString kCreateFailed;

    explicit CreateConversationManager(QObject* parent = nullptr) : Component(parent) {}

    // The setters write the field directly and do not emit bindingsChanged. A QML expression that
    // reads one of these properties is re-evaluated after a property write, but not after a setter
    // call.
    void setTitleMessage(TextInput* input) { titleMessage_ = input; }
    void setFirstMessageText(TextInput* input) { firstMessageText_ = input; }
    void setReceiversListSelected(ReceiversList* list) { receiversListSelected_ = list; }
    void setAttachManager(AttachFileInPostManagement* manager) { attachManager_ = manager; }
    void setMobileAttachManager(MobileAttachFile* area) { mobileAttachManager_ = area; }
    void setCreateMessageBtn(Button* button) { createMessageBtn_ = button; }
    void setMessageCreatedTMP(TextLabel* label) { messageCreatedTMP_ = label; }
    void setAlertPanel(AlertPanel* panel) { alertPanel_ = panel; }

    // Callable from QML, unlike the two plain methods below, which only C++ can reach.
    Q_INVOKABLE void CreateConversation();
    bool ReceiversSelected();
    void OnConversationCreatedSuccefully();

  signals:
    // Shared by all ten properties, so a change to one binding re-evaluates the QML expressions
    // that read any of them.
    void bindingsChanged();

  private:
    // A Routine can be suspended while the scene changes, so a QPointer checked before a co_await
    // has to be checked again after it.
    Routine CreateConversationRutine();
    Routine ShowFeedback();
    void emptyAttachmentArea();
    void setBusy(bool busy);
    void showAlert(const QString& text);

    QPointer<TextInput> titleMessage_;
    QPointer<TextInput> firstMessageText_;
    QPointer<ReceiversList> receiversListSelected_;
    QPointer<AttachFileInPostManagement> attachManager_;
    QPointer<MobileAttachFile> mobileAttachManager_;
    QPointer<Button> createMessageBtn_;
    QPointer<TextLabel> messageCreatedTMP_;
    QPointer<AlertPanel> alertPanel_;
    quint64 confirmations_ = 0;
    // A retry of the same content after a failure sends the same creation.
    CreationRequests creations_;
};

}  // namespace jardin
