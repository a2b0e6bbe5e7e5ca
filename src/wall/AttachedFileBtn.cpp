#include "AttachedFileBtn.h"

#include "runtime/Scene.h"
#include "ui/AlertPanel.h"
#include "wall/DocumentDownload.h"
#include "wall/ImageDownloader.h"
#include "wall/MediaKind.h"
#include "wall/MultimediaPanelManager.h"
#include "wall/WallLog.h"

namespace jardin {

AttachedFileBtn::~AttachedFileBtn() {
    onButtonPressed_.removeAll();
}

void AttachedFileBtn::InitAttachedImageButton(const QString& _imageURL,
                                              const QString& contentType) {
    mpm_ = MultimediaPanelManager::sceneViewer();
    imageDownloader_ = Scene::findEnabled<ImageDownloader>();
    if (viewObject())
        viewObject()->setActive(true);
    url_ = _imageURL;
    content_ = contentType;
    multimediaType_ = MediaKind::of(contentType, url_);
    emit attachmentChanged();

    QString label;
    switch (multimediaType_) {
        case MultimediaType::image:
            label = QStringLiteral("IMAGEN ADJUNTA");
            onButtonPressed_.add([this] { openInViewer(MultimediaType::image); });
            break;
        case MultimediaType::video:
            label = QStringLiteral("VIDEO ADJUNTO");
            onButtonPressed_.add([this] { openInViewer(MultimediaType::video); });
            break;
        case MultimediaType::none:
            label = QStringLiteral("ARCHIVO ADJUNTO");
            onButtonPressed_.add([this] { openDocument(); });
            break;
    }
    if (buttonText_)
        buttonText_->setText(label);
}

void AttachedFileBtn::OnButtonClicked() {
    if (onButtonPressed_.count() > 0)
        onButtonPressed_.invoke();
}

void AttachedFileBtn::openInViewer(MultimediaType type) {
    if (!mpm_ || (type == MultimediaType::image && !imageDownloader_)) {
        qCWarning(lcWall) << "No multimedia viewer or picture downloader in the scene";
        return;
    }
    if (type == MultimediaType::image)
        imageDownloader_->LoadRemoteTextureTo(mpm_->multimediaRawIMG(), url_, true,
                                              mpm_->canvasRect());
    mpm_->ShowMultimediaPanel(type, url_);
}

// A press while the document is still on its way does not fetch it again.
void AttachedFileBtn::openDocument() {
    if (!openingDocument_)
        routines.start(openDocumentRoutine());
}

Routine AttachedFileBtn::openDocumentRoutine() {
    setOpeningDocument(true);
    const auto outcome = co_await DocumentDownload::open(url_);
    setOpeningDocument(false);
    if (outcome == DocumentDownload::Outcome::Refused)
        AlertPanel::ShowIn(nullptr, QString::fromUtf8(DocumentDownload::kRefusedText));
    else if (outcome == DocumentDownload::Outcome::Failed)
        AlertPanel::ShowIn(nullptr, QStringLiteral("No se pudo abrir el archivo. Revisa tu "
                                                   "conexión e inténtalo de nuevo."));
}

void AttachedFileBtn::setOpeningDocument(bool value) {
    if (openingDocument_ == value)
        return;
    openingDocument_ = value;
    emit openingDocumentChanged();
}

}  // namespace jardin
