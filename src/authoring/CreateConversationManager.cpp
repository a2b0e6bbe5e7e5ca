#include "CreateConversationManager.h"

#include "authoring/CreateButtonLook.h"
#include "runtime/Awaitables.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/WebGLUtilities.h"
#include "services/WebServicesUtility.h"
#include "session/AutoLoginController.h"

namespace jardin {

const QString CreateConversationManager::kCreateLabel = QStringLiteral("CREAR CONVERSACION");
const QString CreateConversationManager::kNoReceivers =
    QStringLiteral("Debes seleccionar receptores");
const QString CreateConversationManager::kCreateFailed = QStringLiteral(
    "No se pudo crear la conversación. Tu mensaje y el archivo siguen aquí; inténtalo de nuevo.");

namespace {
constexpr double kConfirmationSeconds = 3;
const QString kLoadingLabel = QStringLiteral("Cargando");
}  // namespace

void CreateConversationManager::CreateConversation() {
    routines.start(CreateConversationRutine());
}

// Not a pure check: it also shows the alert when the selected list is missing or has no active
// entry.
bool CreateConversationManager::ReceiversSelected() {
    if (receiversListSelected_ && !receiversListSelected_->GetReceiverObjectsAssigned().isEmpty())
        return true;
    showAlert(kNoReceivers);
    return false;
}

Routine CreateConversationManager::CreateConversationRutine() {
    if (!ReceiversSelected())
        co_return;
    setBusy(true);
    // A file picked just before the click is still being read: it goes with the message.
    if (mobileAttachManager_)
        co_await mobileAttachManager_->untilRead();
    const QString message = firstMessageText_ ? firstMessageText_->text() : QString();
    const QString title = titleMessage_ ? titleMessage_->text() : QString();
    const QString receivers = receiversListSelected_->GetReceiversJSON();
    const FileCreated* file = mobileAttachManager_ && mobileAttachManager_->loadedFile()
                                  ? &*mobileAttachManager_->loadedFile()
                                  : nullptr;
    const CreationRequests::Content content = {
        message.toUtf8(), title.toUtf8(), receivers.toUtf8(),
        file ? file->fileInfo.extension.toUtf8() : QByteArray(), file ? file->data : QByteArray()};
    const WebRequest request = creations_.forContent(content, [&] {
        WebForm form;
        form.addField(QStringLiteral("FirstMessage"), message);
        form.addField(QStringLiteral("ConversationTitle"), title);
        form.addField(QStringLiteral("CreationTicks"),
                      QString::number(Ticks::fromLocal(Platform::instance().clock().now())));
        form.addField(QStringLiteral("RecieversJson"), receivers);
        if (file)
            form.addBinaryData(
                QStringLiteral("MessageFile"), file->data,
                WebGLUtilities::GetShortFileName(QString::number(AutoLoginController::UserID())),
                WebServicesUtility::GetFileContentType(file->fileInfo.extension));
        return WebServicesUtility::GetFormPostWebRequest(GameServices::createConversation, form);
    });
    const auto result = co_await callUnread(request);
    creations_.sent(request, result.answered());
    if (result.answered()) {
        OnConversationCreatedSuccefully();
        emptyAttachmentArea();
    } else {
        // Title, first message and the file stay for another try.
        showAlert(result.response.failureText(kCreateFailed));
    }
    setBusy(false);
}

void CreateConversationManager::OnConversationCreatedSuccefully() {
    // Runs as a routine of its own, so the create button is free again at once and not after the
    // confirmation has ended.
    routines.start(ShowFeedback());
    if (firstMessageText_)
        firstMessageText_->setText(QString());
}

Routine CreateConversationManager::ShowFeedback() {
    // Each confirmation takes a number, and only the newest may hide the text. If a second one
    // starts 2 seconds after the first, the first wakes at 3 seconds, finds 2 instead of its 1 and
    // leaves the text on until second 5.
    const quint64 mine = ++confirmations_;
    if (messageCreatedTMP_)
        messageCreatedTMP_->setActive(true);
    co_await seconds(kConfirmationSeconds);
    if (messageCreatedTMP_ && mine == confirmations_)
        messageCreatedTMP_->setActive(false);
}

void CreateConversationManager::emptyAttachmentArea() {
    if (mobileAttachManager_) {
        // Removes the files themselves; the cleanup calls after it are for what the area still
        // displays.
        mobileAttachManager_->FreeAllLoadedFilesFromList();
        mobileAttachManager_->CleanupButtonOnClickHandler();
    }
    if (attachManager_)
        attachManager_->CleanupButtonOnClickHandler();
}

void CreateConversationManager::setBusy(bool busy) {
    showCreateButtonBusy(createMessageBtn_, busy, kCreateLabel, kLoadingLabel);
}

void CreateConversationManager::showAlert(const QString& text) {
    AlertPanel::ShowIn(alertPanel_, text);
}

}  // namespace jardin
