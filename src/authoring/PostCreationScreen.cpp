#include "PostCreationScreen.h"

#include "authoring/AuthoringLog.h"
#include "authoring/CreateButtonLook.h"
#include "authoring/UploadAnswer.h"
#include "runtime/Awaitables.h"
#include "runtime/Scene.h"
#include "services/Call.h"

namespace jardin {

const QString PostCreationScreen::kCreateLabel = QStringLiteral("CREAR POST");
const QString PostCreationScreen::kLoadingLabel = QStringLiteral("Cargando");
const QString PostCreationScreen::kCreateFailed =
    QStringLiteral("No se pudo crear la publicación. Revisa tu conexión e inténtalo de nuevo.");

namespace {
constexpr double kConfirmationSeconds = 3;
}

QString PostCreationScreen::UploadFailedText(const QStringList& files) {
    const QString count = files.size() == 1 ? QStringLiteral("1 archivo")
                                            : QStringLiteral("%1 archivos").arg(files.size());
    // The two-argument arg() replaces both places in one pass, so a file name that itself contains
    // "%1" is left as it is.
    return QStringLiteral(
               "No se pudieron subir %1: %2. La publicación se creó sin ellos; toca "
               "«Reintentar» para volver a subirlos.")
        .arg(count, files.join(QStringLiteral(", ")));
}

void PostCreationScreen::CreatePost() {
    routines.start(CreatePostRutine());
}

void PostCreationScreen::RetryFailedUploads() {
    if (pendingPostID_ == 0)
        return;
    // The id is passed by value, so the routine keeps its target even when the pending state
    // changes while it runs.
    routines.start(RetryRutine(pendingPostID_));
}

QList<MultimediaPOSTData> PostCreationScreen::GetMultimediaPOSTData() const {
    qCInfo(lcAuthoring) << "CreatePostManager GetMultimediaPOSTData";
    QList<MultimediaPOSTData> items;
    if (!mobileAttachFile_)
        return items;
    for (const AttachedFileObject* entry : mobileAttachFile_->instantiatedFileObjects())
        items.append(MultimediaPOSTDataOf(*entry));
    return items;
}

MultimediaPOSTData PostCreationScreen::MultimediaPOSTDataOf(const AttachedFileObject& entry) {
    const FileCreated& created = entry.fileDataCreated();
    return {created.data, created.fileInfo.name, created.fileInfo.name, created.data,
            created.fileInfo.fullName};
}

Routine PostCreationScreen::CreatePostRutine() {
    logCreateStart();
    if (!readyToCreate())
        co_return;
    setBusy(true);
    const WebRequest request =
        creations_.forContent(createContent(), [this] { return createRequest(); });
    const auto result = co_await call<qint32>(request);
    creations_.sent(request, result.hasData());
    if (const qint32* postID = result.data()) {
        // A new post starts over: what failed for an earlier one is not retried into this one.
        setPending(0, {});
        co_await AddMultimediaFilesToPost(*postID);
        qCInfo(lcAuthoring).noquote() << result.response.text();
    } else {
        showAlert(result.response.failureText(kCreateFailed));
    }
    setBusy(false);
}

Task<bool> PostCreationScreen::AddMultimediaFilesToPost(qint32 postID) {
    logUploadsStart();
    // A file picked just before the click is still being read: it goes with the others.
    if (mobileAttachFile_)
        co_await mobileAttachFile_->untilRead();
    // The entries themselves: a file picked while these go up is not one of them and stays.
    QList<QPointer<AttachedFileObject>> entries;
    if (mobileAttachFile_)
        for (AttachedFileObject* entry : mobileAttachFile_->instantiatedFileObjects())
            entries.append(entry);
    qCInfo(lcAuthoring) << "CreatePostManager GetMultimediaPOSTData";
    QStringList failed;
    for (const QPointer<AttachedFileObject>& entry : std::as_const(entries)) {
        if (!entry)
            continue;  // removed by the user meanwhile
        const MultimediaPOSTData item = MultimediaPOSTDataOf(*entry);
        const bool ok = co_await AddMultimediaToPost(postID, item);
        if (!ok)
            failed.append(item.filePath);
        else if (mobileAttachFile_)
            mobileAttachFile_->FreeAttachedFile(entry);
    }
    if (failed.isEmpty()) {
        setPending(0, {});
        OnPostCreated();
        co_return true;
    }
    // Only the files that did not go up stay, ready to be sent again into the same post.
    setPending(postID, failed);
    hideConfirmation();
    showAlert(UploadFailedText(failed));
    co_return false;
}

WebRequest PostCreationScreen::uploadRequest(qint32 postID, const MultimediaPOSTData& item,
                                             const std::function<WebRequest()>& build) {
    return creations_.forContent({QByteArray::number(postID), item.filePath.toUtf8(), item.file},
                                 build);
}

Task<bool> PostCreationScreen::SendUpload(WebRequest request, WebResponse* answer) {
    const bool uploaded = co_await SendMultimediaUpload(request, answer);
    creations_.sent(request, uploaded);
    co_return uploaded;
}

Routine PostCreationScreen::RetryRutine(qint32 postID) {
    setBusy(true);
    co_await AddMultimediaFilesToPost(postID);
    setBusy(false);
}

void PostCreationScreen::OnPostCreated() {
    logSuccess();
    if (postTitleTMP_)
        postTitleTMP_->setText(QString());
    if (postDescriptionTMP_)
        postDescriptionTMP_->setText(QString());
    routines.start(HandleSuccefullServiceResponse());
}

Routine PostCreationScreen::HandleSuccefullServiceResponse() {
    // Each confirmation takes a number, and only the newest may hide the message. If a second post
    // is confirmed one second after the first, the first routine wakes with 1 while the counter is
    // 2, and the message stays for the second one's full three seconds.
    const quint64 mine = ++confirmations_;
    if (postCreatedMessageTMP_)
        postCreatedMessageTMP_->setActive(true);
    co_await seconds(kConfirmationSeconds);
    if (postCreatedMessageTMP_ && mine == confirmations_)
        postCreatedMessageTMP_->setActive(false);
}

void PostCreationScreen::hideConfirmation() {
    // Makes the number of a waiting routine stale, so it will not touch the message when it wakes.
    ++confirmations_;
    if (postCreatedMessageTMP_)
        postCreatedMessageTMP_->setActive(false);
}

void PostCreationScreen::showAlert(const QString& text) {
    AlertPanel::ShowIn(alertPanel_, text);
}

void PostCreationScreen::setBusy(bool busy) {
    showCreateButtonBusy(createPostButton_, busy, kCreateLabel, kLoadingLabel);
    if (busy_ == busy)
        return;
    busy_ = busy;
    emit busyChanged();
}

void PostCreationScreen::setPending(qint32 postID, QStringList files) {
    // Listeners are told only of a real change; both values are set before the signal, so they
    // never see a new id with old names.
    if (pendingPostID_ == postID && failedFiles_ == files)
        return;
    pendingPostID_ = postID;
    failedFiles_ = std::move(files);
    emit pendingChanged();
}

}  // namespace jardin
