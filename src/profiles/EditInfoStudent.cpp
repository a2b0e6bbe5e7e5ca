#include "EditInfoStudent.h"

#include "profiles/ProfileManager.h"
#include "profiles/ProfilesLog.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"
#include "services/DateParser.h"

namespace jardin {

const QString EditInfoStudent::kSaveFailed = QStringLiteral(
    "No se pudieron guardar los datos del niño o niña. Revisa tu conexión e inténtalo de nuevo; "
    "lo que escribiste sigue en el formulario.");

const QString EditInfoStudent::kDiscardQuestion =
    QStringLiteral("Hay cambios sin guardar. ¿Volver y descartarlos?");

namespace {
constexpr double kFeedbackSeconds = 3;
}

EditInfoStudent::EditInfoStudent(QObject* parent)
    : Component(parent),
      guardianNameText_(new TextLabel(this)),
      phoneText_(new TextLabel(this)),
      emailText_(new TextLabel(this)),
      studentNameText_(new TextLabel(this)),
      birthText_(new TextLabel(this)),
      withdrawInput_(new TextInput(this)),
      diagnosisInput_(new TextInput(this)),
      medicineInput_(new TextInput(this)),
      alergiesInput_(new TextInput(this)),
      observationInput_(new TextInput(this)),
      insuranceInput_(new TextInput(this)),
      discardQuestion_(new TextLabel(this)) {
    discardQuestion_->setText(kDiscardQuestion);
    discardQuestion_->setActive(false);
}

QString EditInfoStudent::SavedDateText(const QString& birthDate) {
    const std::optional<QDateTime> date = DateParser::parse(birthDate);
    return date ? date->toString(QStringLiteral("yyyy-MM-dd")) : birthDate;
}

void EditInfoStudent::LoadStudentInfo(const SharedStudent& s) {
    if (!s)
        return;
    student_ = s;
    studentNameText_->setText(s->name);
    birthText_->setText(ProfileManager::BirthDateText(s->birthDate));
    s->birthDate = SavedDateText(s->birthDate);
    showRecord();
}

void EditInfoStudent::showRecord() {
    discardQuestion_->setActive(false);
    if (!student_)
        return;
    withdrawInput_->setText(student_->retiro);
    diagnosisInput_->setText(student_->diagnosis);
    medicineInput_->setText(student_->medecines);
    alergiesInput_->setText(student_->allergies);
    observationInput_->setText(student_->observations);
    insuranceInput_->setText(student_->schoolInsurance);
}

bool EditInfoStudent::HasUnsavedEdits() const {
    if (!student_)
        return false;
    const ProfileStudent edited = EditedRecord();
    return edited.retiro != student_->retiro || edited.diagnosis != student_->diagnosis ||
           edited.medecines != student_->medecines || edited.allergies != student_->allergies ||
           edited.observations != student_->observations ||
           edited.schoolInsurance != student_->schoolInsurance;
}

void EditInfoStudent::Back() {
    if (HasUnsavedEdits()) {
        discardQuestion_->setActive(true);
        return;
    }
    emit left();
}

void EditInfoStudent::DiscardEdits() {
    showRecord();
    emit left();
}

void EditInfoStudent::KeepEditing() {
    discardQuestion_->setActive(false);
}

void EditInfoStudent::LoadParentInfo(const QString& name, const QString& phone,
                                     const QString& email) {
    guardianNameText_->setText(name);
    phoneText_->setText(phone);
    emailText_->setText(email);
}

ProfileStudent EditInfoStudent::EditedRecord() const {
    ProfileStudent edited = student_ ? *student_ : ProfileStudent{};
    edited.diagnosis = diagnosisInput_->text();
    edited.medecines = medicineInput_->text();
    edited.allergies = alergiesInput_->text();
    edited.observations = observationInput_->text();
    edited.schoolInsurance = insuranceInput_->text();
    edited.retiro = withdrawInput_->text();
    return edited;
}

QString EditInfoStudent::SaveBody(const ProfileStudent& student) {
    return encodeJson(StudentSave::From(student), true);
}

void EditInfoStudent::LoadNewInfo() {
    if (!student_) {
        qCWarning(lcProfiles) << "no child in the edit form";
        return;
    }
    // The shared record and the information panel keep the backend's values until it confirms.
    routines.start(EditInfoChild(EditedRecord()));
    qCInfo(lcProfiles) << "LoadNewInfo";
}

Routine EditInfoStudent::EditInfoChild(ProfileStudent edited) {
    // The record is the child's care data: the log gets the operation and its outcome only.
    qCInfo(lcProfiles) << "putInfoChild: saving the record of child" << edited.id;
    WebRequest request =
        WebServicesUtility::GetPutWebRequest(GameServices::putInfoChild, SaveBody(edited), true);
    const SharedStudent saving = student_;
    setSaving(true);
    const auto result = co_await callUnread(std::move(request));
    setSaving(false);
    if (!result.answered()) {
        qCWarning(lcProfiles) << "putInfoChild: the record of child" << edited.id
                              << "was not saved";
        AlertPanel::ShowIn(alertPanel_, result.response.failureText(kSaveFailed));
        co_return;
    }
    *saving = edited;
    if (infoStudent_)
        infoStudent_->LoadStudentInfo(saving);
    routines.start(ShowFeedback());
    qCInfo(lcProfiles) << "putInfoChild: the record of child" << edited.id << "was saved";
    emit saved();
}

Routine EditInfoStudent::ShowFeedback() {
    if (confirmationText_)
        confirmationText_->setActive(true);
    co_await seconds(kFeedbackSeconds);
    if (confirmationText_)
        confirmationText_->setActive(false);
}

void EditInfoStudent::setSaving(bool saving) {
    if (saveButton_)
        saveButton_->setInteractable(!saving);
}

}  // namespace jardin
