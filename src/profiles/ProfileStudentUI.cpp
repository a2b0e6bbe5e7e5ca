#include "ProfileStudentUI.h"

#include "profiles/ProfilesLog.h"
#include "runtime/Awaitables.h"
#include "runtime/Scene.h"
#include "wall/ImageDownloader.h"
#include "wall/MultimediaPanelManager.h"

namespace jardin {

ProfileStudentUI::ProfileStudentUI(QObject* parent)
    : Component(parent),
      childImage_(new Picture(this)),
      childName_(new TextLabel(this)),
      childBirthDay_(new TextLabel(this)),
      childRUT_(new TextLabel(this)),
      childwithdraw_(new TextLabel(this)),
      childDiagnosis_(new TextLabel(this)),
      childMedicine_(new TextLabel(this)),
      childAlergies_(new TextLabel(this)),
      childSchoolInsurance_(new TextLabel(this)) {}

void ProfileStudentUI::InitStudentUI(const QString& name, const QString& birthdate,
                                     const QString& rut, const QString& withdraw,
                                     const QString& diagnosis, const QString& medicine,
                                     const QString& allergies, const QString& schoolInsurance,
                                     const QString& profilePicture) {
    childName_->setText(name);
    childBirthDay_->setText(birthdate);
    childRUT_->setText(rut);
    childwithdraw_->setText(withdraw);
    childDiagnosis_->setText(diagnosis);
    childMedicine_->setText(medicine);
    childAlergies_->setText(allergies);
    childSchoolInsurance_->setText(schoolInsurance);
    profilePicture_ = profilePicture;
    emit filled();

    auto* viewer = Scene::find<MultimediaPanelManager>();
    if (viewer && viewer->imageDownloader())
        viewer->imageDownloader()->LoadRemoteTextureTo(childImage_, profilePicture, true);
    else
        qCWarning(lcProfiles) << "no multimedia viewer in the scene to load the child's picture";
    routines.start(RebuildStudentLayout());
}

Routine ProfileStudentUI::RebuildStudentLayout() {
    for (ReloadLayout* layout : layouts_) {
        layout->RebuildLayout();
        co_await endOfFrame();
    }
}

void ProfileStudentUI::OpenPicture() {
    auto* viewer = Scene::find<MultimediaPanelManager>();
    if (!viewer || profilePicture_.isEmpty()) {
        qCWarning(lcProfiles) << "the child's picture cannot be opened";
        return;
    }
    viewer->ShowMultimediaPanel(MultimediaType::image, profilePicture_);
    if (viewer->imageDownloader())
        viewer->imageDownloader()->LoadRemoteTextureTo(viewer->multimediaRawIMG(), profilePicture_,
                                                       true,
                                                       ImageDownloader::Rect(viewer->canvasRect()));
}

}  // namespace jardin
