#pragma once

#include <QList>
#include <QPointer>
#include <QQmlListProperty>

#include "profiles/ProfileStudent.h"
#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "ui/ReloadLayout.h"

namespace jardin {

// The staff's information panel of one child: the child's data and picture, and the guardian's
// name, phone and e-mail fetched by the child's guardian id. It shows the record the course list
// holds.
class InfoStudent : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Picture* profilePicture READ profilePicture CONSTANT)
    Q_PROPERTY(jardin::TextLabel* guardianNameText READ guardianNameText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* phoneText READ phoneText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* emailText READ emailText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* studentNameText READ studentNameText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* birthText READ birthText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* rutText READ rutText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* withdrawText READ withdrawText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* diagnosisText READ diagnosisText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* medicineText READ medicineText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* alergiesText READ alergiesText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* observationText READ observationText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* insuranceText READ insuranceText CONSTANT)
    Q_PROPERTY(jardin::TextLabel* studentTitle READ studentTitle CONSTANT)
    Q_PROPERTY(QQmlListProperty<jardin::ReloadLayout> layouts READ layoutsList)
    Q_PROPERTY(jardin::ViewObject* scrollBar MEMBER scrollBar_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
  public:
    explicit InfoStudent(QObject* parent = nullptr);

    Picture* profilePicture() const { return profilePicture_; }
    TextLabel* guardianNameText() const { return guardianNameText_; }
    TextLabel* phoneText() const { return phoneText_; }
    TextLabel* emailText() const { return emailText_; }
    TextLabel* studentNameText() const { return studentNameText_; }
    TextLabel* birthText() const { return birthText_; }
    TextLabel* rutText() const { return rutText_; }
    TextLabel* withdrawText() const { return withdrawText_; }
    TextLabel* diagnosisText() const { return diagnosisText_; }
    TextLabel* medicineText() const { return medicineText_; }
    TextLabel* alergiesText() const { return alergiesText_; }
    TextLabel* observationText() const { return observationText_; }
    TextLabel* insuranceText() const { return insuranceText_; }
    TextLabel* studentTitle() const { return studentTitle_; }
    QList<ReloadLayout*>& layouts() { return layouts_; }
    const SharedStudent& student() const { return student_; }

    void LoadStudentInfo(const SharedStudent& s);
    // Fills the scene's edit form with this child and the guardian's texts.
    Q_INVOKABLE void LoadEditData();

  signals:
    void bindingsChanged();

  protected:
    void awake() override;

  private:
    Routine GetParentDataWithID(qint32 id);
    void OpenGuardianConversation(qint32 id);
    void showLoading(bool shown);
    QQmlListProperty<ReloadLayout> layoutsList() { return {this, &layouts_}; }

    Picture* profilePicture_;
    TextLabel* guardianNameText_;
    TextLabel* phoneText_;
    TextLabel* emailText_;
    TextLabel* studentNameText_;
    TextLabel* birthText_;
    TextLabel* rutText_;
    TextLabel* withdrawText_;
    TextLabel* diagnosisText_;
    TextLabel* medicineText_;
    TextLabel* alergiesText_;
    TextLabel* observationText_;
    TextLabel* insuranceText_;
    TextLabel* studentTitle_;
    QList<ReloadLayout*> layouts_;
    QPointer<ViewObject> scrollBar_;
    QPointer<ViewObject> loadingIcon_;
    SharedStudent student_;
    qint32 guardianShown_ = 0;  // whose name, phone and e-mail the guardian texts hold
    RoutineRef guardianRequest_;
};

}  // namespace jardin
