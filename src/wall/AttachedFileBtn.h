/*
 * Declares a button whose click action is set at run time: InitAttachedImageButton has to run
 * first, as it looks up the viewer and downloader, stores the URL and adds the action that
 * OnButtonClicked runs.
 */
#pragma once

#include <QPointer>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Listeners.h"
#include "runtime/view/TextLabel.h"

namespace jardin {

class ImageDownloader;
class MultimediaPanelManager;

// The attachment button of a message: opens pictures and videos in the viewer and other files
// with the system's browser or application.
class AttachedFileBtn : public Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* buttonText MEMBER buttonText_ NOTIFY bindingsChanged)
    Q_PROPERTY(QString url READ url NOTIFY attachmentChanged)
    Q_PROPERTY(QString content READ content NOTIFY attachmentChanged)
  public:
    explicit AttachedFileBtn(QObject* parent = nullptr) : Component(parent) {}
    ~AttachedFileBtn() override;

    QString url() const { return url_; }
    QString content() const { return content_; }
    TextLabel* buttonText() const { return buttonText_; }
    void setButtonText(TextLabel* value) { buttonText_ = value; }
    MultimediaPanelManager* mpm() const { return mpm_; }
    ImageDownloader* imageDownloader() const { return imageDownloader_; }
    // Hands out the list itself, so listeners added by callers run on the same click as the
    // button's own.
    Listeners<>& onButtonPressed() { return onButtonPressed_; }

    Q_INVOKABLE void InitAttachedImageButton(const QString& _imageURL, const QString& contentType);
    Q_INVOKABLE void OnButtonClicked();

  signals:
    void bindingsChanged();
    void attachmentChanged();

  private:
    void openInViewer();
    void openExternally();

    QPointer<TextLabel> buttonText_;
    // The viewer and the downloader belong to the scene, not to this button. These pointers turn
    // null when their objects are destroyed, which openInViewer checks before using them.
    QPointer<MultimediaPanelManager> mpm_;
    QPointer<ImageDownloader> imageDownloader_;
    QString url_;
    QString content_;
    Listeners<> onButtonPressed_;
};

}  // namespace jardin
