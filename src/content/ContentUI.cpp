/*
 * Moves a menu between its main buttons, a group of subcategory buttons and a scroll view by
 * activating and deactivating view objects. Each back button gets a click listener when it is
 * bound, so a tap on it runs the same method other callers can use. currentSubcategory_ remembers
 * the group opened last, which lets BackSubcategories return to it from a listing. Panels,
 * buttons, the subtitle and the manager are tested before use, so a partly bound view still works.
 */
#include "ContentUI.h"

namespace jardin {

void ContentUI::setShown(ViewObject* object, bool shown) {
    if (object)
        object->setActive(shown);
}

void ContentUI::setBackButtonAdvanced(Button* button) {
    if (backButtonAdvanced_ == button)
        return;
    backButtonAdvanced_ = button;
    // The view's listener of this back button: back to the main buttons.
    if (button)
        button->onClick().add([this] { BackToMenu(); });
    emit bindingsChanged();
}

void ContentUI::setBackButtonSubcategories(Button* button) {
    if (backButtonSubcategories_ == button)
        return;
    backButtonSubcategories_ = button;
    if (button)
        button->onClick().add([this] { BackSubcategories(); });
    emit bindingsChanged();
}

void ContentUI::AssignSubTitle(const QString& text) {
    if (!subTitle_)
        return;
    subTitle_->setActive(true);
    subTitle_->setText(text);
}

void ContentUI::SelectMode(int num) {
    mode_ = num;
    emit stateChanged();
    // Mode 0 only takes things away: it does not show btns_, which is left to BackToMenu. Other
    // numbers go to the manager unchanged.
    if (num != 0) {
        setShown(backButtonAdvanced_, true);
        setShown(btns_, false);
        if (entertainmentManager_)
            entertainmentManager_->SetCurrentSubCategory(num);
        setShown(scrollView_, true);
        if (entertainmentManager_)
            entertainmentManager_->LoadCatalogsDocuments(num, 0);
        return;
    }
    setShown(subTitle_, false);
    setShown(backButtonAdvanced_, false);
    hideAllSubcategories();
    setShown(scrollView_, false);
}

void ContentUI::ShowSubcategoryButtons(int num) {
    setShown(btns_, false);
    setShown(backButtonAdvanced_, true);
    hideAllSubcategories();
    // value() gives null for a number outside the list. With three groups, num 3 leaves all of
    // them hidden.
    setShown(subCategories_.value(num), true);
    currentSubcategory_ = num;
    emit stateChanged();
}

void ContentUI::TurnOffSubcategories() {
    hideAllSubcategories();
    setShown(backButtonAdvanced_, false);
    setShown(backButtonSubcategories_, true);
}

void ContentUI::BackSubcategories() {
    setShown(backButtonSubcategories_, false);
    setShown(backButtonAdvanced_, true);
    setShown(subCategories_.value(currentSubcategory_), true);
    setShown(scrollView_, false);
}

void ContentUI::DirectAccess(int num) {
    // Dim every picture first, then restore one. An index outside the list leaves them all at 0.3
    // opacity.
    for (Picture* image : directAccessImagesList_)
        image->setColor(QColor::fromRgbF(1, 1, 1, 0.3f));
    if (Picture* chosen = directAccessImagesList_.value(num))
        chosen->setColor(QColor::fromRgbF(1, 1, 1, 1));
}

void ContentUI::BackToMenu() {
    SelectMode(Menu);
    setShown(backButtonSubcategories_, false);
    setShown(btns_, true);
}

void ContentUI::onDisable() {
    // The order matters: this listener shows a group again, and the next one, BackToMenu, hides it
    // and shows the main buttons. Reversed, the menu would be left with a group open beside them.
    if (backButtonSubcategories_)
        backButtonSubcategories_->onClick().invoke();
    if (backButtonAdvanced_)
        backButtonAdvanced_->onClick().invoke();
}

void ContentUI::hideAllSubcategories() {
    for (ViewObject* group : subCategories_)
        setShown(group, false);
}

}  // namespace jardin
