#include "GetAlumni.h"

#include "profiles/ProfilesLog.h"
#include "runtime/Awaitables.h"
#include "services/Call.h"

namespace jardin {

namespace {

// The time a frame may spend creating entries or sending red-circle requests: the rest of a 16 ms
// frame is left to the layout, the new rows and the drawing.
constexpr qint64 kFrameBudgetNs = 4'000'000;

// Whether the frame timed by `clock` has spent its share.
bool spent(const QElapsedTimer& clock) {
    return clock.isValid() && clock.nsecsElapsed() >= kFrameBudgetNs;
}

// Waits until the filters manager has its filters; never when there is none.
Suspend<Nothing> filtersArrived(QPointer<TeacherFiltersManager> filters) {
    return Suspend<Nothing>([filters](Suspend<Nothing>::Done done) -> std::function<void()> {
        if (!filters)
            return {};
        if (!filters->GetFilterList().isEmpty()) {
            done({});
            return {};
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(filters, &TeacherFiltersManager::filtersLoaded,
                                       [connection, done, filters] {
                                           if (filters->GetFilterList().isEmpty())
                                               return;
                                           QObject::disconnect(*connection);
                                           done({});
                                       });
        return [connection] { QObject::disconnect(*connection); };
    });
}

}  // namespace

GetAlumni::~GetAlumni() {
    // The routines' frames refer to this object's members.
    routines.stopAll();
}

void GetAlumni::start() {
    routines.start(LoadCourses());
}

QList<Student*> GetAlumni::studentsList() const {
    QList<Student*> out;
    for (const auto& student : studentsList_)
        if (student)
            out.append(student);
    return out;
}

Routine GetAlumni::LoadCourses() {
    showLoading(true);
    const auto result = co_await call<CoursesData>(
        WebServicesUtility::GetGetWebRequest(GameServices::getAllCourses));
    if (const CoursesData* data = result.data()) {
        // The answer is kept while the entries are created over several frames.
        const CoursesData courses = *data;
        createdThisFrame_ = 0;
        frameClock_.start();
        for (const StudentClass& course : courses.courses)
            co_await CreateCourseEntries(course);
    }
    showLoading(false);
    loaded_ = true;
    emit loadedChanged();
    co_await nextFrame();
}

Task<void> GetAlumni::CreateCourseEntries(const StudentClass& course) {
    if (!contentTransform_) {
        qCWarning(lcProfiles) << "the course list has no container for its entries";
        co_return;
    }
    for (const ProfileStudent& child : course.students) {
        if ((entriesPerFrame_ > 0 && createdThisFrame_ >= entriesPerFrame_) || spent(frameClock_)) {
            co_await nextFrame();
            createdThisFrame_ = 0;
            frameClock_.start();
            if (!contentTransform_)
                co_return;
        }
        auto* entry = contentTransform_->instantiate<Student>();
        entry->setPStudent(std::make_shared<ProfileStudent>(child));
        entry->setHistoryList(historyList_);
        entry->InitStudent();
        entry->setCourseName(child.courseName);
        entry->setActive(false);
        studentsList_.append(entry);
        ++createdThisFrame_;
    }
    ResetCourseDropdown();
}

void GetAlumni::ResetCourseDropdown() {
    if (Dropdown* dropdown = filtersManager_ ? filtersManager_->dropdown() : nullptr)
        dropdown->setValueAndNotify(0);
}

void GetAlumni::RestartStudents() {
    for (Student* student : studentsList())
        student->setActive(false);
    setShownCount(0);
}

Routine GetAlumni::GetStudents() {
    // Started by the filters manager and run by it: this list may go first.
    const QPointer<GetAlumni> self(this);
    RestartStudents();
    if (!filtersManager_)
        co_return;
    const int position = filtersManager_->currentFilterId();
    co_await filtersArrived(filtersManager_);
    if (!self || !filtersManager_)
        co_return;
    const QList<FilterTogleObject*> filters = filtersManager_->GetFilterList();
    if (position < 0 || position >= filters.size())
        co_return;
    const QPointer<FilterTogleObject> filter = filters[position];
    const QString value = filter->GetFilterData().value;
    QList<QPointer<Student>> shown;
    for (Student* student : studentsList()) {
        if (!Matches(student->courseName(), value))
            continue;
        student->setActive(true);
        shown.append(student);
    }
    setShownCount(static_cast<int>(shown.size()));
    // The shown entries' red-circle tasks, in list order, as many per frame as the budget allows,
    // from the frame after the one that makes the first rows; a newer filtering task takes over
    // (entries hidden before their turn start theirs when they are shown again).
    const quint64 run = ++filterRuns_;
    co_await nextFrame();
    if (!self || run != filterRuns_)
        co_return;
    QElapsedTimer frameClock;
    frameClock.start();
    for (qsizetype i = 0; i < shown.size(); ++i) {
        if (shown[i])
            routines.start(shown[i]->ActivateRedCircle(filter));
        if (spent(frameClock) && i + 1 < shown.size()) {
            co_await nextFrame();
            if (!self || run != filterRuns_)
                co_return;
            frameClock.start();
        }
    }
}

QString GetAlumni::CoursePart(const QString& filterValue) {
    const qsizetype underscore = filterValue.indexOf(QLatin1Char('_'));
    return underscore < 0 ? filterValue : filterValue.left(underscore);
}

bool GetAlumni::Matches(const QString& courseName, const QString& filterValue) {
    return courseName.contains(CoursePart(filterValue), Qt::CaseSensitive) ||
           filterValue.contains(QLatin1String("Global"), Qt::CaseSensitive);
}

void GetAlumni::setShownCount(int count) {
    if (shownCount_ == count)
        return;
    shownCount_ = count;
    emit shownCountChanged();
}

void GetAlumni::showLoading(bool shown) {
    if (loadingIcon_)
        loadingIcon_->setActive(shown);
}

}  // namespace jardin
