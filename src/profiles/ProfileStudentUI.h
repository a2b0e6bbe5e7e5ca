#pragma once

#include <QList>
#include <QQmlListProperty>
#include <QString>

#include "runtime/Component.h"
#include "runtime/view/Picture.h"
#include "runtime/view/TextLabel.h"
#include "ui/ReloadLayout.h"

namespace jardin {

// The child's card inside the profile panel: the child's texts and picture. It is placed once by
// the view and filled in place.
class ProfileStudentUI : public jardin::Component {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::Picture* childImage READ childImage CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childName READ childName CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childBirthDay READ childBirthDay CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childRUT READ childRUT CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childwithdraw READ childwithdraw CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childDiagnosis READ childDiagnosis CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childMedicine READ childMedicine CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childAlergies READ childAlergies CONSTANT)
    Q_PROPERTY(jardin::TextLabel* childSchoolInsurance READ childSchoolInsurance CONSTANT)
    Q_PROPERTY(QQmlListProperty<jardin::ReloadLayout> layouts READ layoutsList)
    Q_PROPERTY(QString profilePicture READ profilePicture NOTIFY filled)
  public:
    explicit ProfileStudentUI(QObject* parent = nullptr);

    Picture* childImage() const { return childImage_; }
    TextLabel* childName() const { return childName_; }
    TextLabel* childBirthDay() const { return childBirthDay_; }
    TextLabel* childRUT() const { return childRUT_; }
    TextLabel* childwithdraw() const { return childwithdraw_; }
    TextLabel* childDiagnosis() const { return childDiagnosis_; }
    TextLabel* childMedicine() const { return childMedicine_; }
    TextLabel* childAlergies() const { return childAlergies_; }
    TextLabel* childSchoolInsurance() const { return childSchoolInsurance_; }
    QList<ReloadLayout*>& layouts() { return layouts_; }
    QString profilePicture() const { return profilePicture_; }

    void InitStudentUI(const QString& name, const QString& birthdate, const QString& rut,
                       const QString& withdraw, const QString& diagnosis, const QString& medicine,
                       const QString& allergies, const QString& schoolInsurance,
                       const QString& profilePicture);
    // Shows the child's picture in the multimedia viewer.
    Q_INVOKABLE void OpenPicture();

  signals:
    void filled();

  private:
    Routine RebuildStudentLayout();
    QQmlListProperty<ReloadLayout> layoutsList() { return {this, &layouts_}; }

    Picture* childImage_;
    TextLabel* childName_;
    TextLabel* childBirthDay_;
    TextLabel* childRUT_;
    TextLabel* childwithdraw_;
    TextLabel* childDiagnosis_;
    TextLabel* childMedicine_;
    TextLabel* childAlergies_;
    TextLabel* childSchoolInsurance_;
    QList<ReloadLayout*> layouts_;
    QString profilePicture_;
};

}  // namespace jardin
