#pragma once

#include <QColor>
#include <QList>
#include <QStringList>

#include "content/Content.h"
#include "content/NamedIcon.h"
#include "runtime/view/Button.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "ui/ReloadLayout.h"

namespace jardin {

// One content card: a document's title, age range, description, tag and icon over a background
// of its subcategory, the favourite button, and the document opened with the system's handler.
// Made, filled and destroyed by ContentManager under one of its containers.
class ContentPost : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Cards are created by ContentManager")
    Q_PROPERTY(int currentCategorie READ currentCategorie NOTIFY backgroundChanged)
    Q_PROPERTY(jardin::Button* favoriteButton READ favoriteButton CONSTANT)
    Q_PROPERTY(jardin::TextLabel* titleText READ titleText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* ageText READ ageText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* descriptionText READ descriptionText CONSTANT)
    Q_PROPERTY(jardin::ReloadLayout* layout READ layout CONSTANT)
    Q_PROPERTY(bool isFavorite READ isFavorite NOTIFY isFavoriteChanged)
    Q_PROPERTY(jardin::Picture* icon READ icon CONSTANT)
    Q_PROPERTY(jardin::Picture* iconBackground READ iconBackground CONSTANT)
    Q_PROPERTY(jardin::TextLabel* tagText READ tagText CONSTANT)
    Q_PROPERTY(QString contentUrl READ contentUrl NOTIFY contentChanged)
  public:
    // The subcategories, numbered as the backend numbers them.
    enum Categorie {
        CANCIONES = 1,
        CUENTOS = 2,
        JUEGOS = 3,
        INGLES = 4,
        FAVORITOS = 5,
        ACTIVIDADES = 6,
        CRIANZA = 7,
        SALUD = 8,
    };
    Q_ENUM(Categorie)

    // The template's looks: the button's two glyphs (not a favourite, favourite) and the five
    // background colours.
    ContentPost(QStringList favoriteSprites, QList<QColor> backgroundSprites,
                QObject* parent = nullptr);

    int currentCategorie() const { return currentCategorie_; }
    Button* favoriteButton() const { return favoriteButton_; }
    TextLabel* titleText() const { return titleText_; }
    TextLabel* ageText() const { return ageText_; }
    TextLabel* descriptionText() const { return descriptionText_; }
    TextLabel* tagText() const { return tagText_; }
    ReloadLayout* layout() const { return layout_; }
    bool isFavorite() const { return isFavorite_; }
    Picture* icon() const { return icon_; }
    Picture* iconBackground() const { return iconBackground_; }
    const QStringList& favoriteSprites() const { return favoriteSprites_; }
    const QList<QColor>& backgroundSprites() const { return backgroundSprites_; }

    Content content;
    QString contentUrl() const { return content.contentUrl; }

    void LoadTexts();
    void AssignIcon(const NamedIcon* icon);
    void AssignBackgroundColor(int categorie);
    void PressFavoriteButton();
    // A video plays in the video scene; any other address goes to the platform.
    Q_INVOKABLE void OpenURL();

  signals:
    void backgroundChanged();
    void isFavoriteChanged();
    void contentChanged();

  private:
    int currentCategorie_ = 0;
    Button* favoriteButton_;
    QStringList favoriteSprites_;
    TextLabel* titleText_;
    TextLabel* ageText_;
    TextLabel* descriptionText_;
    ReloadLayout* layout_;
    bool isFavorite_ = false;
    Picture* icon_;
    Picture* iconBackground_;
    QList<QColor> backgroundSprites_;
    TextLabel* tagText_;
};

}  // namespace jardin
