/*
 * Toggles two menus through one helper that flips the animator's flag and gives the touch catcher
 * the same state; hiding closes both and turns the catcher off. The bindings are guarded pointers,
 * and an unbound one is skipped.
 */
#include "MenusManager.h"

namespace jardin {

namespace {
const QString kActive = QStringLiteral("active");
}

void MenusManager::setSideMenuAnim(Animator* animator) {
    sideMenuAnim_ = animator;
    emit bindingsChanged();
}

void MenusManager::setBottomMenuAnim(Animator* animator) {
    bottomMenuAnim_ = animator;
    emit bindingsChanged();
}

void MenusManager::setClosePanelDetector(Picture* detector) {
    closePanelDetector_ = detector;
    emit bindingsChanged();
}

void MenusManager::SwitchSideMenuStatus() {
    switchMenu(sideMenuAnim_);
}

void MenusManager::SwitchBottomMenuStatus() {
    switchMenu(bottomMenuAnim_);
}

void MenusManager::HideAllMenus() {
    if (sideMenuAnim_)
        sideMenuAnim_->setBool(kActive, false);
    if (bottomMenuAnim_)
        bottomMenuAnim_->setBool(kActive, false);
    setDetectorReceivesTouches(false);
}

void MenusManager::switchMenu(Animator* animator) {
    if (!animator)
        return;
    // The new state is the opposite of the animator's own flag, so no copy is kept here: a flag of
    // true gives false.
    const bool open = !animator->getBool(kActive);
    animator->setBool(kActive, open);
    setDetectorReceivesTouches(open);
}

void MenusManager::setDetectorReceivesTouches(bool receives) {
    if (closePanelDetector_)
        closePanelDetector_->setEnabled(receives);
}

}  // namespace jardin
