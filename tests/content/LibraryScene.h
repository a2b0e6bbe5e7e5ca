/*
 * Wires a ContentManager, a ContentUI and an AlertPanel to in-memory widgets and looks up the
 * cards the manager holds. Construction keeps the panel inactive, hands over the widgets and
 * settings, and only then completes the three objects, so a test starts the loading by activating
 * panelRoot afterwards. Manager and menu share panelRoot, and the menu also gets the manager: a
 * mode selected on the menu leads to a listing whose cards are read back through loadedPosts().
 */
#pragma once

#include <QCoreApplication>
#include <algorithm>
#include "content/ContentManager.h"
#include "content/ContentUI.h"
#include "runtime/view/Animator.h"
#include "ui/AlertPanel.h"

namespace jardin::test {

// The category backgrounds the scene binds.
inline const QColor kBackgrounds[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::magenta};

// The library panel as the view builds it, with the scene's alert panel.
struct LibraryScene {
    // Keep the widgets above the object that receives their addresses: members are destroyed in
    // reverse order, so each pointer target outlives its holder.
    ViewObject panelRoot;
    Container entertain;
    Container recommendations;
    ViewObject warning;
    ViewObject loading;
    ContentManager manager;
    ViewObject btns;
    TextLabel subTitle;
    Button backAdvanced;
    Button backSubcategories;
    ViewObject list;
    ViewObject entertainmentGroup;
    ViewObject familiesGroup;
    Picture directA;
    Picture directB;
    ContentUI menu;
    TextLabel alertText;
    Animator alertAnimator;
    AlertPanel alert;

    LibraryScene() {
        panelRoot.setActive(false);
        warning.setActive(false);
        loading.setActive(false);
        manager.setViewObject(&panelRoot);
        manager.setProperty("categoryId", 1);
        manager.setEntertainContent(&entertain);
        manager.setRecomendationsContent(&recommendations);
        manager.setContentWarning(&warning);
        manager.setLoadingIcon(&loading);
        manager.setProperty("favoriteSprites", QStringList{"corazon_vacio", "corazon_lleno"});
        QVariantList colours;
        for (const QColor& colour : kBackgrounds)
            colours << colour;
        manager.setBackgroundSprites(colours);
        // Order counts: a document with an empty icon type gets the first entry, music_note.
        manager.setIconsList({QVariantMap{{"name", "music"}, {"image", "music_note"}},
                              QVariantMap{{"name", "book"}, {"image", "menu_book"}},
                              QVariantMap{{"name", "video"}, {"image", "smart_display"}},
                              QVariantMap{{"name", "link"}, {"image", "public"}}});
        for (ViewObject* hidden :
             {&list, &entertainmentGroup, &familiesGroup, static_cast<ViewObject*>(&subTitle),
              static_cast<ViewObject*>(&backAdvanced),
              static_cast<ViewObject*>(&backSubcategories)})
            hidden->setActive(false);
        menu.setViewObject(&panelRoot);
        menu.setProperty("btns", QVariant::fromValue(&btns));
        menu.setProperty("subTitle", QVariant::fromValue(&subTitle));
        menu.setBackButtonAdvanced(&backAdvanced);
        menu.setBackButtonSubcategories(&backSubcategories);
        menu.setProperty("scrollView", QVariant::fromValue(&list));
        menu.setProperty("entertainmentManager", QVariant::fromValue(&manager));
        // Positions are the arguments of ShowSubcategoryButtons: 0 opens entertainmentGroup, 1
        // opens familiesGroup.
        menu.subCategories() = {&entertainmentGroup, &familiesGroup};
        menu.directAccessImagesList() = {&directA, &directB};
        alert.setAlertPanelDescTMP(&alertText);
        alert.setPanelAnimator(&alertAnimator);
        alert.complete();
        manager.complete();
        menu.complete();
    }
    ~LibraryScene() {
        // Runs while all members still exist, so whatever reacts to the deactivation finds its
        // widgets, and objects queued for deletion go before their containers.
        panelRoot.setActive(false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Returns null when no loaded card has the id. Look the card up again after a new listing,
    // since that replaces the cards.
    ContentPost* card(const QString& id) const {
        for (ContentPost* card : manager.loadedPosts())
            if (card->content.id == id)
                return card;
        return nullptr;
    }
    QStringList cardIds() const {
        QStringList ids;
        for (ContentPost* card : manager.loadedPosts())
            ids << card->content.id;
        // Sorted so that comparisons don't depend on the order in which the cards were loaded.
        std::sort(ids.begin(), ids.end());
        return ids;
    }
};

}  // namespace jardin::test
