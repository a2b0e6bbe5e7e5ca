#include "SendMessageButton.h"

#include "authoring/MobileAttachFile.h"
#include "messaging/ConversationMessagesPanel.h"
#include "messaging/Messages.h"
#include "messaging/MessagingLog.h"
#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "runtime/Ticks.h"
#include "services/Call.h"
#include "services/WebGLUtilities.h"
#include "session/AutoLoginController.h"
#include "ui/AlertPanel.h"

namespace jardin {

const QString SendMessageButton::kFileWithoutMessage =
    QStringLiteral("Se envia archivo sin mensaje");
const QString SendMessageButton::kSendFailed =
    QStringLiteral("No se pudo enviar el mensaje. Inténtalo de nuevo.");

void SendMessageButton::OnSendMessageClicked() {
    const bool hasText = messageInputField_ && !messageInputField_->text().isEmpty();
    // A file still being read counts as well, because the coroutine waits for it.
    const bool hasFile = mobileAttachManager_ &&
                         (mobileAttachManager_->hasLoadedFile() || mobileAttachManager_->reading());
    if (!hasText && !hasFile)
        return;
    // Must come before the clearing, since the routine takes its copy of the text here.
    SendMessage();
    ClearMessageInputField();
}

void SendMessageButton::SendMessage() {
    routines.start(SendMessageRutine(messageInputField_ ? messageInputField_->text() : QString()));
}

void SendMessageButton::ClearMessageInputField() {
    if (messageInputField_)
        messageInputField_->setText(QString());
}

// Counts line breaks plus one, so an empty field logs 1 and a text with one break logs 2; visual
// wrapping does not count.
void SendMessageButton::CheckLine() {
    const QString text = messageInputField_ ? messageInputField_->text() : QString();
    qCInfo(lcMessaging).noquote() << QStringLiteral("lineCount: %1").arg(text.count(u'\n') + 1);
}

Routine SendMessageButton::SendMessageRutine(QString messageToSend) {
    const QString typed = messageToSend;
    if (messageToSend.isEmpty())
        messageToSend = kFileWithoutMessage;
    const int conversation = messagesPanel_ ? messagesPanel_->ActiveConversation() : 0;
    // A file picked just before the tap is still being read: it goes with the message.
    if (mobileAttachManager_)
        co_await mobileAttachManager_->untilRead();

    const FileCreated* file = mobileAttachManager_ && mobileAttachManager_->loadedFile()
                                  ? &*mobileAttachManager_->loadedFile()
                                  : nullptr;
    const CreationRequests::Content content = {
        QByteArray::number(conversation), messageToSend.toUtf8(),
        file ? file->fileInfo.extension.toUtf8() : QByteArray(), file ? file->data : QByteArray()};
    const WebRequest request = creations_.forContent(content, [&] {
        WebForm form;
        form.addField(QStringLiteral("ConversationId"), QString::number(conversation));
        form.addField(QStringLiteral("Message"), messageToSend);
        form.addField(QStringLiteral("CreationDate"),
                      QString::number(Ticks::fromLocal(Platform::instance().clock().now())));
        if (file) {
            qCInfo(lcMessaging) << "mobile loadedFile";
            const QString contentType =
                WebServicesUtility::GetFileContentType(file->fileInfo.extension);
            fileName_ =
                WebGLUtilities::GetShortFileName(QString::number(AutoLoginController::UserID()));
            form.addBinaryData(QStringLiteral("File"), file->data, fileName_, contentType);
        }
        return WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form);
    });

    setSending(sending_ + 1);
    const auto result = co_await call<Messages>(request);
    setSending(sending_ - 1);
    // Only a decoded answer says the message is there; after any other a retry of the same
    // message is the same creation.
    creations_.sent(request,
                    result.outcome == CallOutcome::Data || result.outcome == CallOutcome::NoData);
    switch (result.outcome) {
        case CallOutcome::Data:
            emit messageSent();
            // Re-opened only while shown: a thread the user left stays closed, without refreshes.
            if (threadShown(conversation))
                messagesPanel_->ShowConversationMessages(conversation);
            if (mobileAttachManager_)
                mobileAttachManager_->FreeAllLoadedFilesFromList();
            break;
        case CallOutcome::TransportError:
        case CallOutcome::HttpError:
        case CallOutcome::EnvelopeErrors:
        case CallOutcome::NoOperations:
            // The field was emptied when the button was pressed; the file stays attached. An
            // answer that is no envelope, or one without operations, says nothing was sent.
            giveTextBack(typed);
            AlertPanel::ShowIn(alertPanel_, result.response.failureText(kSendFailed));
            break;
        case CallOutcome::NoData:
            break;
    }
}

bool SendMessageButton::threadShown(int conversation) const {
    return messagesPanel_ && messagesPanel_->isOpen() &&
           messagesPanel_->ActiveConversation() == conversation;
}

void SendMessageButton::giveTextBack(const QString& typed) {
    if (!messageInputField_ || typed.isEmpty())
        return;
    const QString since = messageInputField_->text();
    // Text typed since the press is kept: if "Hola" comes back while the field holds "Gracias",
    // the result is "Hola", a line break, then "Gracias".
    messageInputField_->setText(since.isEmpty() ? typed : typed + QLatin1Char('\n') + since);
}

void SendMessageButton::setSending(int count) {
    if (sending_ == count)
        return;
    sending_ = count;
    emit sendingChanged();
}

}  // namespace jardin
