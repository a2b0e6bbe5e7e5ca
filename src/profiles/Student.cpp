#include "Student.h"

#include "management/HistoryListElementPrefab.h"
#include "profiles/InfoStudent.h"
#include "profiles/ProfileData.h"
#include "profiles/ProfileManager.h"
#include "profiles/ProfilesLog.h"
#include "runtime/Awaitables.h"
#include "runtime/Scene.h"
#include "services/Call.h"
#include "session/PanelNavigationManager.h"

namespace jardin {

namespace {

// Waits until the list's screen has handed it its entries; never when there is no list.
Suspend<Nothing> handedOver(QPointer<HistoryList> list) {
    return Suspend<Nothing>([list](Suspend<Nothing>::Done done) -> std::function<void()> {
        if (!list)
            return {};
        if (list->isHandedOver()) {
            done({});
            return {};
        }
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection =
            QObject::connect(list, &HistoryList::historyElementsChanged, [connection, done] {
                QObject::disconnect(*connection);
                done({});
            });
        return [connection] { QObject::disconnect(*connection); };
    });
}

}  // namespace

Student::Student(QObject* parent)
    : ViewObject(parent), text_(new TextLabel(this)), redCircle_(new ViewObject(this)) {
    redCircle_->setActive(false);
}

void Student::InitStudent() {
    if (pStudent_)
        text_->setText(ProfileManager::FullName(pStudent_->name, pStudent_->surname));
}

void Student::LoadData() {
    if (auto* navigation = Scene::find<PanelNavigationManager>())
        navigation->ShowPanel(QStringLiteral("info"));
    if (auto* info = Scene::find<InfoStudent>())
        info->LoadStudentInfo(pStudent_);
    else
        qCWarning(lcProfiles) << "no child information panel in the scene";
}

Routine Student::ActivateRedCircle(QPointer<FilterTogleObject> filter) {
    if (isCoroutineActive_ || !pStudent_)
        co_return;
    isCoroutineActive_ = true;
    // The routine runs on the list's component; the entry may go first.
    const QPointer<Student> self(this);
    const qint32 fatherId = pStudent_->fatherId;
    const UrlParams map{{QStringLiteral("PARENTID"), QString::number(fatherId)}};
    co_await call<ProfileData>(WebServicesUtility::GetGetWebRequest(GameServices::parent, map));
    if (!self)
        co_return;
    co_await handedOver(historyList_);
    if (!self || !historyList_)
        co_return;
    const QList<HistoryListElementPrefab*> elements = historyList_->GetInstatiatedHistoryElements();
    const auto element = std::find_if(elements.cbegin(), elements.cend(),
                                      [&](const auto* entry) { return entry->Id() == fatherId; });
    if (element == elements.cend())
        co_return;
    const bool unread = (*element)->isRedCircleActive();
    redCircle_->setActive(unread);
    if (filter) {
        filter->setRedCircle(redCircle_);
        filter->ActivateRedDot(unread);
    }
}

}  // namespace jardin
