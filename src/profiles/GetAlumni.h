#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QPointer>

#include "audience/FilteredStudentList.h"
#include "audience/TeacherFiltersManager.h"
#include "management/HistoryList.h"
#include "profiles/CoursesData.h"
#include "profiles/Student.h"
#include "runtime/Component.h"
#include "runtime/view/Container.h"
#include "runtime/view/ViewObject.h"

namespace jardin {

// The staff's course list: every course with its children is loaded once, on the first frame,
// and one entry per child is created, as many per frame as fit in a few milliseconds; the course
// chosen in the filters' drop-down decides which entries are shown. The red-circle tasks of the
// shown entries are started the same way, since sending a request costs the frame a little.
class GetAlumni : public jardin::Component, public FilteredStudentList {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(
        jardin::TeacherFiltersManager* filtersManager MEMBER filtersManager_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::HistoryList* historyList MEMBER historyList_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::Container* contentTransform MEMBER contentTransform_ NOTIFY bindingsChanged)
    Q_PROPERTY(jardin::ViewObject* loadingIcon MEMBER loadingIcon_ NOTIFY bindingsChanged)
    // At most this many entries are created per frame (0: only the frame's time budget limits).
    Q_PROPERTY(int entriesPerFrame MEMBER entriesPerFrame_ NOTIFY bindingsChanged)
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY shownCountChanged)
  public:
    explicit GetAlumni(QObject* parent = nullptr) : Component(parent) {}
    ~GetAlumni() override;

    QList<Student*> studentsList() const;
    bool loaded() const { return loaded_; }
    int shownCount() const { return shownCount_; }

    Routine GetStudents() override;
    void RestartStudents();

    // The part of a filter value a child's course name must contain: what comes before the first
    // "_", all of it without one.
    static QString CoursePart(const QString& filterValue);
    // Whether a child of `courseName` is shown for the filter value.
    static bool Matches(const QString& courseName, const QString& filterValue);

  signals:
    void bindingsChanged();
    void loadedChanged();
    void shownCountChanged();

  protected:
    void start() override;

  private:
    Routine LoadCourses();
    Task<void> CreateCourseEntries(const StudentClass& course);
    void ResetCourseDropdown();
    void setShownCount(int count);
    void showLoading(bool shown);

    QPointer<TeacherFiltersManager> filtersManager_;
    QPointer<HistoryList> historyList_;
    QPointer<Container> contentTransform_;
    QPointer<ViewObject> loadingIcon_;
    int entriesPerFrame_ = 0;
    int createdThisFrame_ = 0;
    // Times the creation of entries in the current frame.
    QElapsedTimer frameClock_;
    // Counts the filtering tasks, so an older one stops starting red-circle tasks.
    quint64 filterRuns_ = 0;
    bool loaded_ = false;
    int shownCount_ = 0;
    QList<QPointer<Student>> studentsList_;
};

}  // namespace jardin
