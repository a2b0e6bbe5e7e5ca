/*
 * Passes the pop-up's two choices on to the attachment area registered in SystemManagers, looked
 * up anew on each tap. Without an area a tap only logs a warning.
 */
#include "SelectFileTypeMobile.h"

#include "authoring/AuthoringLog.h"
#include "authoring/MobileAttachFile.h"
#include "session/SystemManagers.h"

namespace jardin {

namespace {
MobileAttachFile* registeredArea() {
    SystemManagers* managers = SystemManagers::Instance();
    // A missing manager, an empty registration and an object of another type all end as null here.
    auto* area = managers ? qobject_cast<MobileAttachFile*>(managers->mobileAttachFile()) : nullptr;
    if (!area)
        qCWarning(lcAuthoring) << "The scene has no attachment area registered";
    return area;
}
}  // namespace

void SelectFileTypeMobile::SelectDocument() {
    if (MobileAttachFile* area = registeredArea())
        area->SelectFile();
}

void SelectFileTypeMobile::SelectMedia() {
    if (MobileAttachFile* area = registeredArea())
        area->SelectMediaFromGallery();
}

}  // namespace jardin
