#pragma once

// Probes of the staff scene's screens: receiver filters, histories with details and deletion,
// the unread dot, and the account form.

#include <QSignalSpy>
#include <QTest>
#include <optional>

#include "DemoAccounts.h"
#include "FaultProbe.h"
#include "FiltersScene.h"
#include "HistoryScene.h"
#include "UserForm.h"
#include "audience/ReceiverObject.h"
#include "management/NotificationsTeachersManager.h"

namespace jardin::test {

class StaffProbe : public FaultProbe {
  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
};

// The filters are asked for as the screen is created.
class FiltersProbe : public StaffProbe {
    // Creating the scene is what asks for the filters, so this stays empty until act; a plain
    // member would send the request while the probe itself was being constructed.
    std::optional<FiltersScene> scene;

  public:
    void act(FaultBench&) override { scene.emplace(); }
    bool settled(FaultBench&) override { return !scene->loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(scene->manager.GetFilterList().isEmpty());
        QVERIFY(!scene->loading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&scene->manager}}; }
    QString failureState(ServerFault) const override { return "no filters, indicator hidden"; }
};

// Receivers listed for a chosen filter, one receiver already picked; the next refresh fails.
class ReceiversProbe : public StaffProbe {
    FiltersScene scene;
    QList<ReceiverObject*> available;
    QList<bool> toggles;

    // States in list order, so a comparison also catches an added or removed toggle: {true, false}
    // differs from {true, false, false}.
    QList<bool> toggleStates() const {
        QList<bool> states;
        for (const FilterTogleObject* toggle : scene.manager.GetFilterList())
            states << toggle->toggleIsOn();
        return states;
    }

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(bench.waitFor([&] { return !scene.manager.GetFilterList().isEmpty(); }));
        scene.manager.GetFilterList().first()->filterToggle()->setIsOn(true);
        scene.manager.OnRefreshListClicked();
        QVERIFY(bench.waitFor(
            [&] { return !scene.loading.active() && scene.availableEntries.count() > 0; }));
        scene.selectedEntries.instantiate<ReceiverObject>()->InitReceiver(
            FilterData{"group", "Centro de padres", 0, {}});
        available = scene.availableEntries.itemsOf<ReceiverObject>();
        toggles = toggleStates();
    }
    void act(FaultBench&) override { scene.manager.OnRefreshListClicked(); }
    bool settled(FaultBench&) override { return !scene.loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.availableEntries.itemsOf<ReceiverObject>(), available);
        QCOMPARE(scene.selected.GetReceiverObjectsAssigned().size(), 1);
        QCOMPARE(toggleStates(), toggles);
        QVERIFY(!scene.loading.active());
    }
    QList<RoutineOwner> owners() const override {
        return {{&scene.manager}, {&scene.available}, {&scene.selected}};
    }
    QString failureState(ServerFault) const override {
        return "lists, picked receivers and filters kept";
    }
};

// A history screen built when first shown.
template <typename Scene>
class HistoryProbe : public StaffProbe {
  protected:
    std::optional<Scene> scene;
    QString details;

    bool build(FaultBench& bench) {
        scene.emplace();
        // The spy must exist before the panel is shown, since an earlier signal would not be
        // counted. Taking the signal from the type of the scene's own manager lets one template
        // serve different manager classes.
        QSignalSpy built(&scene->manager,
                         &std::remove_reference_t<decltype(scene->manager)>::historyBuilt);
        scene->manager.SetPanelStatus(true);
        return bench.waitFor([&] { return built.count() > 0; });
    }
    // Taps an entry and lets its details arrive.
    bool tap(FaultBench& bench, int index) {
        scene->entry(index)->OnElementClicked();
        // Any text ends the wait, so this suits the first tap only: with details already shown, a
        // second tap would return at once with the old text.
        return bench.waitFor([&] { return !scene->detailsText.text().isEmpty(); });
    }

  public:
    QList<RoutineOwner> owners() const override { return {{&scene->manager}, {&scene->deleter}}; }
};

// A history shown for the first time, its list request failing. The scene is not made through
// build, because act should only start the request and build also waits for historyBuilt.
template <typename Scene>
class HistoryListProbe : public HistoryProbe<Scene> {
  public:
    void act(FaultBench&) override {
        this->scene.emplace();
        this->scene->manager.SetPanelStatus(true);
    }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(this->scene->titles().isEmpty());
        QVERIFY(this->scene->detailsText.text().isEmpty());
    }
    QString failureState(ServerFault) const override { return "list empty"; }
};

// One entry's details shown; tapping another fails to fetch its details.
template <typename Scene>
class HistoryDetailsProbe : public HistoryProbe<Scene> {
  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(this->build(bench));
        QVERIFY(this->scene->titles().size() >= 2);
        QVERIFY(this->tap(bench, 0));
        this->details = this->scene->detailsText.text();
    }
    void act(FaultBench&) override { this->scene->entry(1)->OnElementClicked(); }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(this->scene->detailsText.text().isEmpty());
        QVERIFY(this->scene->receiversText.text().isEmpty());
        QVERIFY(this->scene->manager.detailsFailed());
        QVERIFY(!this->scene->deleter.canDelete());
        QVERIFY(this->scene->entry(1)->selected());
    }
    QString failureState(ServerFault) const override {
        return "failed details told, nothing of the earlier entry shown, nothing to delete";
    }
};

// An entry tapped, its deletion confirmed.
template <typename Scene>
class DeletionProbe : public HistoryProbe<Scene> {
    QStringList titles;
    bool deleted = false;

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(this->build(bench));
        QVERIFY(this->tap(bench, 0));
        titles = this->scene->titles();
    }
    void act(FaultBench&) override { this->scene->deleter.OnDeleteElementClicked(); }
    bool settled(FaultBench&) override { return this->scene->confirmButton.interactable(); }
    void verify(FaultBench&, ServerFault fault) override {
        deleted = unreadAnswerSucceeds(fault);
        QCOMPARE(this->scene->confirmPanel.active(), !deleted);
        QCOMPARE(this->scene->feedbackPanel.active(), deleted);
        QVERIFY(this->scene->confirmButton.interactable());
        QCOMPARE(this->scene->titles(), titles);
        QCOMPARE(this->scene->deleter.failureText(),
                 deleted ? QString()
                         : QStringLiteral(
                               "No se pudo eliminar. Revisa tu conexión e inténtalo de nuevo."));
    }
    // A done deletion waits its two seconds of feedback before the scene reloads.
    QList<RoutineOwner> owners() const override {
        return {{&this->scene->manager}, {&this->scene->deleter, deleted ? 1 : 0}};
    }
    QString failureState(ServerFault fault) const override {
        return unreadAnswerSucceeds(fault) ? "feedback, then the scene reloads (data not read)"
                                           : "confirmation open with the failure, confirm usable";
    }
};

using PostHistoryProbe = HistoryListProbe<PostScene>;
using PostDetailsProbe = HistoryDetailsProbe<PostScene>;
using DeletePostProbe = DeletionProbe<PostScene>;
using EventHistoryProbe = HistoryListProbe<EventScene>;
using EventDetailsProbe = HistoryDetailsProbe<EventScene>;
using DeleteEventProbe = DeletionProbe<EventScene>;

// The staff unread dot's check.
class StaffUnreadProbe : public StaffProbe {
    NotificationsTeachersManager manager;
    int announced = 0;

  public:
    StaffUnreadProbe() {
        // Either value of the flag counts. With the manager as context object, the connection ends
        // when the manager is destroyed, so the captured probe is not used afterwards.
        QObject::connect(StaffUnreadEvent::instance(), &StaffUnreadEvent::onNotificationRedCircle,
                         &manager, [this](bool) { ++announced; });
        manager.complete();
    }
    void act(FaultBench&) override { manager.GenerateMessageHistory(); }
    // The counter is not reset before act, so an announcement set off by complete() would fail
    // this too.
    void verify(FaultBench&, ServerFault) override { QCOMPARE(announced, 0); }
    QList<RoutineOwner> owners() const override { return {{&manager}}; }
    QString failureState(ServerFault) const override { return "dots keep what they show"; }
};

// An administrator's account form, filled in.
class CreateUserProbe : public FaultProbe {
    UserForm form;
    // Follows the argument order of form.fill and must match texts(), mandatory inputs first and
    // optional ones after, because verify compares by position.
    const QStringList typed{"Marta Díaz", "marta.diaz@correo.cl", "+56 9 1234 5678", "Sala Verde",
                            "Alergia al maní"};

    QStringList texts() const {
        QStringList out;
        for (const TextInput& input : form.mandatory)
            out << input.text();
        for (const TextInput& input : form.optional)
            out << input.text();
        return out;
    }

  public:
    QString account() const override { return kDirector; }
    qint32 userId() const override { return kDirectorId; }
    void arrange(FaultBench& bench) override {
        bench.platform->tick();
        form.fill(typed[0], typed[1], typed[2], typed[3], typed[4]);
        QVERIFY(form.submit.interactable());
    }
    void act(FaultBench&) override { form.form.PressEnter(); }
    bool settled(FaultBench&) override { return !form.loading.active(); }
    void verify(FaultBench&, ServerFault fault) override {
        QCOMPARE(texts(), typed);
        QVERIFY(form.error.active());
        // The exact text is fixed only for faults without an HTTP answer; with one, any non-empty
        // text passes.
        if (noHttpAnswer(fault))
            QCOMPARE(form.error.text(), QString::fromUtf8(AddUserManager::kNetworkErrorText));
        else
            QVERIFY(!form.error.text().isEmpty());
        // Neither panel may appear, as either would look like a created account.
        QVERIFY(!form.result.active() && !form.password.active());
        QVERIFY(form.submit.interactable());
    }
    QList<RoutineOwner> owners() const override { return {{&form.manager}, {&form.form}}; }
    QString failureState(ServerFault) const override { return "error text, inputs kept"; }
};

}  // namespace jardin::test
