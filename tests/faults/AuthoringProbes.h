#pragma once

// Probes of the creation screens: staff and family posts with their uploads, events and new
// conversations. Each has its inputs typed, its receivers chosen and its files picked; none of
// that may be lost when the request fails.

#include <QTest>

#include "CreationFixture.h"
#include "FaultProbe.h"
#include "authoring/PostCreationScreen.h"

namespace jardin::test {

// A post typed with one picked file.
template <typename Form>
class PostProbe : public FaultProbe {
  protected:
    Form form;
    PickedFiles files;
    static constexpr auto kTitle = "Salida al parque";
    static constexpr auto kDescription = "Traigan gorro y agua.";

    // Reads the names back from the area's file objects, so comparing with a one-element list
    // catches a lost file as well as one listed twice.
    QStringList pickedNames() const {
        QStringList names;
        for (const AttachedFileObject* entry : form.area.instantiatedFileObjects())
            names << entry->fileDataCreated().fileInfo.fullName;
        return names;
    }
    // A failing QCOMPARE or QVERIFY returns from this helper only; the verify() that called it
    // still runs its own checks.
    void verifyKept() {
        QCOMPARE(form.title.text(), QString(kTitle));
        QCOMPARE(form.description.text(), QString(kDescription));
        QCOMPARE(pickedNames(), QStringList{"patio.png"});
        QCOMPARE(form.selected.GetReceiverObjectsAssigned().size(), receivers());
        QVERIFY(!form.created.active());
        QVERIFY(form.create.interactable());
        QCOMPARE(form.create.label(), PostCreationScreen::kCreateLabel);
    }
    // Must equal the number of receivers the form has chosen: 0 for a form that chooses none, 1
    // for ChosenStaffForm.
    virtual int receivers() const { return 0; }

  public:
    void arrange(FaultBench& bench) override {
        form.title.setText(kTitle);
        form.description.setText(kDescription);
        QVERIFY(PickedFiles::pick(*bench.platform, form.area, files.write("patio.png", tinyPng())));
    }
    void act(FaultBench&) override { form.screen.CreatePost(); }
    bool settled(FaultBench&) override { return form.create.interactable(); }
    // No entry gives a keeps value, so it is 0: a routine still running in the screen, the file
    // area or the receiver selection counts as left over.
    QList<RoutineOwner> owners() const override {
        return {{&form.screen}, {&form.area}, {&form.selected}};
    }
};

// The create request fails: no upload, everything stays, the user is told.
template <typename Form>
class CreatePostProbe : public PostProbe<Form> {
  public:
    void verify(FaultBench& bench, ServerFault fault) override {
        this->verifyKept();
        QCOMPARE(this->form.alertText.text(),
                 failureTextFor(fault, PostCreationScreen::kCreateFailed));
        QCOMPARE(bench.received("addMultimediaToPost"), 0);
        QCOMPARE(this->form.screen.pendingPostID(), 0);
    }
    QString failureState(ServerFault) const override {
        return "alert, inputs, receivers and file kept";
    }
};

// The post is created, its upload fails: the file stays for the retry into the same post.
template <typename Form>
class UploadProbe : public PostProbe<Form> {
  public:
    void retry(FaultBench&) override { this->form.screen.RetryFailedUploads(); }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(this->pickedNames(), QStringList{"patio.png"});
        QVERIFY(this->form.screen.pendingPostID() != 0);
        QCOMPARE(this->form.screen.failedFiles(), QStringList{"patio.png"});
        QCOMPARE(this->form.alertText.text(), PostCreationScreen::UploadFailedText({"patio.png"}));
        QVERIFY(!this->form.created.active());
        QVERIFY(this->form.create.interactable());
    }
    QString failureState(ServerFault) const override { return "alert, file kept for the retry"; }
};

// PostProbe creates its Form by default construction and its arrange() chooses no receiver, so the
// choice has to be made in this constructor.
struct ChosenStaffForm : StaffForm {
    ChosenStaffForm() { choose("group", "Centro de padres", 0); }
};

// Signs in as the teacher instead of the family account FaultProbe defaults to.
class StaffCreateProbe : public CreatePostProbe<ChosenStaffForm> {
  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
    int receivers() const override { return 1; }
};

class StaffUploadProbe : public UploadProbe<ChosenStaffForm> {
  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
    int receivers() const override { return 1; }
};

using FamilyCreateProbe = CreatePostProbe<FamilyForm>;
using FamilyUploadProbe = UploadProbe<FamilyForm>;

class EventProbe : public FaultProbe {
    EventForm form;
    static constexpr auto kTitle = "Reunión";
    static constexpr auto kDescription = "Reunión de apoderados en la sala";
    static constexpr auto kDate = "20/3/2024";
    bool created = false;

  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
    void arrange(FaultBench&) override {
        form.choose("group", "Centro de padres", 0);
        form.title.setText(kTitle);
        form.description.setText(kDescription);
        form.date.setText(kDate);
    }
    void act(FaultBench&) override { form.screen.CreateEvent(); }
    bool settled(FaultBench&) override { return form.create.interactable(); }
    void verify(FaultBench&, ServerFault fault) override {
        created = unreadAnswerSucceeds(fault);
        QCOMPARE(form.selected.GetReceiverObjectsAssigned().size(), 1);
        QCOMPARE(form.background.picture(), QString("normal"));  // the hint's normal look
        QCOMPARE(form.created.active(), created);
        if (created) {
            QVERIFY(form.title.text().isEmpty() && form.description.text().isEmpty());
            return;
        }
        QCOMPARE(form.title.text(), QString(kTitle));
        QCOMPARE(form.description.text(), QString(kDescription));
        QCOMPARE(form.date.text(), QString(kDate));
        QCOMPARE(form.alertText.text(), failureTextFor(fault, CreateEventManager::kCreateFailed));
    }
    // A created event shows its confirmation for 3 seconds.
    QList<RoutineOwner> owners() const override { return {{&form.screen, created ? 1 : 0}}; }
    QString failureState(ServerFault fault) const override {
        return unreadAnswerSucceeds(fault) ? "created, confirmation (data not read)"
                                           : "alert, inputs and receivers kept";
    }
};

class ConversationCreationProbe : public FaultProbe {
    ConversationForm form;
    PickedFiles files;
    static constexpr auto kTitle = "Cambio de horario";
    static constexpr auto kMessage = "El viernes salimos a las 12.";
    bool created = false;

  public:
    QString account() const override { return kTeacher; }
    qint32 userId() const override { return kTeacherId; }
    void arrange(FaultBench& bench) override {
        form.choose("group", "Centro de padres", 0);
        form.title.setText(kTitle);
        form.message.setText(kMessage);
        ScriptedFilePicker::install()->queue(files.write("horario.png", tinyPng()));
        form.area.SelectMediaFromGallery();
        QVERIFY(bench.waitFor([&] { return form.area.hasLoadedFile(); }));
    }
    void act(FaultBench&) override { form.screen.CreateConversation(); }
    bool settled(FaultBench&) override { return form.create.interactable(); }
    void verify(FaultBench&, ServerFault fault) override {
        created = unreadAnswerSucceeds(fault);
        QCOMPARE(form.selected.GetReceiverObjectsAssigned().size(), 1);
        QCOMPARE(form.created.active(), created);
        if (created) {
            QVERIFY(form.message.text().isEmpty());
            QVERIFY(!form.area.hasLoadedFile());
            return;
        }
        QCOMPARE(form.title.text(), QString(kTitle));
        QCOMPARE(form.message.text(), QString(kMessage));
        QVERIFY(form.area.hasLoadedFile());
        QCOMPARE(form.alertText.text(),
                 failureTextFor(fault, CreateConversationManager::kCreateFailed));
    }
    // A created conversation shows its confirmation for 3 seconds.
    QList<RoutineOwner> owners() const override { return {{&form.screen, created ? 1 : 0}}; }
    QString failureState(ServerFault fault) const override {
        return unreadAnswerSucceeds(fault) ? "created, confirmation (data not read)"
                                           : "alert, title, message, receivers and file kept";
    }
};

}  // namespace jardin::test
