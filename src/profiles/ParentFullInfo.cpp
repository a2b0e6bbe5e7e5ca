#include "ParentFullInfo.h"

#include "profiles/ProfileData.h"
#include "services/Call.h"

namespace jardin {

void ParentFullInfo::onEnable() {
    routines.stopAll();
    routines.start(GetFullInfo());
}

Routine ParentFullInfo::GetFullInfo() {
    const auto result = co_await call<ProfileData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getParentFullProfile));
    const ProfileData* data = result.data();
    if (!data || data->students.isEmpty() || !texto_)
        co_return;
    texto_->setText(QStringLiteral("Mensajes ") + data->students.first().courseName);
}

}  // namespace jardin
