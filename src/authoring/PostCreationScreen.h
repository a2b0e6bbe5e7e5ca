#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "authoring/AttachFileInPostManagement.h"
#include "authoring/MobileAttachFile.h"
#include "authoring/MultimediaPOSTData.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "services/CreationRequests.h"
#include "services/WebRequest.h"
#include "ui/AlertPanel.h"

namespace jardin {

struct WebResponse;

// What the staff and the family post screens share: a title, a description and the files of a
// POST attachment area; one request creates the post, then each file goes up on its own, one
// after the other, into that post.
//
// A creation is confirmed only when every file went up; the files that went up leave the
// attachment area, so the next post starts without them. Files that did not are named in an
// alert and are all that stays in the area (with any file picked meanwhile); RetryFailedUploads()
// sends them again into the same post. A create request that fails is told in an alert; inputs
// and files stay. Sending the same post or the same file again after a failure sends the same
// creation (CreationRequests), so that a first one the backend stored is not made twice.
class PostCreationScreen : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The base of the post screens")
    Q_PROPERTY(jardin::TextInput* postTitleTMP MEMBER postTitleTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::TextInput* postDescriptionTMP MEMBER postDescriptionTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(
        jardin::MobileAttachFile* mobileAttachFile MEMBER mobileAttachFile_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* createPostButton MEMBER createPostButton_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* postCreatedMessageTMP MEMBER postCreatedMessageTMP_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
    // The post whose files did not all go up (0: none); the retry sends into it.
    Q_PROPERTY(int pendingPostID READ pendingPostID NOTIFY pendingChanged)
    Q_PROPERTY(QStringList failedFiles READ failedFiles NOTIFY pendingChanged)
    // A post is being created or its files are going up.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
  public:
    static const QString kCreateLabel;
    static const QString kLoadingLabel;
    static const QString kCreateFailed;

    using Component::Component;

    void setPostTitleTMP(TextInput* input) { postTitleTMP_ = input; }
    void setPostDescriptionTMP(TextInput* input) { postDescriptionTMP_ = input; }
    void setMobileAttachFile(MobileAttachFile* area) { mobileAttachFile_ = area; }
    void setCreatePostButton(Button* button) { createPostButton_ = button; }
    void setPostCreatedMessageTMP(TextLabel* label) { postCreatedMessageTMP_ = label; }
    void setAlertPanel(AlertPanel* panel) { alertPanel_ = panel; }

    int pendingPostID() const { return pendingPostID_; }
    bool busy() const { return busy_; }
    QStringList failedFiles() const { return failedFiles_; }

    Q_INVOKABLE virtual void CreatePost();
    // Sends the files left in the area into the pending post.
    Q_INVOKABLE void RetryFailedUploads();
    QList<MultimediaPOSTData> GetMultimediaPOSTData() const;
    // One upload item of an entry of the attachment area.
    static MultimediaPOSTData MultimediaPOSTDataOf(const AttachedFileObject& entry);
    void OnPostCreated();

    // "No se pudieron subir 2 archivos: a.jpg, b.mp4. ..."
    static QString UploadFailedText(const QStringList& files);

  signals:
    void bindingsChanged();
    void pendingChanged();
    void busyChanged();

  protected:
    Routine CreatePostRutine();
    // The create request: the staff and family screens' own forms and operations.
    virtual WebRequest createRequest() = 0;
    // What makes the post: the typed texts and whatever else the screen sends with them.
    virtual CreationRequests::Content createContent() const {
        return {titleText().toUtf8(), descriptionText().toUtf8()};
    }
    // Whether the screen may send now (the staff screen checks its receivers).
    virtual bool readyToCreate() { return true; }
    virtual void logCreateStart() {}
    // One upload; true when the file went up.
    virtual Task<bool> AddMultimediaToPost(qint32 postID, MultimediaPOSTData item) = 0;
    // The upload of `item` into the post: the one that failed before for that same file, or else
    // the one `build` makes.
    WebRequest uploadRequest(qint32 postID, const MultimediaPOSTData& item,
                             const std::function<WebRequest()>& build);
    // Sends an upload uploadRequest() gave; true when the file went up.
    Task<bool> SendUpload(WebRequest request, WebResponse* answer = nullptr);
    virtual void logUploadsStart() {}
    virtual void logSuccess() {}
    void showAlert(const QString& text);
    QString titleText() const { return postTitleTMP_ ? postTitleTMP_->text() : QString(); }
    QString descriptionText() const {
        return postDescriptionTMP_ ? postDescriptionTMP_->text() : QString();
    }

  private:
    Task<bool> AddMultimediaFilesToPost(qint32 postID);
    Routine RetryRutine(qint32 postID);
    Routine HandleSuccefullServiceResponse();
    void setBusy(bool busy);
    // A confirmation still shown for an earlier post would contradict the failure.
    void hideConfirmation();
    void setPending(qint32 postID, QStringList files);

    QPointer<TextInput> postTitleTMP_;
    QPointer<TextInput> postDescriptionTMP_;
    QPointer<MobileAttachFile> mobileAttachFile_;
    QPointer<Button> createPostButton_;
    QPointer<TextLabel> postCreatedMessageTMP_;
    QPointer<AlertPanel> alertPanel_;
    qint32 pendingPostID_ = 0;
    bool busy_ = false;
    QStringList failedFiles_;
    quint64 confirmations_ = 0;
    CreationRequests creations_;
};

}  // namespace jardin
