/*
 * Switches a child's screen between its two tabs by showing one pair of containers, hiding the
 * other and swapping the two button pictures. A target that is unbound or already destroyed is
 * skipped.
 */
#include "StudentListUIManager.h"

namespace jardin {

namespace {
void setShown(ViewObject* object, bool shown) {
    if (object)
        object->setActive(shown);
}
void setSprite(Picture* button, const QString& sprite) {
    if (button)
        button->setPicture(sprite);
}
}  // namespace

void StudentListUIManager::ActivePanel(bool state) {
    setShown(messagesContainer_, state);
    setShown(inputContainer_, state);
    setShown(studentInfoContainer_, !state);
    setShown(editStudentContainer_, !state);
    setSprite(messagesButton_, state ? selectedButtonSprite_ : deselectedButtonSprite_);
    setSprite(dataButton_, state ? deselectedButtonSprite_ : selectedButtonSprite_);
}

}  // namespace jardin
