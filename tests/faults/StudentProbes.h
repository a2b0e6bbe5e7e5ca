#pragma once

// Probes of the staff's course list and a child's information: the courses, the entries' red
// circles, the guardian, the save of the edit form, and the family's messages title.

#include <QSignalSpy>
#include <QTest>
#include <algorithm>
#include <optional>

#include "DemoAccounts.h"
#include "FaultProbe.h"
#include "MessageScene.h"
#include "StudentsScene.h"
#include "profiles/ParentFullInfo.h"

namespace jardin::test {

class StudentsProbe : public FaultProbe {
  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }

  protected:
    static bool entriesLoaded(const StudentsScene& scene) {
        return scene.alumni.loaded() && scene.alumni.studentsList().size() == 5 &&
               scene.dropdown.options().size() > 1;
    }
    static bool openChild(FaultBench& bench, StudentsScene& scene, const QString& course,
                          const QString& name) {
        if (!bench.waitFor([&] { return entriesLoaded(scene); }))
            return false;
        scene.choose(course);
        if (!bench.waitFor([&] { return scene.shownNames().contains(name); }))
            return false;
        scene.entry(name)->LoadData();
        return bench.waitFor([&] { return !scene.info.guardianNameText()->text().isEmpty(); });
    }
};

// The course list asks for the courses on its first frame.
class CoursesProbe : public StudentsProbe {
    ViewObject loading;
    std::optional<StudentsScene> scene;

  public:
    void act(FaultBench&) override {
        scene.emplace();
        scene->alumni.setProperty("loadingIcon", QVariant::fromValue(&loading));
    }
    bool settled(FaultBench&) override { return scene->alumni.loaded(); }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(scene->alumni.studentsList().isEmpty());
        QCOMPARE(scene->entries.count(), 0);
        QCOMPARE(scene->alumni.shownCount(), 0);
        QVERIFY(!loading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&scene->alumni}, {&scene->filters}}; }
    QString failureState(ServerFault) const override { return "no entries, indicator hidden"; }
};

// The message history built and the course list loaded; choosing a course starts the red-circle
// task of each of its children, whose guardian request fails.
class RedCircleProbe : public StudentsProbe {
    MessageScene messages;
    StudentsScene scene;

  public:
    RedCircleProbe() {
        scene.alumni.setProperty("historyList", QVariant::fromValue(&messages.defaultList));
    }
    void arrange(FaultBench& bench) override {
        QSignalSpy built(&messages.manager, &TechaerMessageManager::historyBuilt);
        messages.manager.SetPanelStatus(true);
        QVERIFY(bench.waitFor([&] { return built.count() > 0 && entriesLoaded(scene); }));
        // The first course's children had theirs when the entries were made.
        QVERIFY(!scene.entry("Mateo Gómez")->isCoroutineActive());
        QVERIFY(!scene.entry("Emilia Rojas")->isCoroutineActive());
    }
    void act(FaultBench&) override { scene.choose("Sala Verde"); }
    bool settled(FaultBench&) override {
        return scene.entry("Mateo Gómez")->isCoroutineActive() &&
               scene.entry("Emilia Rojas")->isCoroutineActive() &&
               scene.alumni.routines.count() == 0;
    }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.shownNames(), QStringList({"Mateo Gómez", "Emilia Rojas"}));
        // Each circle still mirrors the mark of the guardian's conversation.
        const QList<HistoryListElementPrefab*> families =
            messages.defaultList.GetInstatiatedHistoryElements();
        for (const QString name : {"Mateo Gómez", "Emilia Rojas"}) {
            const Student* entry = scene.entry(name);
            const auto family = std::find_if(families.cbegin(), families.cend(), [&](auto* e) {
                return e->Id() == entry->pStudent()->fatherId;
            });
            QVERIFY2(family != families.cend(), qPrintable(name));
            QCOMPARE(entry->redCircle()->active(), (*family)->isRedCircleActive());
        }
    }
    QList<RoutineOwner> owners() const override {
        return {{&scene.alumni}, {&scene.filters}, {&messages.manager}};
    }
    QString failureState(ServerFault) const override {
        return "entries shown, circles from the history list";
    }
};

// One child's information shown with its guardian; another family's child opened, whose
// guardian request fails.
class GuardianProbe : public StudentsProbe {
    StudentsScene scene;
    ViewObject loading;

  public:
    GuardianProbe() { scene.info.setProperty("loadingIcon", QVariant::fromValue(&loading)); }
    void arrange(FaultBench& bench) override {
        QVERIFY(openChild(bench, scene, "Sala Amarilla", "Sofía Gómez"));
        QCOMPARE(scene.info.guardianNameText()->text(), QString("Carolina Gómez"));
    }
    void act(FaultBench&) override { scene.entry("Valentina Pérez")->LoadData(); }
    bool settled(FaultBench&) override { return scene.info.routines.count() == 0; }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.info.studentNameText()->text(), QString("Valentina Pérez"));
        QCOMPARE(scene.info.student(), scene.entry("Valentina Pérez")->pStudent());
        // No other family's contact stays beside the child.
        QVERIFY(scene.info.guardianNameText()->text().isEmpty());
        QVERIFY(scene.info.phoneText()->text().isEmpty());
        QVERIFY(scene.info.emailText()->text().isEmpty());
        QVERIFY(scene.infoRoot.active());
        QVERIFY(!loading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&scene.info}}; }
    QString failureState(ServerFault) const override {
        return "child shown, no other family's guardian, indicator hidden";
    }
};

// A child's edit form with two fields changed; its save fails.
class ChildSaveProbe : public StudentsProbe {
    StudentsScene scene;
    SharedStudent child;
    QString allergies, pickUp;  // the backend's values
    static constexpr auto kAllergies = "Lactosa y gluten";
    static constexpr auto kPickUp = "Solo su madre";
    ServerFault fault = ServerFault::None;

    static bool confirmed(ServerFault fault) { return unreadAnswerSucceeds(fault); }

  public:
    void arrange(FaultBench& bench) override {
        QVERIFY(openChild(bench, scene, "Sala Amarilla", "Valentina Pérez"));
        scene.info.LoadEditData();
        child = scene.info.student();
        allergies = child->allergies;
        pickUp = child->retiro;
        scene.edit.alergiesInput()->setText(kAllergies);
        scene.edit.withdrawInput()->setText(kPickUp);
    }
    void act(FaultBench&) override { scene.edit.LoadNewInfo(); }
    bool settled(FaultBench&) override {
        return scene.save.interactable() && scene.info.routines.count() == 0;
    }
    void verify(FaultBench&, ServerFault f) override {
        fault = f;
        QCOMPARE(scene.edit.alergiesInput()->text(), QString(kAllergies));
        QCOMPARE(scene.edit.withdrawInput()->text(), QString(kPickUp));
        QVERIFY(scene.save.interactable());
        if (confirmed(fault)) {
            QVERIFY(scene.confirmation.active());
            QCOMPARE(child->allergies, QString(kAllergies));
            QCOMPARE(scene.info.alergiesText()->text(), QString(kAllergies));
            return;
        }
        QVERIFY(scene.alertAnimator.getBool("active"));
        QCOMPARE(scene.alertText.text(), failureTextFor(fault, EditInfoStudent::kSaveFailed));
        QVERIFY(!scene.confirmation.active());
        QCOMPARE(child->allergies, allergies);
        QCOMPARE(child->retiro, pickUp);
        QCOMPARE(scene.info.alergiesText()->text(), allergies);
        QCOMPARE(scene.info.withdrawText()->text(), pickUp);
    }
    // A confirmed save keeps its confirmation up for three seconds.
    QList<RoutineOwner> owners() const override {
        return {{&scene.edit, confirmed(fault) ? 1 : 0}, {&scene.info}};
    }
    QString failureState(ServerFault f) const override {
        return confirmed(f) ? "saved look (data not read)"
                            : "alert, edits kept in the form, panel with the backend's values";
    }
};

// The family's messages title shown once; switched on again, its request fails.
class MessagesTitleProbe : public FaultProbe {
    ViewObject area;
    TextLabel title;
    ParentFullInfo full;
    static constexpr auto kTitle = "Mensajes Sala Amarilla";

  public:
    MessagesTitleProbe() {
        full.setViewObject(&area);
        full.setProperty("texto", QVariant::fromValue(&title));
    }
    void arrange(FaultBench& bench) override {
        full.complete();
        QVERIFY(bench.waitFor([&] { return title.text() == kTitle; }));
    }
    void act(FaultBench&) override {
        area.setActive(false);
        area.setActive(true);
    }
    void verify(FaultBench&, ServerFault) override { QCOMPARE(title.text(), QString(kTitle)); }
    QList<RoutineOwner> owners() const override { return {{&full}}; }
    QString failureState(ServerFault) const override { return "title kept"; }
};

}  // namespace jardin::test
