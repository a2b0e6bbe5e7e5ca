#pragma once

#include <QList>
#include <QPointer>

#include "profiles/ProfileData.h"
#include "profiles/ProfileStudentUI.h"
#include "runtime/Routine.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"
#include "session/PanelObject.h"
#include "ui/LoadState.h"
#include "ui/ReloadLayout.h"

namespace jardin {

// The profile panel: the signed-in parent's name, phone and e-mail and the first child's card,
// fetched again every time the panel is shown; the contact block appears once they are laid out.
// loadState tells how the request went; childrenState whether the family has a child to show.
class ProfileManager : public jardin::PanelObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(jardin::TextLabel* profileNameTMP MEMBER profileNameTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* profilePhoneTMP MEMBER profilePhoneTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::TextLabel* profileEmailTMP MEMBER profileEmailTMP_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ProfileStudentUI* profileStudentPrefab MEMBER profileStudentPrefab_ NOTIFY
                   bindingsChanged)
    // Rebuilds the laid-out container that holds the child's card.
    Q_PROPERTY(jardin::ReloadLayout* profileStudentParent MEMBER profileStudentParent_ NOTIFY
                   bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* profileContact MEMBER profileContact_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::LoadState* loadState READ loadState CONSTANT)
    Q_PROPERTY(jardin::LoadState* childrenState READ childrenState CONSTANT)
  public:
    explicit ProfileManager(QObject* parent = nullptr);

    static QString noChildrenText() {
        return QStringLiteral("Aún no hay niños asociados a tu cuenta");
    }
    LoadState* loadState() const { return loadState_; }
    LoadState* childrenState() const { return childrenState_; }

    const QList<QPointer<ProfileStudentUI>>& profileStudentList() const {
        return profileStudentList_;
    }

    void SetPanelStatus(bool status) override;
    void InitProfile();
    void HandleSuccefulProfileData(const ProfileData& profileData);

    // A name part with its first character in upper case, the rest as it is.
    static QString FormName(const QString& part);
    // The formed given name, one space, the formed family name.
    static QString FullName(const QString& name, const QString& surname);
    // "dd/MM/yyyy" of a birth date the backend wrote ("yyyy-MM-dd", with or without a time);
    // the text as it came when it is no date.
    static QString BirthDateText(const QString& birthDate);

  signals:
    void bindingsChanged();

  protected:
    void onDisable() override;

  private:
    Routine GetProfileData();
    void showLoading(bool shown);

    QPointer<TextLabel> profileNameTMP_;
    QPointer<TextLabel> profilePhoneTMP_;
    QPointer<TextLabel> profileEmailTMP_;
    QPointer<ProfileStudentUI> profileStudentPrefab_;
    QPointer<ReloadLayout> profileStudentParent_;
    QPointer<ViewObject> profileContact_;
    QPointer<ViewObject> loadingIcon_;
    QList<QPointer<ProfileStudentUI>> profileStudentList_;
    LoadState* loadState_;
    LoadState* childrenState_;
};

}  // namespace jardin
