#pragma once

#include <QPointer>
#include <QString>

#include "audience/FilterTogleObject.h"
#include "management/HistoryList.h"
#include "profiles/ProfileStudent.h"
#include "runtime/Routine.h"
#include "runtime/view/TextLabel.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// One child of the staff's course list: the child's name and a red circle while the staff's
// conversation with the child's guardian has unread messages. A tap opens the child's
// information. Filtering shows and hides the entry itself.
class Student : public jardin::ViewObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Entries are created by GetAlumni")
    Q_PROPERTY(jardin::TextLabel* text READ text CONSTANT)
    Q_PROPERTY(jardin::ViewObject* redCircle READ redCircle CONSTANT)
  public:
    explicit Student(QObject* parent = nullptr);

    TextLabel* text() const { return text_; }
    ViewObject* redCircle() const { return redCircle_; }
    const SharedStudent& pStudent() const { return pStudent_; }
    void setPStudent(SharedStudent student) { pStudent_ = std::move(student); }
    const QString& courseName() const { return courseName_; }
    void setCourseName(const QString& name) { courseName_ = name; }
    void setHistoryList(HistoryList* list) { historyList_ = list; }
    bool isCoroutineActive() const { return isCoroutineActive_; }

    // Shows the child's name.
    void InitStudent();
    // Shows the panel "info" with this child.
    Q_INVOKABLE void LoadData();
    // Mirrors the unread mark of the guardian's conversation in the message history, once in the
    // entry's life; the filter's marks follow the last entry to finish.
    Routine ActivateRedCircle(QPointer<FilterTogleObject> filter);

  private:
    TextLabel* text_;
    ViewObject* redCircle_;
    SharedStudent pStudent_;
    QString courseName_;
    QPointer<HistoryList> historyList_;
    bool isCoroutineActive_ = false;
};

}  // namespace jardin
