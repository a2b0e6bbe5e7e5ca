#pragma once

#include <QPointer>
#include <QString>

#include "profiles/InfoStudent.h"
#include "profiles/ProfileStudent.h"
#include "profiles/StudentSave.h"
#include "runtime/Component.h"
#include "runtime/view/Button.h"
#include "runtime/view/TextInput.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "ui/AlertPanel.h"

namespace jardin {

// The edit form of a child's care data (pick-up arrangements, diagnosis, medicines, allergies,
// observations, school insurance), saved with one PUT. The child's shared record and the
// information panel take the edited values only once the backend has confirmed them; a failed
// save keeps the form as typed and says so. Going back with edits not saved asks first
// (discardQuestion): the edits go only when the user says so.
class EditInfoStudent : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* guardianNameText READ guardianNameText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* phoneText READ phoneText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* emailText READ emailText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* studentNameText READ studentNameText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* birthText READ birthText CONSTANT)
    Q_PROPERTY(jardin::TextInput* withdrawInput READ withdrawInput CONSTANT)
    Q_PROPERTY(jardin::TextInput* diagnosisInput READ diagnosisInput CONSTANT)
    Q_PROPERTY(jardin::TextInput* medicineInput READ medicineInput CONSTANT)
    Q_PROPERTY(jardin::TextInput* alergiesInput READ alergiesInput CONSTANT)
    Q_PROPERTY(jardin::TextInput* observationInput READ observationInput CONSTANT)
    Q_PROPERTY(jardin::TextInput* insuranceInput READ insuranceInput CONSTANT)
    Q_PROPERTY(jardin::ViewObject* confirmationText MEMBER confirmationText_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::InfoStudent* infoStudent MEMBER infoStudent_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Button* saveButton MEMBER saveButton_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::AlertPanel* alertPanel MEMBER alertPanel_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* discardQuestion READ discardQuestion CONSTANT)
  public:
    static const QString kSaveFailed;
    static const QString kDiscardQuestion;

    explicit EditInfoStudent(QObject* parent = nullptr);

    TextLabel* guardianNameText() const { return guardianNameText_; }
    TextLabel* phoneText() const { return phoneText_; }
    TextLabel* emailText() const { return emailText_; }
    TextLabel* studentNameText() const { return studentNameText_; }
    TextLabel* birthText() const { return birthText_; }
    TextInput* withdrawInput() const { return withdrawInput_; }
    TextInput* diagnosisInput() const { return diagnosisInput_; }
    TextInput* medicineInput() const { return medicineInput_; }
    TextInput* alergiesInput() const { return alergiesInput_; }
    TextInput* observationInput() const { return observationInput_; }
    TextInput* insuranceInput() const { return insuranceInput_; }
    TextLabel* discardQuestion() const { return discardQuestion_; }
    const SharedStudent& student() const { return student_; }

    void LoadStudentInfo(const SharedStudent& s);
    void LoadParentInfo(const QString& name, const QString& phone, const QString& email);
    // Saves the inputs; bound to the save control.
    Q_INVOKABLE void LoadNewInfo();
    // The back control: leaves the form (left) at once when nothing was changed, else asks.
    Q_INVOKABLE void Back();
    // The answers to the question: drop the edits and leave, or go on editing.
    Q_INVOKABLE void DiscardEdits();
    Q_INVOKABLE void KeepEditing();
    // Whether an input differs from the child's record.
    bool HasUnsavedEdits() const;

    // The child's record with the form's inputs.
    ProfileStudent EditedRecord() const;
    // The body of putInfoChild for a record, pretty-printed.
    static QString SaveBody(const ProfileStudent& student);
    // yyyy-MM-dd of a birth date the backend wrote; the text as it came when it is no date.
    static QString SavedDateText(const QString& birthDate);

  signals:
    void bindingsChanged();
    void saved();
    // The form is to be left (its edits saved, unchanged or dropped).
    void left();

  private:
    Routine EditInfoChild(ProfileStudent edited);
    Routine ShowFeedback();
    void setSaving(bool saving);
    void showRecord();

    TextLabel* guardianNameText_;
    TextLabel* phoneText_;
    TextLabel* emailText_;
    TextLabel* studentNameText_;
    TextLabel* birthText_;
    TextInput* withdrawInput_;
    TextInput* diagnosisInput_;
    TextInput* medicineInput_;
    TextInput* alergiesInput_;
    TextInput* observationInput_;
    TextInput* insuranceInput_;
    TextLabel* discardQuestion_;
    QPointer<ViewObject> confirmationText_;
    QPointer<InfoStudent> infoStudent_;
    QPointer<Button> saveButton_;
    QPointer<AlertPanel> alertPanel_;
    SharedStudent student_;
};

}  // namespace jardin
