#include "ProfileManager.h"

#include "profiles/ProfilesLog.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"
#include "services/DateParser.h"
#include "session/AutoLoginController.h"

namespace jardin {

ProfileManager::ProfileManager(QObject* parent)
    : PanelObject(parent),
      loadState_(new LoadState(
          QString(), [this] { InitProfile(); }, this)),
      childrenState_(new LoadState(noChildrenText(), {}, this)) {}

void ProfileManager::SetPanelStatus(bool status) {
    PanelObject::SetPanelStatus(status);
    if (status)
        InitProfile();
}

void ProfileManager::onDisable() {
    routines.stopAll();
    showLoading(false);
    loadState_->reset();
    childrenState_->reset();
}

void ProfileManager::InitProfile() {
    if (profileContact_)
        profileContact_->setActive(false);
    routines.stopAll();
    routines.start(GetProfileData());
}

Routine ProfileManager::GetProfileData() {
    showLoading(true);
    loadState_->setLoading();
    childrenState_->reset();
    const UrlParams map{
        {QStringLiteral("PARENTID"), QString::number(AutoLoginController::UserID())}};
    const auto result =
        co_await call<ProfileData>(WebServicesUtility::GetGetWebRequest(GameServices::parent, map));
    if (result.undecodable)
        qCWarning(lcProfiles) << "if (webServiceOperation == null)";
    if (result.loadFailed()) {
        loadState_->setStatus(LoadState::Status::Failed);
        showLoading(false);
        co_return;
    }
    if (const ProfileData* data = result.data())
        HandleSuccefulProfileData(*data);
    else
        childrenState_->settle(false, true);
    loadState_->settle(false, false);
    co_await seconds(0.1);
    if (profileStudentParent_)
        profileStudentParent_->RebuildLayout();
    co_await seconds(0.1);
    showLoading(false);
    if (profileContact_)
        profileContact_->setActive(true);
}

void ProfileManager::HandleSuccefulProfileData(const ProfileData& profileData) {
    if (const auto& parent = profileData.parent) {
        if (profileNameTMP_)
            profileNameTMP_->setText(FullName(parent->name, parent->surname));
        if (parent->phone && profilePhoneTMP_)
            profilePhoneTMP_->setText(*parent->phone);
        if (parent->email && profileEmailTMP_)
            profileEmailTMP_->setText(*parent->email);
    }
    if (!profileData.students.isEmpty() && profileStudentPrefab_) {
        const ProfileStudent& child = profileData.students.first();
        profileStudentPrefab_->InitStudentUI(
            FullName(child.name, child.surname), BirthDateText(child.birthDate), child.rut,
            child.retiro, child.diagnosis, child.medecines, child.allergies, child.schoolInsurance,
            child.profilePicture);
        profileStudentList_.append(profileStudentPrefab_);
    }
    childrenState_->settle(false, profileData.students.isEmpty());
    if (profileStudentParent_)
        profileStudentParent_->RebuildLayout();
}

QString ProfileManager::FormName(const QString& part) {
    if (part.isEmpty())
        return part;
    return part.left(1).toUpper() + part.mid(1);
}

QString ProfileManager::FullName(const QString& name, const QString& surname) {
    return FormName(name) + QLatin1Char(' ') + FormName(surname);
}

QString ProfileManager::BirthDateText(const QString& birthDate) {
    const std::optional<QDateTime> date = DateParser::parse(birthDate);
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : birthDate;
}

void ProfileManager::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
