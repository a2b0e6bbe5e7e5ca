#pragma once

// Probes of the family scene's screens: wall, gallery, calendar, conversations, notifications,
// profile and content library.

#include <QTest>

#include "CalendarScene.h"
#include "CreationFixture.h"
#include "FaultProbe.h"
#include "GalleryScene.h"
#include "LibraryScene.h"
#include "MessagingFixture.h"
#include "ProfileScene.h"
#include "ScriptedFilePicker.h"
#include "WallScene.h"
#include "notifications/NotificationsManager.h"
#include "runtime/Platform.h"

namespace jardin::test {

// The wall shows its first page; scrolling to the end asks for the next one, which fails.
class WallPageProbe : public FaultProbe {
    WallScene wall;
    // Number of cards after the first page, taken in arrange() and compared in verify().
    int shown = 0;

  public:
    void arrange(FaultBench& bench) override {
        wall.manager.SetPanelStatus(true);
        QVERIFY(bench.waitFor([&] { return !wall.manager.gettingPostData(); }));
        // The cards are counted two ticks after the fetch ends, so what the wall still does in
        // those frames is part of the baseline.
        bench.platform->tick(2);
        shown = wall.cards().size();
        // Insists on a full first page, because a shorter one could mean that there is no next
        // page to ask for.
        QCOMPARE(shown, wall.manager.postToLoadPerPage);
    }
    void act(FaultBench&) override { wall.scrollToEnd(10); }
    bool settled(FaultBench&) override { return !wall.loadingIcon.active(); }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(wall.cards().size(), shown);
        QVERIFY(!wall.loadingIcon.active());
        QVERIFY(!wall.firstPost.active());  // no end-of-wall card: the wall did not end
    }
    QList<RoutineOwner> owners() const override { return {{&wall.manager}}; }
    QString failureState(ServerFault) const override { return "cards kept, indicator hidden"; }
};

// Showing the panel is what issues the request, so there is no arrange() and no earlier content:
// the grid has to be empty, not merely unchanged.
class GalleryProbe : public FaultProbe {
    GalleryScene gallery;

  public:
    void act(FaultBench&) override { gallery.manager.SetPanelStatus(true); }
    bool settled(FaultBench&) override { return !gallery.loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(gallery.grid.count(), 0);
        QVERIFY(!gallery.loading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&gallery.manager}}; }
    QString failureState(ServerFault) const override { return "grid empty, indicator hidden"; }
};

// Separates what needs the server from what does not: the days must be built even though the
// events never came, while markers and event rows must be missing.
class CalendarProbe : public FaultProbe {
    CalendarScene calendar;

  public:
    void act(FaultBench&) override { calendar.manager.SetPanelStatus(true); }
    bool settled(FaultBench&) override { return !calendar.loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(!calendar.manager.daysInstantiated().isEmpty());  // the month grid is there
        QVERIFY(calendar.markedDays().isEmpty());
        QVERIFY(calendar.manager.calendarEventObjects().isEmpty());
        QVERIFY(!calendar.loading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&calendar.manager}}; }
    QString failureState(ServerFault) const override {
        return "grid without markers, no rows, indicator hidden";
    }
};

class ConversationListProbe : public FaultProbe {
    MessagingScene scene;

  public:
    void act(FaultBench&) override { scene.list.SetPanelStatus(true); }
    // The scene also holds a thread, so the list's own indicator is the one to watch.
    bool settled(FaultBench&) override { return !scene.listLoading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.entries.count(), 0);
        QVERIFY(!scene.listLoading.active());
    }
    QList<RoutineOwner> owners() const override { return {{&scene.list}}; }
    QString failureState(ServerFault) const override { return "list empty, indicator hidden"; }
};

// An open thread; its 3-second refresh fails.
class ThreadRefreshProbe : public FaultProbe {
    MessagingScene scene;
    // Compared by pointer in verify(): the same message objects must remain in the same order. A
    // thread that rebuilt equal messages after the failure would not pass.
    QList<MessagePrefab*> shown;

  public:
    void arrange(FaultBench& bench) override {
        scene.thread.ShowConversationMessages(1);
        // Waits for the complete thread, six messages, so that none arrives after the baseline is
        // taken.
        QVERIFY(bench.waitFor([&] { return scene.thread.instantiatedMessages().size() == 6; }));
        shown = scene.thread.instantiatedMessages();
    }
    void act(FaultBench& bench) override {
        // The refresh waits on the manual clock, which moves only when told to. Time is advanced
        // first, and the tick then lets the waiting routine see that its 3000 ms are over.
        bench.clock().advance(3000);
        bench.platform->tick();
    }
    void verify(FaultBench&, ServerFault) override {
        QCOMPARE(scene.thread.instantiatedMessages(), shown);
        QVERIFY(scene.thread.isOpen());
        QVERIFY(scene.threadRoot.active());
    }
    // The refresh chain goes on: its next fetch follows 3 seconds after the failed one started.
    QList<RoutineOwner> owners() const override { return {{&scene.thread, 1}}; }
    QString failureState(ServerFault) const override { return "messages kept, refresh goes on"; }
};

// Typed text and a picked file go to an open thread.
class SendMessageProbe : public FaultProbe {
    Composer composer;
    PickedFiles files;
    static constexpr auto kTyped = "Mañana llega más temprano";

  public:
    void arrange(FaultBench& bench) override {
        composer.scene.thread.ShowConversationMessages(2);
        QVERIFY(
            bench.waitFor([&] { return !composer.scene.thread.instantiatedMessages().isEmpty(); }));
        ScriptedFilePicker::install()->queue(files.write("foto.png", tinyPng()));
        composer.area.SelectMediaFromGallery();
        QVERIFY(bench.waitFor([&] { return composer.area.hasLoadedFile(); }));
        composer.input.setText(kTyped);
    }
    void act(FaultBench&) override { composer.send.OnSendMessageClicked(); }
    bool settled(FaultBench&) override { return composer.send.sending() == 0; }
    void verify(FaultBench&, ServerFault fault) override {
        QCOMPARE(composer.input.text(), QString(kTyped));
        QVERIFY(composer.area.hasLoadedFile());
        QCOMPARE(composer.alertText.text(), failureTextFor(fault, SendMessageButton::kSendFailed));
    }
    QList<RoutineOwner> owners() const override {
        return {{&composer.send}, {&composer.scene.thread, 1}};
    }
    QString failureState(ServerFault) const override { return "alert, text and file kept"; }
};

// An own message of an open thread, confirmed for deletion.
class DeleteMessageProbe : public FaultProbe {
    Composer composer;  // the thread with the scene's alert panel
    MessagingScene& scene = composer.scene;
    // Turns null if the message object is destroyed, which lets settled() and verify() notice a
    // removed message instead of using a dangling pointer.
    QPointer<LocalMessagePrefab> own;

  public:
    void arrange(FaultBench& bench) override {
        scene.thread.ShowConversationMessages(1);
        QVERIFY(bench.waitFor([&] { return scene.thread.instantiatedMessages().size() == 6; }));
        own = scene.own().first();
    }
    void act(FaultBench&) override {
        own->ActivatePanel();
        scene.deletePanel.Delete();
    }
    bool settled(FaultBench&) override { return own && !own->deleting(); }
    void verify(FaultBench&, ServerFault fault) override {
        QVERIFY(own);
        QVERIFY(!scene.deleteRoot.active());
        const bool deleted = unreadAnswerSucceeds(fault);
        QCOMPARE(own->deletedLook(), deleted);
        QCOMPARE(own->deleteButton()->active(), !deleted);
        QCOMPARE(composer.alertText.text(),
                 deleted ? QString()
                         : QStringLiteral("No se pudo eliminar el mensaje. Inténtalo de nuevo."));
    }
    QList<RoutineOwner> owners() const override { return {{own.data()}, {&scene.thread, 1}}; }
    QString failureState(ServerFault fault) const override {
        return unreadAnswerSucceeds(fault) ? "deleted look (data not read)"
                                           : "alert, message and delete button kept";
    }
};

class NotificationsProbe : public FaultProbe {
    NotificationsManager manager;
    // Names of the events raised, in order; a failed check must leave it empty.
    QStringList raised;

  public:
    NotificationsProbe() {
        // The listeners are connected before complete() and before the check starts, so an event
        // raised by either is recorded.
        manager.OnEventReceived.add([this](bool) { raised << "event"; });
        manager.OnPostReceived.add([this](bool) { raised << "post"; });
        manager.OnMessageReceived.add([this](bool) { raised << "message"; });
        manager.OnBellReceived.add([this](qint32, qint32, qint32) { raised << "bell"; });
        manager.complete();
    }
    void act(FaultBench&) override { manager.StartNotificationsCheck("false"); }
    bool settled(FaultBench&) override {
        // Each row runs on a fresh platform, so the key cannot be left from an earlier row.
        return Platform::instance().settings().contains(NotificationsManager::kCheckTimeKey);
    }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(raised.isEmpty());
        QVERIFY(manager.isChecking());
        QVERIFY(Platform::instance().settings().contains(NotificationsManager::kCheckTimeKey));
    }
    // Polling goes on after the usual pause.
    QList<RoutineOwner> owners() const override { return {{&manager, 1}}; }
    QString failureState(ServerFault) const override {
        return "no event, check time saved, polling goes on";
    }
};

// The profile shown once; shown again, its request fails.
class ProfileProbe : public FaultProbe {
    ProfileScene profile;
    QString name, phone, email;

    // Looks at the indicator only; whether the contact block is shown is a separate question that
    // arrange() and verify() ask themselves.
    bool loaded() const { return !profile.loading.active(); }

  public:
    void arrange(FaultBench& bench) override {
        profile.manager.SetPanelStatus(true);
        QVERIFY(bench.waitFor([&] {
            // The predicate moves the clock itself, 100 ms each time it is evaluated. The screen's
            // waits run on the manual clock and would otherwise never end.
            bench.clock().advance(100);
            return loaded() && profile.contact.active();
        }));
        name = profile.name.text();
        phone = profile.phone.text();
        email = profile.email.text();
        // Guards the baseline: with an empty name, verify() would compare empty with empty and
        // prove nothing.
        QVERIFY(!name.isEmpty());
    }
    void act(FaultBench&) override { profile.manager.SetPanelStatus(true); }
    // Not a pure query: each call advances time, so repeated polling is what carries the screen
    // through its waits.
    bool settled(FaultBench& bench) override {
        bench.clock().advance(100);  // the two short waits before the contact block
        return loaded();
    }
    void verify(FaultBench&, ServerFault fault) override {
        QCOMPARE(profile.name.text(), name);
        QCOMPARE(profile.phone.text(), phone);
        QCOMPARE(profile.email.text(), email);
        // Only an answer that decodes, even without operations, goes on to the contact block.
        QCOMPARE(profile.contact.active(), fault == ServerFault::EmptyOperations);
    }
    QList<RoutineOwner> owners() const override { return {{&profile.manager}}; }
    QString failureState(ServerFault fault) const override {
        return fault == ServerFault::EmptyOperations ? "texts kept, contact block shown"
                                                     : "texts kept, contact block hidden";
    }
};

// The content library, shown; each probe names the request of its step.
class LibraryProbe : public FaultProbe {
  protected:
    LibraryScene library;
    // Takes the first favourites as the sign that the library has loaded, so the account needs at
    // least one. Gives false when the wait times out.
    bool showAndLoad(FaultBench& bench) {
        library.panelRoot.setActive(true);
        return bench.waitFor([&] { return !library.manager.favorites().isEmpty(); });
    }
    // Opens a listing and waits for exactly the given number of cards with the indicator hidden. A
    // wrong count does not fail at once but runs into the timeout: listed(bench, 1, 5) with four
    // cards ends in false.
    bool listed(FaultBench& bench, int subcategory, int cards) {
        library.menu.SelectMode(subcategory);
        return bench.waitFor([&] {
            return library.manager.loadedPosts().size() == cards && !library.loading.active();
        });
    }

  public:
    QList<RoutineOwner> owners() const override { return {{&library.manager}, {&library.menu}}; }
};

// Has no arrange(), since loading the library first would use up the request that is meant to
// fail. For the same reason the favourites must still be empty.
class CategoryProbe : public LibraryProbe {
  public:
    void act(FaultBench&) override { library.panelRoot.setActive(true); }
    bool settled(FaultBench&) override { return !library.loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(library.manager.subCategoriesCatalogs().isEmpty());
        QVERIFY(library.manager.favorites().isEmpty());
        QVERIFY(!library.loading.active());
    }
    QString failureState(ServerFault) const override { return "no catalogs, indicator hidden"; }
};

class SubcategoryProbe : public LibraryProbe {
  public:
    void arrange(FaultBench& bench) override { QVERIFY(showAndLoad(bench)); }
    void act(FaultBench&) override {
        // The current subcategory is set before loading, and both calls take the same id.
        library.manager.SetCurrentSubCategory(3);
        library.manager.LoadSubCategory(3);
    }
    void verify(FaultBench&, ServerFault) override {
        QVERIFY(library.manager.subSubCategoriesCatalogs().isEmpty());
        QVERIFY(library.manager.loadedPosts().isEmpty());
        QVERIFY(!library.loading.active());
    }
    QString failureState(ServerFault) const override { return "nothing listed"; }
};

// A listing whose documents request fails.
class DocumentsProbe : public LibraryProbe {
  public:
    void arrange(FaultBench& bench) override { QVERIFY(showAndLoad(bench)); }
    void act(FaultBench&) override { library.menu.SelectMode(1); }
    bool settled(FaultBench&) override { return !library.loading.active(); }
    void verify(FaultBench&, ServerFault) override {
        // The listing had catalogs, so its empty notice stays hidden; the alert tells why the
        // cards are missing.
        QVERIFY(library.manager.loadedPosts().isEmpty());
        QVERIFY(!library.warning.active());
        QVERIFY(!library.loading.active());
        QVERIFY(!library.manager.favorites().isEmpty());  // the favourites read before stays
        QCOMPARE(library.alertText.text(),
                 QStringLiteral("No se pudieron cargar los contenidos. Revisa tu conexión e "
                                "inténtalo de nuevo."));
    }
    QString failureState(ServerFault) const override { return "no cards, indicator hidden, alert"; }
};

// A card's heart pressed; the backend does not take the change.
class FavouriteProbe : public LibraryProbe {
  protected:
    // Turns null if the listing drops the card, which verify() checks before reading the heart.
    QPointer<ContentPost> card;
    QStringList before;
    bool wasFavourite = false;

    // Only prepares the press; the click itself is left to act(). The library is loaded, the
    // listing opened and the card found in that order, and heart and favourites are recorded last,
    // while still untouched.
    void pressOn(FaultBench& bench, int subcategory, int cards, const QString& id) {
        QVERIFY(showAndLoad(bench));
        QVERIFY(listed(bench, subcategory, cards));
        card = library.card(id);
        QVERIFY(card);
        before = library.manager.favorites();
        wasFavourite = card->isFavorite();
    }

  public:
    void act(FaultBench&) override { card->favoriteButton()->click(); }
    void verify(FaultBench&, ServerFault fault) override {
        QVERIFY(card);
        if (unreadAnswerSucceeds(fault)) {
            QCOMPARE(card->isFavorite(), !wasFavourite);
            QVERIFY(library.alertText.text().isEmpty());
        } else {
            QCOMPARE(card->isFavorite(), wasFavourite);
            QCOMPARE(library.manager.favorites(), before);
            QCOMPARE(library.alertText.text(), failedText());
        }
    }
    virtual QString failedText() const = 0;
    QString failureState(ServerFault fault) const override {
        return unreadAnswerSucceeds(fault) ? "change kept (data not read)"
                                           : "heart flipped back, alert";
    }
};

class AddFavouriteProbe : public FavouriteProbe {
  public:
    void arrange(FaultBench& bench) override { pressOn(bench, 1, 5, "doc-102"); }
    QString failedText() const override {
        return "No se pudo guardar en favoritos. Revisa tu conexión e inténtalo de nuevo.";
    }
};

class RemoveFavouriteProbe : public FavouriteProbe {
  public:
    // A favourite shown among the stories, so the card stays while the request runs.
    void arrange(FaultBench& bench) override { pressOn(bench, 2, 4, "doc-201"); }
    QString failedText() const override {
        return "No se pudo quitar de favoritos. Revisa tu conexión e inténtalo de nuevo.";
    }
};

}  // namespace jardin::test
