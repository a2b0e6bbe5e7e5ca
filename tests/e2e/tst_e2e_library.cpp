// The calendar, the content library and the profile in the real family scene, offscreen against
// the demo backend, as the Gómez family uses them: the month with its events, a month back and
// forward, a marked day tapped; the songs listed, one made a favourite, seen among the
// favourites and taken away again; the profile with the first child's card and picture; a video of
// the library played in the video scene, and back to the family scene without signing in again.
// Each step is saved as a screenshot.

#include <QMediaPlayer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtTest>

#include "AppDriver.h"
#include "calendar/CalendarManager.h"
#include "content/ContentManager.h"
#include "runtime/Scene.h"
#include "runtime/SceneLoader.h"
#include "services/WebClient.h"
#include "viewer/VideoPlayer.h"
#include "wall/MultimediaPanelManager.h"

using namespace jardin;

namespace {

// Builds the heading expected over the calendar: a date in May 2019 gives "Mayo   2019", with
// three spaces. The locale is fixed to Spanish, so the machine's own language does not matter, and
// the capital is added because Spanish month names are written in lower case.
QString monthTitle(const QDate& date) {
    QString title = QLocale(QStringLiteral("es")).toString(date, QStringLiteral("MMMM")) +
                    QStringLiteral("   ") + QString::number(date.year());
    title[0] = title[0].toUpper();
    return title;
}

}  // namespace

class TestE2ELibrary : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void cleanupTestCase();
    void calendarShowsTheMonthWithItsEvents();
    void calendarGoesBackAndForward();
    void tappingAMarkedDayScrollsToItsEvent();
    void songsBecomeAFavouriteAndBack();
    void profileShowsTheFamilyAndTheChild();
    void aLibraryVideoPlaysInTheVideoSceneAndBackEntersAgain();

  private:
    int requests(const std::string& operation);
    QQuickItem* cardTitled(const QString& title);
    QStringList shownTexts(const QString& name);
    void openFromMoreMenu(const QString& entry);

    test::AppDriver app_;
    QDate today_;
};

void TestE2ELibrary::initTestCase() {
    app_.start("JardinE2ELibrary", "e2e_library");
    QVERIFY(app_.started());
    // The server dates its events around the real month; the app's clock shows the same day.
    app_.platform().clock().setNow(QDateTime::currentDateTime());
    // Read once, after the clock is set, so the expected titles and day counts in all tests refer
    // to the same date.
    today_ = app_.platform().clock().now().date();
    QVERIFY(app_.waitShown("loginPanel"));
    app_.signIn("familia.gomez@jardin.demo", "jardin123");
    QVERIFY(app_.waitShown("wallPanel"));
    // Let the family frame lay out before its tabs are tapped.
    QVERIFY(app_.waitShown("tab_calendar"));
    app_.platform().tick(3);
    QTest::qWait(200);
    app_.platform().tick(3);
}

void TestE2ELibrary::cleanupTestCase() {
    app_.stop();
}

// Counts from the server's start, not from the current test. An exact comparison therefore
// includes what earlier tests asked for.
int TestE2ELibrary::requests(const std::string& operation) {
    int count = 0;
    for (const auto& request : app_.server().receivedRequests())
        count += request.operation == operation ? 1 : 0;
    return count;
}

QStringList TestE2ELibrary::shownTexts(const QString& name) {
    QStringList texts;
    for (auto* item : app_.allShown(name))
        texts << item->property("text").toString();
    return texts;
}

// Looks for the title inside each shown card, so the caller gets the card and can then find that
// card's own heart button. Gives null when no card has exactly this title, which the tests also
// use to check that a card is gone.
QQuickItem* TestE2ELibrary::cardTitled(const QString& title) {
    for (auto* card : app_.allShown("contentCard")) {
        auto* label = test::AppDriver::findVisible(card, "contentCardTitle");
        if (label && label->property("text").toString() == title)
            return card;
    }
    return nullptr;
}

void TestE2ELibrary::openFromMoreMenu(const QString& entry) {
    app_.click("tab_more");
    QVERIFY(app_.waitShown(entry));
    app_.platform().tick(2);
    // The entry counts as shown while it is still moving. A click takes the item's position at
    // that moment, so it waits until the slide is over.
    QTest::qWait(350);  // the bottom menu slides in
    app_.click(entry);
}

void TestE2ELibrary::calendarShowsTheMonthWithItsEvents() {
    app_.click("tab_calendar");
    QVERIFY(app_.waitShown("calendarPanel"));
    QCOMPARE(app_.shown("panelTitle")->property("text").toString(), QString("Calendario"));
    // The grid needs no answer: the whole month is there with the panel.
    QCOMPARE(app_.shown("monthName")->property("text").toString(), monthTitle(today_));
    // Weeks start on Monday, which QDate numbers 1. A month starting on a Wednesday has 3 - 1 = 2
    // empty cells before day 1; one starting on a Monday has none, and one starting on a Sunday
    // has six.
    const int leading = QDate(today_.year(), today_.month(), 1).dayOfWeek() - 1;
    QCOMPARE(app_.allShown("calendarEmptyDay").size(), leading);
    QVERIFY(app_.shown(QStringLiteral("calendarDay_%1").arg(today_.daysInMonth())));
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("calendarEventRow").size() == 5; }));
    QCOMPARE(app_.allShown("calendarEventMarker").size(), 4);
    QCOMPARE(shownTexts("calendarEventTitle"),
             (QStringList{"Reunión de apoderados", "Control de salud", "Entrega de libretas",
                          "Día del disfraz", "Fiesta de cumpleaños del mes"}));
    QVERIFY(app_.waitHidden("loadingIcon"));
    // The seven columns: day 1 sits in its weekday's column.
    auto* first = app_.shown("calendarDay_1");
    auto* grid = app_.shown("calendarGrid");
    // The cell's left edge divided by its width gives its column: at x = 96 with cells 48 wide,
    // that is 2. Rounding absorbs small layout fractions.
    const qreal column = first->mapToItem(grid, QPointF(0, 0)).x() / first->width();
    QCOMPARE(qRound(column), leading % 7);
    app_.screenshot("calendar.png");
}

void TestE2ELibrary::calendarGoesBackAndForward() {
    app_.click("previousMonthButton");
    // Going back from the 31st may land on a shorter month, where Qt takes its last day. The title
    // uses only month and year, so that does not affect it.
    const QDate previous = today_.addMonths(-1);
    // The heading is compared straight after the click, so it has to change without waiting for
    // the server. The events below it are awaited.
    QCOMPARE(app_.shown("monthName")->property("text").toString(), monthTitle(previous));
    // Waits for the titles rather than for a number of rows, so rows left from the other month
    // cannot satisfy it.
    QVERIFY(app_.platform().waitFor([&] {
        return shownTexts("calendarEventTitle") ==
               QStringList{"Día de la familia", "Visita al museo", "Taller de cocina"};
    }));
    QCOMPARE(app_.allShown("calendarEventMarker").size(), 3);
    app_.screenshot("calendar_previous_month.png");

    app_.click("nextMonthButton");
    QCOMPARE(app_.shown("monthName")->property("text").toString(), monthTitle(today_));
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("calendarEventRow").size() == 5; }));
    // One request for opening the calendar in the previous test, one for going back and one for
    // coming forward: returning to a month asks for it again.
    QCOMPARE(requests("calendar"), 3);
}

void TestE2ELibrary::tappingAMarkedDayScrollsToItsEvent() {
    auto* list = app_.shown("calendarEventList");
    QVERIFY(list);
    // The list must start at the top, or the scroll position checked at the end would not show
    // that the tap moved it.
    QCOMPARE(list->property("contentY").toReal(), 0.0);
    // The rows' texts are laid out over the frames after the rows appear; tap once the list's
    // height has settled.
    qreal lastHeight = -1;
    QVERIFY(app_.platform().waitFor([&] {
        const qreal height = list->property("contentHeight").toReal();
        // Starting from -1, the first reading cannot match. At least two readings, 100 ms apart,
        // must agree before the list counts as settled.
        const bool settled = height == lastHeight;
        lastHeight = height;
        QTest::qWait(100);
        return settled;
    }));
    // The 24th's event is at 11:00; its row comes up the list.
    app_.click("calendarDay_24");
    app_.platform().tick(2);
    auto* calendar = Scene::find<CalendarManager>();
    QVERIFY(calendar);
    const auto rows = calendar->calendarEventObjects();
    QCOMPARE(rows.last()->titleTMP()->text(), QString("Fiesta de cumpleaños del mes"));
    // The list cannot scroll past its end. With 900 of content in a list 500 high the limit is
    // 400, so a row at 620 is expected to leave the list at 400, not 620. Content shorter than the
    // list gives 0.
    const qreal furthest =
        std::max<qreal>(0, list->property("contentHeight").toReal() - list->height());
    const qreal expected = std::min(rows.last()->y(), furthest);
    // A target of 0 would equal the starting position, and the test would pass without any
    // scrolling.
    QVERIFY(expected > 0);
    // The list scrolls there; on a loaded machine that takes more than two frames.
    app_.platform().waitFor(
        [&] { return qFuzzyCompare(list->property("contentY").toReal(), expected); }, 5000);
    // The wait above may run out without failing the test; this comparison decides, and on failure
    // it prints both positions.
    QCOMPARE(list->property("contentY").toReal(), expected);
    app_.screenshot("calendar_day_tapped.png");
}

void TestE2ELibrary::songsBecomeAFavouriteAndBack() {
    openFromMoreMenu("bottomMenu_content");
    QVERIFY(app_.waitShown("contentMenu_entertainment"));
    QVERIFY(app_.platform().waitFor([&] { return requests("getCatalogDocumentsWithID") == 1; }));
    app_.screenshot("library_menu.png");

    app_.click("contentMenu_entertainment");
    QVERIFY(app_.waitShown("contentSubcategory_1"));
    QVERIFY(app_.shown("contentSubcategory_4"));
    QVERIFY(!app_.shown("contentSubcategory_6"));
    app_.screenshot("library_entertainment.png");

    app_.click("contentSubcategory_1");
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("contentCard").size() == 5; }));
    QCOMPARE(app_.shown("contentSubTitle")->property("text").toString(), QString("Canciones"));
    QVERIFY(!app_.shown("contentWarning"));
    // The first card wholly in view (the cards come in the order their catalogs answer).
    QQuickItem* song = nullptr;
    // Cards beyond the list's edge still count as shown, but a click on them would miss. Both
    // rectangles are in scene coordinates: with a list from 100 to 600, a card from 550 to 700 is
    // passed over.
    const QRectF listArea = app_.shown("contentList")
                                ->mapRectToScene(QRectF(0, 0, app_.shown("contentList")->width(),
                                                        app_.shown("contentList")->height()));
    for (auto* card : app_.allShown("contentCard"))
        if (!song && listArea.contains(card->mapRectToScene(card->boundingRect())))
            song = card;
    QVERIFY(song);
    // The title is copied now because the card is looked up by it later, in another list.
    const QString songTitle =
        test::AppDriver::findVisible(song, "contentCardTitle")->property("text").toString();
    auto* heart = test::AppDriver::findVisible(song, "favoriteButton");
    QVERIFY(heart);
    app_.screenshot("library_songs.png");

    const QPointF heartCentre = heart->mapToScene(QPointF(heart->width() / 2, heart->height() / 2));
    app_.clickAt(heartCentre);
    QVERIFY(app_.platform().waitFor([&] { return requests("addToFavorites") == 1; }));
    auto* library = Scene::find<ContentManager>();
    QVERIFY(library);
    // One favourite was there before, so the song makes two. It is taken to be the last one, and
    // its id is kept for the check after removal.
    QCOMPARE(library->favorites().size(), 2);
    const QString songId = library->favorites().last();
    QVERIFY(songId.startsWith("doc-10"));
    // The backend has taken it before the favourites are read again.
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    app_.platform().tick(2);
    QVERIFY(!app_.shown("alertPanel"));
    app_.screenshot("library_song_favourite.png");

    // Back to the menu and into the favourites.
    app_.click("contentBackToSubcategoriesButton");
    QVERIFY(app_.waitShown("contentSubcategory_1"));
    app_.click("contentBackButton");
    QVERIFY(app_.waitShown("contentMenu_favorites"));
    app_.click("contentMenu_favorites");
    // Two cards are the earlier favourite and the new song; both titles are then checked, since
    // the count alone would not tell which they are.
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("contentCard").size() == 2; }));
    QVERIFY(cardTitled(songTitle));
    QVERIFY(cardTitled("El conejo que quería volar"));
    app_.screenshot("library_favourites.png");

    // Searched again by title, because `song` pointed to a card of the songs list, not to this
    // one.
    auto* favourite = cardTitled(songTitle);
    auto* favouriteHeart = test::AppDriver::findVisible(favourite, "favoriteButton");
    app_.clickAt(favouriteHeart->mapToScene(
        QPointF(favouriteHeart->width() / 2, favouriteHeart->height() / 2)));
    // The card's disappearance and the request are awaited separately, so the order in which they
    // happen does not matter.
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("contentCard").size() == 1; }));
    QVERIFY(app_.platform().waitFor([&] { return requests("removeFromFavorites") == 1; }));
    QVERIFY(!cardTitled(songTitle));
    QVERIFY(cardTitled("El conejo que quería volar"));
    QVERIFY(!library->favorites().contains(songId));
    app_.screenshot("library_favourite_removed.png");
}

void TestE2ELibrary::profileShowsTheFamilyAndTheChild() {
    openFromMoreMenu("bottomMenu_profile");
    QVERIFY(app_.waitShown("profilePanel"));
    QVERIFY(app_.platform().waitFor([&] {
        // The app's clock is moved by hand, so each check pushes it 50 further; anything timed by
        // it would otherwise stand still.
        app_.platform().clock().advance(50);
        return app_.shown("profileContact") != nullptr;
    }));
    QCOMPARE(app_.shown("profileName")->property("text").toString(), QString("Carolina Gómez"));
    QCOMPARE(app_.shown("profilePhone")->property("text").toString(), QString("+56 9 8765 4321"));
    QCOMPARE(app_.shown("profileEmail")->property("text").toString(),
             QString("familia.gomez@jardin.demo"));
    QCOMPARE(app_.shown("childName")->property("text").toString(), QString("Sofía Gómez"));
    QCOMPARE(app_.shown("childBirthDay")->property("text").toString(),
             QString("Nació el 14/05/2019"));
    // A status of 1 is Ready in Qt Quick's Image, so the screenshot is taken with the picture
    // loaded.
    QVERIFY(app_.platform().waitFor(
        [&] { return app_.shown("childPicture")->property("status").toInt() == 1; }));
    app_.screenshot("profile.png");

    app_.click("childPictureButton");
    QVERIFY(app_.waitShown("closeViewerButton"));
    auto* viewer = Scene::find<MultimediaPanelManager>();
    QVERIFY(viewer);
    // The viewer can open before its picture arrives. Waiting until it holds something other than
    // the black picture keeps the screenshot from being taken too early.
    QVERIFY(app_.platform().waitFor(
        [&] { return viewer->multimediaRawIMG()->storedPicture() != viewer->blackPicture(); }));
    app_.screenshot("profile_child_picture.png");
    app_.click("closeViewerButton");
    QVERIFY(app_.waitHidden("closeViewerButton"));
}

void TestE2ELibrary::aLibraryVideoPlaysInTheVideoSceneAndBackEntersAgain() {
    openFromMoreMenu("bottomMenu_content");
    QVERIFY(app_.waitShown("contentMenu_entertainment"));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    app_.click("contentMenu_entertainment");
    QVERIFY(app_.waitShown("contentSubcategory_1"));
    app_.click("contentSubcategory_1");
    QVERIFY(app_.platform().waitFor([&] { return app_.allShown("contentCard").size() == 5; }));
    QVERIFY(app_.platform().waitFor([] { return WebClient::inFlight() == 0; }));
    // The video's card, scrolled wholly into view.
    auto* list = app_.shown("contentList");
    const QRectF listArea = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
    const auto inView = [&](QQuickItem* card) {
        return card && listArea.contains(card->mapRectToScene(card->boundingRect()));
    };
    if (!inView(cardTitled("La fiesta de los globos")))
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
    QVERIFY(app_.platform().waitFor([&] { return inView(cardTitled("La fiesta de los globos")); }));
    // The list settles where it was put (a press on a moving list only stops it); on a loaded
    // machine that takes more than a few frames.
    qreal lastY = -1;
    QVERIFY(app_.platform().waitFor([&] {
        const qreal y = list->property("contentY").toReal();
        const bool settled = y == lastY && !list->property("moving").toBool();
        lastY = y;
        QTest::qWait(100);
        return settled;
    }));
    QQuickItem* card = cardTitled("La fiesta de los globos");
    QVERIFY(inView(card));
    app_.clickAt(card->mapToScene(QPointF(card->width() / 2, card->height() / 2)));

    // The video scene replaces the family scene; its player has the card's video and waits.
    QVERIFY(app_.waitShown("videoScene"));
    QVERIFY(!app_.shown("appScene"));
    QCOMPARE(SceneLoader::instance()->sceneName(), QString("VideoScene"));
    QVERIFY(app_.platform().opened.isEmpty());
    auto* player = app_.window()->findChild<QMediaPlayer*>("videoScenePlayer");
    QVERIFY(player);
    QCOMPARE(player->source(),
             QUrl(QString::fromStdString(app_.server().baseUrl()) + "/media/clip.avi"));
    QCOMPARE(app_.shown("videoSceneNotice")->property("text").toString(),
             QString("El video comenzará en unos segundos…"));
    auto* starter = Scene::find<VideoPlayer>();
    QVERIFY(starter);
    QVERIFY(app_.platform().waitFor([&] { return starter->routines.count() == 1; }));
    app_.platform().clock().advance(4900);
    QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    app_.platform().clock().advance(100);
    QVERIFY(app_.platform().waitFor(
        [&] { return player->playbackState() == QMediaPlayer::PlayingState; }, 30000));
    QVERIFY(app_.waitHidden("videoSceneNotice"));
    app_.screenshot("video_scene.png");

    // Back: the family scene lets the family in without the login panel.
    QPointer<QMediaPlayer> playing(player);
    app_.click("videoSceneBackButton");
    QVERIFY(app_.waitShown("appScene"));
    // The end of the video scene stopped its player before its view went.
    QVERIFY(!playing || playing->playbackState() == QMediaPlayer::StoppedState);
    QVERIFY(app_.platform().waitFor([&] { return !playing; }));
    QVERIFY(app_.waitShown("wallPanel"));
    QVERIFY(!app_.shown("loginPanel"));
    QVERIFY(!app_.shown("videoScene"));
}

QTEST_MAIN(TestE2ELibrary)
#include "tst_e2e_library.moc"
