#include "InfoStudent.h"

#include "management/GetMessagesFromStudentList.h"
#include "profiles/EditInfoStudent.h"
#include "profiles/ProfileData.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfilesLog.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin {

InfoStudent::InfoStudent(QObject* parent)
    : Component(parent),
      profilePicture_(new Picture(this)),
      guardianNameText_(new TextLabel(this)),
      phoneText_(new TextLabel(this)),
      emailText_(new TextLabel(this)),
      studentNameText_(new TextLabel(this)),
      birthText_(new TextLabel(this)),
      rutText_(new TextLabel(this)),
      withdrawText_(new TextLabel(this)),
      diagnosisText_(new TextLabel(this)),
      medicineText_(new TextLabel(this)),
      alergiesText_(new TextLabel(this)),
      observationText_(new TextLabel(this)),
      insuranceText_(new TextLabel(this)),
      studentTitle_(new TextLabel(this)) {}

void InfoStudent::awake() {
    if (scrollBar_)
        scrollBar_->setActive(false);
}

void InfoStudent::LoadStudentInfo(const SharedStudent& s) {
    if (!s)
        return;
    student_ = s;
    // Another family's name, phone and e-mail must not stay beside this child when its guardian
    // cannot be fetched; the same guardian's stay while they are fetched again.
    if (s->fatherId != guardianShown_) {
        guardianNameText_->setText({});
        phoneText_->setText({});
        emailText_->setText({});
        guardianShown_ = 0;
    }
    studentNameText_->setText(ProfileManager::FullName(s->name, s->surname));
    birthText_->setText(ProfileManager::BirthDateText(s->birthDate));
    rutText_->setText(s->rut);
    withdrawText_->setText(s->retiro);
    diagnosisText_->setText(s->diagnosis);
    medicineText_->setText(s->medecines);
    alergiesText_->setText(s->allergies);
    observationText_->setText(s->observations);
    insuranceText_->setText(s->schoolInsurance);
    studentTitle_->setText(ProfileManager::FormName(s->name));

    auto* viewer = Scene::find<MultimediaPanelManager>();
    if (viewer && viewer->imageDownloader())
        viewer->imageDownloader()->LoadRemoteTextureTo(profilePicture_, s->profilePicture, true);
    else
        qCWarning(lcProfiles) << "no multimedia viewer in the scene to load the child's picture";

    if (isEnabled()) {
        // Only the guardian of the child shown now may fill the guardian's texts.
        routines.stop(guardianRequest_);
        guardianRequest_ = routines.start(GetParentDataWithID(s->fatherId));
    }
}

Routine InfoStudent::GetParentDataWithID(qint32 id) {
    showLoading(true);
    const UrlParams map{{QStringLiteral("PARENTID"), QString::number(id)}};
    const auto result =
        co_await call<ProfileData>(WebServicesUtility::GetGetWebRequest(GameServices::parent, map));
    showLoading(false);
    const ProfileData* data = result.data();
    if (!data || !data->parent)
        co_return;
    const ProfileParentData& parent = *data->parent;
    guardianNameText_->setText(ProfileManager::FullName(parent.name, parent.surname));
    OpenGuardianConversation(id);
    phoneText_->setText(parent.phone.value_or(QString()));
    emailText_->setText(parent.email.value_or(QString()));
    guardianShown_ = id;
    if (layouts_.size() > 1 && layouts_[1])
        layouts_[1]->RebuildLayout();
}

void InfoStudent::OpenGuardianConversation(qint32 id) {
    // A scene without the message history's lookup skips this.
    if (auto* lookup = Scene::find<GetMessagesFromStudentList>())
        lookup->GetConversationIDFromHistoryList(id);
}

void InfoStudent::LoadEditData() {
    auto* edit = Scene::find<EditInfoStudent>();
    if (!edit) {
        qCWarning(lcProfiles) << "no edit form for the child in the scene";
        return;
    }
    edit->LoadStudentInfo(student_);
    edit->LoadParentInfo(guardianNameText_->text(), phoneText_->text(), emailText_->text());
}

void InfoStudent::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
