#pragma once

#include <QColor>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <optional>

#include "content/Catalogs.h"
#include "content/ContentFavorite.h"
#include "content/ContentPost.h"
#include "content/NamedIcon.h"
#include "runtime/Component.h"
#include "runtime/Routine.h"
#include "runtime/view/Container.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The content library's controller: fetches the category, its subcategories, catalogs and
// documents, lists the documents of one subcategory as content cards, and keeps the family's
// favourites in step with the backend. When its panel is shown it loads `categoryId`.
class ContentManager : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Container* entertainContent READ entertainContent WRITE setEntertainContent
                   NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* recomendationsContent READ recomendationsContent WRITE
                   setRecomendationsContent NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* contentWarning READ contentWarning WRITE setContentWarning NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon READ loadingIcon WRITE setLoadingIcon NOTIFY
                   bindingsChanged)
    // [{name, image}]: the icons cards choose from by name, in order.
    Q_PROPERTY(QVariantList iconsList READ iconsListValue WRITE setIconsList NOTIFY bindingsChanged)
    // The card template's looks: the favourite button's two glyphs and the five backgrounds.
    Q_PROPERTY(QStringList favoriteSprites MEMBER favoriteSprites_ NOTIFY bindingsChanged)
    Q_PROPERTY(QVariantList backgroundSprites READ backgroundSpritesValue WRITE setBackgroundSprites
                   NOTIFY bindingsChanged)
    Q_PROPERTY(int categoryId MEMBER categoryId_ NOTIFY bindingsChanged)
    Q_PROPERTY(int currentSubcategory READ currentSubcategory NOTIFY currentSubcategoryChanged)
  public:
    using ContentFavorite = jardin::ContentFavorite;

    explicit ContentManager(QObject* parent = nullptr) : Component(parent) {}

    Container* entertainContent() const { return entertainContent_; }
    void setEntertainContent(Container* value);
    Container* recomendationsContent() const { return recomendationsContent_; }
    void setRecomendationsContent(Container* value);
    ViewObject* contentWarning() const { return contentWarning_; }
    void setContentWarning(ViewObject* value);
    ViewObject* loadingIcon() const { return loadingIcon_; }
    void setLoadingIcon(ViewObject* value);
    QVariantList iconsListValue() const;
    void setIconsList(const QVariantList& icons);
    QVariantList backgroundSpritesValue() const;
    void setBackgroundSprites(const QVariantList& colours);

    QList<ContentPost*> loadedPosts() const;
    const QMap<qint32, Catalogs>& subCategoriesCatalogs() const { return subCategoriesCatalogs_; }
    const QMap<qint32, Catalogs>& subSubCategoriesCatalogs() const {
        return subSubCategoriesCatalogs_;
    }
    const QStringList& favorites() const { return favorites_; }
    qint32 favoriteCatalogId() const { return favoriteCatalogId_; }
    int currentSubcategory() const { return currentSubcategory_; }

    void ButtonGetCategoryWithID(int num);
    void SetCurrentSubCategory(int id);
    void LoadSubCategory(int id);
    void LoadCatalogsDocuments(int subcategoryID, int type);
    void DeleteLoadedPost();

    // What the user is told when the backend did not take a favourite change.
    static QString addFailedText();
    static QString removeFailedText();
    static QString documentsFailedText();

  signals:
    void bindingsChanged();
    void currentSubcategoryChanged();

  protected:
    void onEnable() override;
    void onDisable() override;

  private:
    Routine GetCategoryWithID(int id);
    Routine GetSubcategoryWithID(int id);
    Routine GetCatalogDocumentsWithID(int num, bool read);
    Routine AddToFavorite(QStringList documentIds, QString addedId, QPointer<ContentPost> card);
    Routine RemoveFromFavorite(QStringList documentIds, QPointer<ContentPost> card,
                               bool cardWasDestroyed);
    void OrderCatalogs(const Catalogs& c, QMap<qint32, Catalogs>& dictionary);
    void AddToFavoriteList(const QStringList& documents);
    void CreateElementsOfCatalog(const Catalogs& service);
    void OnFavoriteButton(ContentPost* card);
    void showWarning(bool shown);
    void listingTaskStarted();
    void listingTaskEnded();
    void updateLoading();
    void tellUser(const QString& text);
    const NamedIcon* iconFor(const QString& iconType) const;

    QPointer<Container> entertainContent_;
    QPointer<Container> recomendationsContent_;
    QPointer<ViewObject> contentWarning_;
    QPointer<ViewObject> loadingIcon_;
    QList<NamedIcon> iconsList_;
    QStringList favoriteSprites_;
    QList<QColor> backgroundSprites_;
    int categoryId_ = 0;

    QList<QPointer<ContentPost>> loadedPosts_;
    QMap<qint32, Catalogs> subCategoriesCatalogs_;
    QMap<qint32, Catalogs> subSubCategoriesCatalogs_;
    QStringList favorites_;
    qint32 favoriteCatalogId_ = 0;
    int currentSubcategory_ = 0;

    // The documents tasks of the listing shown; a new listing abandons them.
    Routines listingRoutines_;
    int listingTasks_ = 0;
    // A listing asked for while the category was still on its way is done again when it comes.
    bool categoryLoading_ = false;
    std::optional<int> listingAwaitingCategory_;
};

}  // namespace jardin
