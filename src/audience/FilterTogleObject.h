#pragma once

#include <QPointer>
#include <QString>
#include <optional>

#include "audience/FilterData.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/Toggle.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// One filter: its label, an on/off toggle, a red dot and a red circle. Created by
// TeacherFiltersManager; in drop-down mode it is never shown and only carries the filter and its
// marks, and the rows of the open drop-down are of this kind too.
class FilterTogleObject : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Filters are created by TeacherFiltersManager")
    Q_PROPERTY(jardin::TextLabel* filterNameTMP READ filterNameTMP CONSTANT)
    Q_PROPERTY(jardin::Toggle* filterToggle READ filterToggle CONSTANT)
    Q_PROPERTY(jardin::ViewObject* redDot READ redDot CONSTANT)
    Q_PROPERTY(
        jardin::ViewObject* redCircle READ redCircle WRITE setRedCircle NOTIFY redCircleChanged)
    Q_PROPERTY(int instanceID READ instanceID CONSTANT)
  public:
    explicit FilterTogleObject(QObject* parent = nullptr);

    TextLabel* filterNameTMP() const { return filterNameTMP_; }
    Toggle* filterToggle() const { return filterToggle_; }
    ViewObject* redDot() const { return redDot_; }
    // The mark whose visibility is the filter's red-circle state; may be re-pointed to another
    // object's mark (back to its own with null).
    ViewObject* redCircle() const { return redCircle_ ? redCircle_.data() : ownRedCircle_; }
    void setRedCircle(ViewObject* mark);
    // Identifies this object within the running process.
    int instanceID() const { return instanceID_; }

    void InitFilter(const FilterData& filterData);
    bool IsRedCircleActive() const;
    void ActivateRedDot(bool activate);
    // The label when the toggle is on, nothing when it is off.
    std::optional<QString> GetFilterName() const;
    QString GetName() const { return filterNameTMP_->text(); }
    const FilterData& GetFilterData() const { return filterData_; }
    bool toggleIsOn() const { return filterToggle_->isOn(); }

  signals:
    void redCircleChanged();

  private:
    FilterData filterData_;
    TextLabel* filterNameTMP_;
    Toggle* filterToggle_;
    ViewObject* redDot_;
    ViewObject* ownRedCircle_;
    QPointer<ViewObject> redCircle_;
    int instanceID_;
};

}  // namespace jardin
