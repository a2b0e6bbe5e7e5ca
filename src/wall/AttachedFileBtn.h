#pragma once

#include <QPointer>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Listeners.h"
#include "runtime/view/TextLabel.h"
#include "wall/MultimediaType.h"

namespace jardin {

class ImageDownloader;
class MultimediaPanelManager;

// The attachment button of a message: opens pictures and videos in the viewer; any other file is
// downloaded into the cache and opened with the platform's handler.
class AttachedFileBtn : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* buttonText MEMBER buttonText_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString url READ url NOTIFY attachmentChanged)
    Q_PROPERTY(QString content READ content NOTIFY attachmentChanged)
    // `none` for a document.
    Q_PROPERTY(jardin::MultimediaTypeNs::MultimediaType multimediaType READ multimediaType NOTIFY
                   attachmentChanged)
    Q_PROPERTY(bool isPicture READ isPicture NOTIFY attachmentChanged)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY attachmentChanged)
    // A document is being downloaded to be opened.
    Q_PROPERTY(bool openingDocument READ openingDocument NOTIFY openingDocumentChanged)
  public:
    explicit AttachedFileBtn(QObject* parent = nullptr) : Component(parent) {}
    ~AttachedFileBtn() override;

    QString url() const { return url_; }
    QString content() const { return content_; }
    MultimediaType multimediaType() const { return multimediaType_; }
    bool isPicture() const { return multimediaType_ == MultimediaType::image; }
    bool isVideo() const { return multimediaType_ == MultimediaType::video; }
    bool openingDocument() const { return openingDocument_; }
    TextLabel* buttonText() const { return buttonText_; }
    void setButtonText(TextLabel* value) { buttonText_ = value; }
    MultimediaPanelManager* mpm() const { return mpm_; }
    ImageDownloader* imageDownloader() const { return imageDownloader_; }
    Listeners<>& onButtonPressed() { return onButtonPressed_; }

    void InitAttachedImageButton(const QString& _imageURL, const QString& contentType);
    Q_INVOKABLE void OnButtonClicked();

  signals:
    void bindingsChanged();
    void attachmentChanged();
    void openingDocumentChanged();

  private:
    void openInViewer(MultimediaType type);
    void openDocument();
    Routine openDocumentRoutine();
    void setOpeningDocument(bool value);

    QPointer<TextLabel> buttonText_;
    QPointer<MultimediaPanelManager> mpm_;
    QPointer<ImageDownloader> imageDownloader_;
    QString url_;
    QString content_;
    MultimediaType multimediaType_ = MultimediaType::none;
    bool openingDocument_ = false;
    Listeners<> onButtonPressed_;
};

}  // namespace jardin
