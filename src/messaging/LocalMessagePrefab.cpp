#include "LocalMessagePrefab.h"

#include "messaging/DeleteMessage.h"
#include "messaging/MessagingLog.h"
#include "services/Call.h"
#include "session/SystemManagers.h"
#include "ui/AlertPanel.h"

namespace jardin {

const QString LocalMessagePrefab::kDeleteFailed =
    QStringLiteral("No se pudo eliminar el mensaje. Inténtalo de nuevo.");

// viewObject() already exists here because the MessagePrefab constructor creates it, so the button
// can be built on it.
LocalMessagePrefab::LocalMessagePrefab(QObject* parent)
    : MessagePrefab(parent), deleteButton_(new Button(viewObject())) {
    deleteButton_->onClick().add([this] { ActivatePanel(); });
}

void LocalMessagePrefab::ActivatePanel() {
    SystemManagers* managers = SystemManagers::Instance();
    if (!managers)
        return;
    if (auto* panel = qobject_cast<jardin::DeleteMessage*>(managers->deletePanel()))
        panel->Display({QVariant::fromValue<QObject*>(this)});
}

void LocalMessagePrefab::DeleteMessage() {
    routines.start(DelMessage(GetID()));
}

Routine LocalMessagePrefab::DelMessage(qint32 id) {
    const WebRequest request = WebServicesUtility::GetDeleteWebRequest(
        GameServices::deleteMessage, {{QStringLiteral("CONVERSATIONID"), QString::number(id)}});
    qCInfo(lcMessaging).noquote() << request.url;
    setDeleting(true);
    const auto result = co_await callUnread(request);
    setDeleting(false);
    if (!result.answered()) {
        AlertPanel::ShowIn(nullptr, kDeleteFailed);
        co_return;
    }
    if (result.outcome == CallOutcome::NoData)
        qCInfo(lcMessaging) << "devuelve vacio";
    ChangeTextMessage();
    attachedFileBtn()->viewObject()->setActive(false);
}

void LocalMessagePrefab::HideDeleteButton() {
    deleteButton_->setActive(false);
}

// Overrides the base so that the button also goes when start() applies the look to a message that
// arrived already deleted.
void LocalMessagePrefab::ChangeTextMessage() {
    MessagePrefab::ChangeTextMessage();
    HideDeleteButton();
}

void LocalMessagePrefab::setDeleting(bool value) {
    if (deleting_ == value)
        return;
    deleting_ = value;
    emit deletingChanged();
}

}  // namespace jardin
