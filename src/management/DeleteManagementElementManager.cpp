#include "DeleteManagementElementManager.h"

#include "management/ManagementLog.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"

#include <QMetaEnum>

namespace jardin {

const QString DeleteManagementElementManager::kDeleteFailed =
    QStringLiteral("No se pudo eliminar. Revisa tu conexión e inténtalo de nuevo.");

void DeleteManagementElementManager::setElementSelectedID(int id) {
    if (elementSelectedID_ == id)
        return;
    elementSelectedID_ = id;
    emit elementSelectedIDChanged();
}

void DeleteManagementElementManager::setDeleteServiceName(const QString& name) {
    const QMetaEnum services = QMetaEnum::fromType<GameServices>();
    bool known = false;
    // The flag tells whether the name is a GameServices key. An unknown name leaves the previous
    // operation in place.
    const int value = services.keyToValue(name.toLatin1().constData(), &known);
    if (!known) {
        qCWarning(lcManagement) << "Unknown delete operation" << name;
        return;
    }
    deleteService_ = static_cast<GameServices>(value);
    emit bindingsChanged();
}

void DeleteManagementElementManager::awake() {
    // A failure is told in the confirmation; closing it lets the next attempt start clean.
    if (confirmDeletePanel_)
        connect(confirmDeletePanel_, &ViewObject::activeChanged, this, [this](bool active) {
            if (!active)
                setFailureText(QString());
        });
}

void DeleteManagementElementManager::OnDeleteElementClicked() {
    // No item chosen: nothing to delete (the backend would be asked for id 0).
    if (!canDelete() || inFlight_)
        return;
    if (confirmDeletePanel_)
        confirmDeletePanel_->setActive(true);
    if (viewObject())
        viewObject()->setActive(true);
    routines.start(DeleteElementRutine());
}

void DeleteManagementElementManager::setConfirmInteractable(bool value) {
    // Kept apart from the button, so the guard against double requests also holds when no button
    // is bound.
    inFlight_ = !value;
    if (confirmDeleteBtn_)
        confirmDeleteBtn_->setInteractable(value);
}

void DeleteManagementElementManager::setFailureText(const QString& text) {
    if (failureText_ == text)
        return;
    failureText_ = text;
    emit failureTextChanged();
}

Routine DeleteManagementElementManager::DeleteElementRutine() {
    setConfirmInteractable(false);
    setFailureText(QString());
    const UrlParams map{{paramsToReplaceKey_, QString::number(elementSelectedID_)}};
    const auto result = co_await callUnread(
        WebServicesUtility::GetDeleteWebRequest(static_cast<GameServices>(deleteService_), map));
    if (!result.failed())
        qCInfo(lcManagement).noquote() << QString::fromUtf8(result.response.body);
    if (result.answered())
        routines.start(HandleSuccefullDeleteResponse());
    else
        setFailureText(kDeleteFailed);
    setConfirmInteractable(true);
}

Routine DeleteManagementElementManager::HandleSuccefullDeleteResponse() {
    if (confirmDeletePanel_)
        confirmDeletePanel_->setActive(false);
    if (elementDeletedFeedbackPanel_)
        elementDeletedFeedbackPanel_->setActive(true);
    const int deleted = elementSelectedID_;
    co_await seconds(2.0);
    if (elementDeletedFeedbackPanel_)
        elementDeletedFeedbackPanel_->setActive(false);
    setElementSelectedID(0);
    emit elementDeleted(deleted);
}

}  // namespace jardin
