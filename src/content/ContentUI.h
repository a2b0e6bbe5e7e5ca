#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include "content/ContentManager.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The library's category menu: the main buttons, the groups of subcategory buttons and the card
// list, and which of them is shown. It asks ContentManager to list a subcategory.
class ContentUI : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::ViewObject* btns MEMBER btns_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* subTitle MEMBER subTitle_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* backButtonAdvanced READ backButtonAdvanced WRITE
                   setBackButtonAdvanced NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* backButtonSubcategories READ backButtonSubcategories WRITE
                   setBackButtonSubcategories NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* scrollView MEMBER scrollView_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ContentManager* entertainmentManager MEMBER entertainmentManager_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(QQmlListProperty<jardin::ViewObject> subCategories READ subCategoriesList)
    Q_PROPERTY(QQmlListProperty<jardin::Picture> directAccessImagesList READ directAccessList)
    Q_PROPERTY(int currentSubcategory READ currentSubcategory NOTIFY stateChanged)
    Q_PROPERTY(int mode READ mode NOTIFY stateChanged)
  public:
    // What SelectMode was last asked for; the numbers follow the subcategories.
    enum ModeOfEntertainment {
        // SelectMode tests for 0 to close a listing, so this value has to stay 0.
        Menu = 0,
        Favorite = 1,
        Songs = 2,
        Stories = 3,
        Games = 4,
        English = 5,
        Activities = 6,
        Breeding = 7,
        Health = 8,
    };
    // Registers the enum with the meta-object system, so QML can use the names in place of
    // numbers.
    Q_ENUM(ModeOfEntertainment)

    explicit ContentUI(QObject* parent = nullptr) : Component(parent) {}

    Button* backButtonAdvanced() const { return backButtonAdvanced_; }
    void setBackButtonAdvanced(Button* button);
    Button* backButtonSubcategories() const { return backButtonSubcategories_; }
    void setBackButtonSubcategories(Button* button);
    // This and the next accessor hand out the member lists themselves. Changing them emits no
    // signal.
    QList<ViewObject*>& subCategories() { return subCategories_; }
    QList<Picture*>& directAccessImagesList() { return directAccessImagesList_; }
    int currentSubcategory() const { return currentSubcategory_; }
    int mode() const { return mode_; }

    Q_INVOKABLE void AssignSubTitle(const QString& text);
    Q_INVOKABLE void SelectMode(int num);
    Q_INVOKABLE void ShowSubcategoryButtons(int num);
    Q_INVOKABLE void TurnOffSubcategories();
    void BackSubcategories();
    void DirectAccess(int num);
    // The menu's way back: from a subcategory group or a direct listing to the main buttons.
    void BackToMenu();

  signals:
    void bindingsChanged();
    // Emitted on each SelectMode or ShowSubcategoryButtons call, even when the number stays the
    // same, and in SelectMode before the views are switched.
    void stateChanged();

  protected:
    void onDisable() override;

  private:
    // The list property works directly on the member list, so entries declared in QML land there
    // without a setter.
    QQmlListProperty<ViewObject> subCategoriesList() { return {this, &subCategories_}; }
    QQmlListProperty<Picture> directAccessList() { return {this, &directAccessImagesList_}; }
    void hideAllSubcategories();
    static void setShown(ViewObject* object, bool shown);

    QList<Picture*> directAccessImagesList_;
    // A QPointer turns null when its object is destroyed, so one null test covers both an unbound
    // and a deleted object.
    QPointer<ViewObject> btns_;
    QPointer<TextLabel> subTitle_;
    QPointer<Button> backButtonAdvanced_;
    QPointer<Button> backButtonSubcategories_;
    QPointer<ViewObject> scrollView_;
    QPointer<ContentManager> entertainmentManager_;
    // Plain pointers are not reset on destruction, so a group has to live as long as it is listed
    // here.
    QList<ViewObject*> subCategories_;
    // Before any group was opened this is 0, and BackSubcategories would show the first group.
    int currentSubcategory_ = 0;
    int mode_ = Menu;
};

}  // namespace jardin
