#include "ContentPost.h"

#include <QUrl>

#include "content/ContentLog.h"
#include "runtime/Platform.h"
#include "session/VideoSceneManager.h"
#include "ui/AlertPanel.h"
#include "wall/MediaKind.h"

namespace jardin {

ContentPost::ContentPost(QStringList favoriteSprites, QList<QColor> backgroundSprites,
                         QObject* parent)
    : ViewObject(parent),
      favoriteButton_(new Button(this)),
      favoriteSprites_(std::move(favoriteSprites)),
      titleText_(new TextLabel(this)),
      ageText_(new TextLabel(this)),
      descriptionText_(new TextLabel(this)),
      layout_(new ReloadLayout(this)),
      icon_(new Picture(this)),
      iconBackground_(new Picture(this)),
      backgroundSprites_(std::move(backgroundSprites)),
      tagText_(new TextLabel(this)) {
    layout_->setLayout(this);
    // Hidden until AssignIcon runs.
    icon_->setActive(false);
    if (!favoriteSprites_.isEmpty())
        favoriteButton_->setLabel(favoriteSprites_.first());
    // The template's own listener: the button's look follows each press.
    favoriteButton_->onClick().add([this] { PressFavoriteButton(); });
    // Refreshes the texts when the card becomes active, picking up content written while it was
    // hidden.
    connect(this, &ViewObject::activeChanged, this, [this](bool active) {
        if (active)
            LoadTexts();
    });
}

void ContentPost::LoadTexts() {
    titleText_->setText(content.name);
    ageText_->setText(content.edad);
    descriptionText_->setText(content.description);
    tagText_->setText(content.tag);
    emit contentChanged();
    layout_->RebuildLayout();
}

// Null is allowed: the picture is shown with an empty source.
void ContentPost::AssignIcon(const NamedIcon* icon) {
    icon_->setActive(true);
    icon_->setPicture(icon ? icon->image : QString());
}

void ContentPost::AssignBackgroundColor(int categorie) {
    currentCategorie_ = categorie;
    if (categorie >= 1 && categorie <= 8) {
        // Eight categories share five colours, so they wrap: 5 gives index 4, 6 gives 0 and 8
        // gives 2. Outside 1 to 8 the colour stays as it was.
        const int index = (categorie - 1) % 5;
        if (index < backgroundSprites_.size())
            iconBackground_->setColor(backgroundSprites_.at(index));
    }
    emit backgroundChanged();
}

void ContentPost::PressFavoriteButton() {
    const bool wasFavorite = isFavorite_;
    isFavorite_ = !wasFavorite;
    // Glyph 0 means not a favourite and 1 favourite. With too few glyphs the state still flips and
    // the label stays.
    const int look = wasFavorite ? 0 : 1;
    if (look < favoriteSprites_.size())
        favoriteButton_->setLabel(favoriteSprites_.at(look));
    emit isFavoriteChanged();
}

void ContentPost::OpenURL() {
    qCInfo(lcContent).noquote() << "OpenURL" << content.contentUrl;
    // The library links web pages and the backend's media; a local file, a script or another
    // app's scheme is never handed to the platform.
    const QUrl url(content.contentUrl);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https") || url.host().isEmpty()) {
        qCWarning(lcContent) << "Refused to open a library address that is not a web address";
        AlertPanel::ShowIn(
            nullptr, QStringLiteral("Este contenido no tiene una dirección web y no se abrirá "
                                    "por seguridad."));
        return;
    }
    // A video plays full screen in the video scene; anything else (a page, a document) opens in
    // the browser or the application that handles the address.
    if (MediaKind::of(QString(), content.contentUrl) == MultimediaType::video &&
        VideoSceneManager::PlayInVideoScene(content.contentUrl))
        return;
    Platform::instance().openUrl(url);
}

}  // namespace jardin
