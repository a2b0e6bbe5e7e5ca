/*
 * Chooses at initialisation what a click does, show the attachment in the scene's viewer or hand
 * its URL to the platform, and registers that as a listener for OnButtonClicked to invoke. The
 * listeners capture the button itself, so they use the URL stored at the time of the click.
 */
#include "AttachedFileBtn.h"

#include <QUrl>

#include "runtime/Platform.h"
#include "runtime/Scene.h"
#include "wall/ImageDownloader.h"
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
    emit attachmentChanged();

    QString label;
    // The content type is searched for "image" but the URL for "video", both case-sensitively:
    // "image/png" goes to the viewer, "application/pdf" goes there only if its URL contains
    // "video".
    if (contentType.contains(QLatin1String("image")) || url_.contains(QLatin1String("video"))) {
        label = QStringLiteral("IMAGEN ADJUNTA");
        onButtonPressed_.add([this] { openInViewer(); });
    } else {
        label = QStringLiteral("ARCHIVO ADJUNTO");
        onButtonPressed_.add([this] { openExternally(); });
    }
    if (buttonText_)
        buttonText_->setText(label);
}

void AttachedFileBtn::OnButtonClicked() {
    if (onButtonPressed_.count() > 0)
        onButtonPressed_.invoke();
}

void AttachedFileBtn::openInViewer() {
    if (!mpm_ || !imageDownloader_) {
        qCWarning(lcWall) << "No multimedia viewer or picture downloader in the scene";
        return;
    }
    imageDownloader_->LoadRemoteTextureTo(mpm_->multimediaRawIMG(), url_, true, mpm_->canvasRect());
    mpm_->ShowMultimediaPanel(MultimediaType::image, url_);
}

void AttachedFileBtn::openExternally() {
    Platform::instance().openUrl(QUrl(url_));
}

}  // namespace jardin
