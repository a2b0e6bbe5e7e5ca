// The content library against the demo server: the category with the family's favourites, the
// listing of a subcategory as cards, icons and backgrounds, opening a document, adding and
// removing favourites (also when the backend refuses), stale listings, and the category menu.

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <memory>

#include "DemoBackend.h"
#include "LibraryScene.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "ShownAlert.h"
#include "StubHttpServer.h"
#include "TestPlatform.h"
#include "content/ContentManager.h"
#include "content/ContentUI.h"
#include "runtime/SceneLoader.h"
#include "runtime/view/Animator.h"
#include "services/Call.h"
#include "session/AppSceneManager.h"
#include "session/VideoSceneManager.h"
#include "ui/AlertPanel.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// In ascending order, because they are compared with the sorted result of cardIds().
const QStringList kSongs = {"doc-101", "doc-102", "doc-103", "doc-104", "doc-105"};
const QStringList kStories = {"doc-201", "doc-202", "doc-203", "doc-204"};

}  // namespace

class TestContent : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase();
    void init();
    void cleanup();
    void categoryGroupsCatalogsAndReadsFavourites();
    void listingMakesOneCardPerDocument();
    void cardShowsItsDocument();
    void cardsGoWhereTheListIsShown();
    void subcategoryTaskListsTheCurrentSubcategory();
    void unknownSubcategoryShowsTheNotice();
    void favouriteCardsStartAsFavourites();
    void addThenRemoveOnTheSameCard();
    void unfavouritingInTheFavouritesViewRemovesTheCard();
    void refusedAddIsUndone_data();
    void refusedAddIsUndone();
    void refusedRemoveInTheFavouritesViewBringsTheCardBack();
    void newListingAbandonsTheEarlierOne();
    void listingAskedBeforeTheCategoryWaitsForIt();
    void emptyAnswersWriteTheirLogLines();
    void iconByTheTextBeforeTheSlash();
    void backgroundByCategory_data();
    void backgroundByCategory();
    void favouriteLookFlipsBack();
    void openingACardOpensItsAddress();
    void aCardWithoutAWebAddressDoesNotOpen_data();
    void aCardWithoutAWebAddressDoesNotOpen();
    void aVideoCardPlaysInTheVideoScene();
    void menuStates();
    void leavingThePanelReturnsToTheMenu();
    void serverKeepsFavouritesPerFamily();

  private:
    bool showAndLoad(LibraryScene& scene);
    bool list(LibraryScene& scene, int subcategory, int cards);
    int favouritesCatalogOf(const QString& email);
    QStringList serverFavourites();

    std::unique_ptr<test::DemoBackend> backend_;
    std::unique_ptr<test::TestPlatform> platform_;
    // Set just by the tests that need prepared answers; they also point the services at it, away
    // from backend_.
    std::unique_ptr<test::StubHttpServer> stub_;
};

void TestContent::initTestCase() {
    // Redirects QStandardPaths to test locations, so a run doesn't touch the user's own files.
    QStandardPaths::setTestModeEnabled(true);
}

void TestContent::init() {
    // A fresh server each time: favourites change on it.
    backend_ = std::make_unique<test::DemoBackend>();
    QVERIFY(backend_->start());
    platform_ = std::make_unique<test::TestPlatform>();
    // The tests count on this family's starting state: a single favourite, doc-201.
    QVERIFY(backend_->signIn("familia.gomez@jardin.demo"));
}

void TestContent::cleanup() {
    // Deletions still queued by the test are carried out before the servers and the platform go
    // away.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    stub_.reset();
    backend_.reset();
    platform_.reset();
}

// Favourites arrive last: the category answer names their catalog, and a second request reads its
// documents. A non-empty list therefore means that both steps are over. With a family or a stub
// that has no favourites this would time out and return false.
bool TestContent::showAndLoad(LibraryScene& scene) {
    scene.panelRoot.setActive(true);
    return platform_->waitFor([&] { return !scene.manager.favorites().isEmpty(); });
}

// Selects a listing through the menu and waits for exactly the given number of cards. The loading
// icon is checked too, because a listing can take several requests and the number alone doesn't
// show that it has ended.
bool TestContent::list(LibraryScene& scene, int subcategory, int cards) {
    scene.menu.SelectMode(subcategory);
    return platform_->waitFor(
        [&] { return scene.manager.loadedPosts().size() == cards && !scene.loading.active(); });
}

// Opens a temporary scene as the given family and reads the id of its favourites catalog, or 0 if
// none arrives in time. On return the first family is signed in again, so a caller that needs
// another one must sign in afterwards.
int TestContent::favouritesCatalogOf(const QString& email) {
    LibraryScene scene;
    backend_->signIn(email);
    scene.panelRoot.setActive(true);
    platform_->waitFor([&] { return scene.manager.favoriteCatalogId() != 0; });
    backend_->signIn("familia.gomez@jardin.demo");
    return scene.manager.favoriteCatalogId();
}

// The favourites the server holds for the Gómez family, as a fresh category load reads them.
QStringList TestContent::serverFavourites() {
    LibraryScene scene;
    scene.panelRoot.setActive(true);
    platform_->waitFor([&] { return backend_->received("getCatalogDocumentsWithID").size() > 0; });
    // An empty list is a valid result here, so the outcome of the wait is ignored: with no
    // favourites it runs for its full 1500 and the empty list is returned.
    platform_->waitFor([&] { return !scene.manager.favorites().isEmpty(); }, 1500);
    return scene.manager.favorites();
}

void TestContent::categoryGroupsCatalogsAndReadsFavourites() {
    // Installed before the scene exists, so that the lines written during the first load are
    // caught.
    test::LogRecorder log(QStringLiteral("jardin.content"));
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QCOMPARE(scene.manager.subCategoriesCatalogs().keys(), (QList<qint32>{1, 2, 3, 4, 5, 6, 7, 8}));
    // Every subcategory maps to the whole answer.
    const auto& songs = scene.manager.subCategoriesCatalogs()[1];
    QVERIFY(songs.catalogs);
    QCOMPARE(songs.catalogs->size(), 10);  // nine shared catalogs and the family's favourites
    // The favourites catalog is recognised as the last of the answer, after the shared ones.
    QCOMPARE(scene.manager.favoriteCatalogId(), songs.catalogs->last().id);
    QCOMPARE(scene.manager.favorites(), QStringList{"doc-201"});

    const auto category = backend_->received("getCategoryWithID");
    QCOMPARE(category.size(), 1);
    QCOMPARE(QString::fromStdString(category[0].query), QString("id=1"));
    // Loading the category reads the documents of the favourites catalog alone; those of the other
    // nine catalogs are requested once a listing needs them.
    const auto documents = backend_->received("getCatalogDocumentsWithID");
    QCOMPARE(documents.size(), 1);
    QCOMPARE(QString::fromStdString(documents[0].query),
             QStringLiteral("id=%1").arg(scene.manager.favoriteCatalogId()));
    // Each task writes its URL before sending.
    QVERIFY(log.contains(backend_->baseUrl() + "/api/content/category?id=1"));
    QVERIFY(log.contains(
        QStringLiteral("/api/content/catalog?id=%1").arg(scene.manager.favoriteCatalogId())));
}

void TestContent::listingMakesOneCardPerDocument() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    QCOMPARE(scene.cardIds(), kSongs);
    QVERIFY(!scene.warning.active());
    QCOMPARE(scene.entertain.count(), 5);
    // A second listing replaces the first: the container must hold 4 cards, not 5 + 4 = 9.
    QVERIFY(list(scene, 2, 4));
    QCOMPARE(scene.cardIds(), kStories);
    QCOMPARE(scene.entertain.count(), 4);
    // Counted again after the queued deletions: the old cards had already left the container, so
    // deleting them must not lower the number.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.entertain.count(), 4);
}

void TestContent::cardShowsItsDocument() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    ContentPost* card = scene.card("doc-103");
    QVERIFY(card);
    QCOMPARE(card->titleText()->text(), QString("La fiesta de los globos"));
    QCOMPARE(card->ageText()->text(), QString("2 a 5 años"));
    QCOMPARE(card->descriptionText()->text(),
             QString("Un video para bailar y contar los globos que suben."));
    QCOMPARE(card->tagText()->text(), QString("Video"));
    QCOMPARE(card->content.contentUrl, backend_->baseUrl() + "/media/clip.avi");
    QVERIFY(card->icon()->active());
    // The picture that the scene's icon list pairs with the name "video".
    QCOMPARE(card->icon()->picture(), QString("smart_display"));
    QCOMPARE(card->currentCategorie(), 1);
    // Category 1 takes background (1 - 1) % 5 = 0, which is red.
    QCOMPARE(card->iconBackground()->color(), QColor(Qt::red));
    QVERIFY(!card->isFavorite());
    QCOMPARE(card->favoriteButton()->label(), QString("corazon_vacio"));
}

void TestContent::cardsGoWhereTheListIsShown() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    // With the first container inactive, the cards must go to the recommendations instead.
    scene.entertain.setActive(false);
    QVERIFY(list(scene, 8, 2));
    QCOMPARE(scene.recommendations.count(), 2);
    QCOMPARE(scene.entertain.count(), 0);
    QCOMPARE(scene.card("doc-801")->iconBackground()->color(), QColor(Qt::blue));  // 8 → index 2
}

void TestContent::subcategoryTaskListsTheCurrentSubcategory() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    // Drives the manager directly, without the menu, so the test has to set the current
    // subcategory itself before loading it.
    scene.manager.SetCurrentSubCategory(2);
    scene.manager.LoadSubCategory(2);
    QVERIFY(platform_->waitFor([&] { return scene.manager.loadedPosts().size() == 4; }));
    QCOMPARE(scene.cardIds(), kStories);
    // The answer for one subcategory is kept in a map of its own, under the requested id, apart
    // from the eight entries of the category.
    QCOMPARE(scene.manager.subSubCategoriesCatalogs().keys(), QList<qint32>{2});
    QCOMPARE(QString::fromStdString(backend_->received("getSubcategoryCatalogWithID")[0].query),
             QString("id=2"));
    // The stored favourites stay.
    QCOMPARE(scene.manager.favorites(), QStringList{"doc-201"});
    QVERIFY(scene.card("doc-201")->isFavorite());
}

void TestContent::unknownSubcategoryShowsTheNotice() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    // The category has keys 1 to 8, so 9 finds nothing. The checks follow without a wait: the
    // notice and the emptied card list must be there when SelectMode returns.
    scene.menu.SelectMode(9);
    QVERIFY(scene.warning.active());
    QVERIFY(scene.manager.loadedPosts().isEmpty());
    // The old cards are deleted later through the event loop, so the container is counted after
    // that has run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.entertain.count(), 0);
}

void TestContent::favouriteCardsStartAsFavourites() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 2, 4));
    ContentPost* favourite = scene.card("doc-201");
    // The card's id is in the favourites read with the category, so it starts with the second of
    // the two favourite sprites.
    QVERIFY(favourite->isFavorite());
    QCOMPARE(favourite->favoriteButton()->label(), QString("corazon_lleno"));
    QVERIFY(!scene.card("doc-202")->isFavorite());
}

void TestContent::addThenRemoveOnTheSameCard() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    ContentPost* card = scene.card("doc-102");
    test::LogRecorder log(QStringLiteral("jardin.content"));
    card->favoriteButton()->click();
    QVERIFY(card->isFavorite());
    QCOMPARE(card->favoriteButton()->label(), QString("corazon_lleno"));
    QCOMPARE(scene.manager.favorites(), (QStringList{"doc-201", "doc-102"}));
    QVERIFY(platform_->waitFor([&] { return backend_->received("addToFavorites").size() == 1; }));
    const auto add = backend_->received("addToFavorites")[0];
    QCOMPARE(QString::fromStdString(add.method), QString("POST"));
    QCOMPARE(add.fields, (std::vector<std::string>{"CatalogId", "DocumentIds"}));
    // The operation is logged, not the body.
    QVERIFY(log.contains("addToFavorites, documents: 2"));
    QVERIFY2(!log.contains("DocumentIds") && !log.contains("doc-102"), qPrintable(log.all()));

    // The same button now takes the favourite away again.
    card->favoriteButton()->click();
    QVERIFY(!card->isFavorite());
    QCOMPARE(card->favoriteButton()->label(), QString("corazon_vacio"));
    QCOMPARE(scene.manager.favorites(), QStringList{"doc-201"});
    QVERIFY(
        platform_->waitFor([&] { return backend_->received("removeFromFavorites").size() == 1; }));
    QCOMPARE(backend_->received("removeFromFavorites")[0].fields,
             (std::vector<std::string>{"CatalogId", "DocumentIds"}));
    QVERIFY(log.contains("removeFromFavorites, documents: 1"));
    QVERIFY(!log.contains("DocumentIds"));
    // The category, the favourites, the songs' two catalogs, the addition and the removal have
    // been answered and handled, and nothing else was sent.
    QCOMPARE(settledAnswers(*platform_, *backend_, 6), 6);
    QVERIFY(scene.card("doc-102"));  // not in the favourites view: the card stays
    QVERIFY(!scene.alert.panelAnimator()->getBool("active"));
    QCOMPARE(serverFavourites(), QStringList{"doc-201"});
}

void TestContent::unfavouritingInTheFavouritesViewRemovesTheCard() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 5, 1));
    ContentPost* card = scene.card("doc-201");
    QVERIFY(card->isFavorite());
    QCOMPARE(card->currentCategorie(), 5);
    card->favoriteButton()->click();
    // At once, before the answer.
    QVERIFY(scene.manager.loadedPosts().isEmpty());
    QVERIFY(scene.manager.favorites().isEmpty());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCOMPARE(scene.entertain.count(), 0);
    QVERIFY(
        platform_->waitFor([&] { return backend_->received("removeFromFavorites").size() == 1; }));
    // The category, the favourites twice (loaded, then listed) and the removal have been answered
    // and handled, and nothing else was sent.
    QCOMPARE(settledAnswers(*platform_, *backend_, 4), 4);
    QVERIFY(scene.manager.loadedPosts().isEmpty());
    QCOMPARE(serverFavourites(), QStringList());
}

// Three ways for an add to fail: an error status, no connection at all, and a reply with status
// 200 whose body reports the error.
void TestContent::refusedAddIsUndone_data() {
    QTest::addColumn<QString>("failure");
    QTest::newRow("HTTP error") << "http";
    QTest::newRow("no connection") << "network";
    QTest::newRow("envelope error") << "envelope";
}

void TestContent::refusedAddIsUndone() {
    QFETCH(QString, failure);
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    if (failure == "http") {
        backend_->server().setFailure("addToFavorites", 503);
    } else if (failure == "network") {
        test::ServicesTestConfig::pointAt("http://127.0.0.1:1");
    } else {
        stub_ = std::make_unique<test::StubHttpServer>();
        QVERIFY(stub_->listen());
        stub_->setReply(200, R"({"operations":[{"dataType":"Documents","errors":[{"message":)"
                             R"("Catálogo de favoritos no válido","id":403}],"data":null}]})");
        test::ServicesTestConfig::pointAt(stub_->baseUrl());
    }
    ContentPost* card = scene.card("doc-104");
    card->favoriteButton()->click();
    QVERIFY(card->isFavorite());
    QVERIFY(platform_->waitFor([&] { return !card->isFavorite(); }));
    QCOMPARE(card->favoriteButton()->label(), QString("corazon_vacio"));
    QCOMPARE(scene.manager.favorites(), QStringList{"doc-201"});
    QVERIFY(scene.alert.panelAnimator()->getBool("active"));
    QCOMPARE(scene.alertText.text(),
             QStringLiteral("No se pudo guardar en favoritos. Revisa tu conexión e inténtalo de "
                            "nuevo."));
    // The button still adds: the next press tries again.
    test::ServicesTestConfig::pointAt(backend_->baseUrl());
    backend_->server().clearHooks();
    card->favoriteButton()->click();
    QVERIFY(platform_->waitFor([&] { return backend_->received("addToFavorites").size() >= 1; }));
    // The category, the favourites, the songs' two catalogs and the additions that reached the
    // demo server have been answered and handled, and nothing else was sent.
    const int additions = failure == "http" ? 2 : 1;
    QCOMPARE(settledAnswers(*platform_, *backend_, 4 + additions), 4 + additions);
    QCOMPARE(backend_->received("addToFavorites").size(), additions);
    QVERIFY(card->isFavorite());
    QCOMPARE(scene.manager.favorites(), (QStringList{"doc-201", "doc-104"}));
}

void TestContent::refusedRemoveInTheFavouritesViewBringsTheCardBack() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 5, 1));
    backend_->server().setFailure("removeFromFavorites", 500);
    scene.card("doc-201")->favoriteButton()->click();
    QVERIFY(scene.manager.loadedPosts().isEmpty());
    QVERIFY(platform_->waitFor(
        [&] { return scene.manager.loadedPosts().size() == 1 && !scene.loading.active(); }));
    QVERIFY(scene.card("doc-201")->isFavorite());
    QCOMPARE(scene.manager.favorites(), QStringList{"doc-201"});
    QCOMPARE(scene.alertText.text(),
             QStringLiteral("No se pudo quitar de favoritos. Revisa tu conexión e inténtalo de "
                            "nuevo."));
    QVERIFY(scene.alert.panelAnimator()->getBool("active"));
}

void TestContent::newListingAbandonsTheEarlierOne() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    backend_->server().setDelay("getCatalogDocumentsWithID", 300);
    scene.menu.SelectMode(1);
    // The songs' requests reach the server before the stories' replace them.
    QVERIFY(platform_->waitFor(
        [&] { return backend_->received("getCatalogDocumentsWithID").size() == 1 + 2; }));
    QVERIFY(list(scene, 2, 4));
    // Let the songs' answers arrive: they add nothing.
    // The category, the favourites and the four catalogs have been answered, the abandoned
    // songs' too, and nothing else was sent.
    QCOMPARE(settledAnswers(*platform_, *backend_, 1 + 1 + 2 + 2), 1 + 1 + 2 + 2);
    QCOMPARE(scene.cardIds(), kStories);
    QCOMPARE(backend_->received("getCatalogDocumentsWithID").size(), 1 + 2 + 2);
}

void TestContent::listingAskedBeforeTheCategoryWaitsForIt() {
    // Must precede the activation of the panel, which sends the category request.
    backend_->server().setDelay("getCategoryWithID", 300);
    LibraryScene scene;
    scene.panelRoot.setActive(true);
    scene.menu.SelectMode(1);
    // The catalogs are not known yet, but the listing already counts as loading and doesn't show
    // the notice for an unknown subcategory.
    QVERIFY(scene.loading.active());
    QVERIFY(platform_->waitFor(
        [&] { return scene.manager.loadedPosts().size() == 5 && !scene.loading.active(); }));
    QCOMPARE(scene.cardIds(), kSongs);
    QVERIFY(!scene.warning.active());
    // The waiting listing uses the request already under way and doesn't send a second one.
    QCOMPARE(backend_->received("getCategoryWithID").size(), 1);
}

void TestContent::emptyAnswersWriteTheirLogLines() {
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    // A reply without errors but with null data: not a failure, just nothing to store.
    stub_->setReply(200, R"({"operations":[{"dataType":"Catalogs","errors":[],"data":null}]})");
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
    test::LogRecorder log(QStringLiteral("jardin.content"));
    LibraryScene scene;
    scene.panelRoot.setActive(true);
    scene.manager.SetCurrentSubCategory(3);
    scene.manager.LoadSubCategory(3);
    // Both answers are handled once both log lines are there (the stub has answered before the
    // client has read them).
    QVERIFY(platform_->waitFor(
        [&] { return log.matching("GetCategoryWithID devuelve vacio").size() == 2; }));
    QCOMPARE(stub_->answered, 2);
    QVERIFY(scene.manager.subCategoriesCatalogs().isEmpty());
    QCOMPARE(scene.manager.favoriteCatalogId(), 0);
}

void TestContent::iconByTheTextBeforeTheSlash() {
    stub_ = std::make_unique<test::StubHttpServer>();
    QVERIFY(stub_->listen());
    // Answers by path: the category request gets one catalog for subcategory 3, and requests for
    // documents get the four cards a to d, which differ in their icon type.
    stub_->setHandler([](const test::StubHttpServer::Request& request) {
        const auto document = [](const char* id, const char* iconType) {
            return QByteArray(R"({"id":3,"subCategoryId":3,"documents":[{"id":")") + id +
                   R"(","iconType":")" + iconType + R"("}]})";
        };
        QByteArray data;
        if (request.target.contains("/category"))
            data = R"({"catalogs":[{"id":3,"subCategoryId":3}]})";
        else
            data = "{\"catalogs\":[" + document("a", "book/music") + "," + document("b", "") + "," +
                   document("c", "linked") + "," + document("d", "nothing/video") + "]}";
        return test::StubHttpServer::Reply{
            200, R"({"operations":[{"dataType":"Catalogs","errors":[],"data":)" + data + "}]}"};
    });
    test::ServicesTestConfig::pointAt(stub_->baseUrl());
    LibraryScene scene;
    scene.panelRoot.setActive(true);
    // This stub offers no favourites, so showAndLoad would wait in vain; the stored catalogs show
    // that the category has arrived.
    QVERIFY(platform_->waitFor([&] { return !scene.manager.subCategoriesCatalogs().isEmpty(); }));
    QVERIFY(list(scene, 3, 4));
    // The part before the slash is looked for inside the listed names, not the other way round:
    // "book" finds book, while "linked" finds nothing although link is listed.
    QCOMPARE(scene.card("a")->icon()->picture(), QString("menu_book"));   // "book", not "music"
    QCOMPARE(scene.card("b")->icon()->picture(), QString("music_note"));  // empty: the first
    QCOMPARE(scene.card("c")->icon()->picture(), QString());              // no name holds "linked"
    // A card without a matching picture keeps its icon active, with an empty picture.
    QVERIFY(scene.card("c")->icon()->active());
    QCOMPARE(scene.card("d")->icon()->picture(), QString());
    // Without a favourites catalog the requests carry catalog 0.
    QCOMPARE(scene.manager.favoriteCatalogId(), 0);
    scene.card("a")->favoriteButton()->click();
    QVERIFY(platform_->waitFor([&] {
        return std::any_of(stub_->requests.begin(), stub_->requests.end(),
                           [](const auto& r) { return r.method == "POST"; });
    }));
    // The default of -1 keeps a missing or non-numeric CatalogId apart from a real 0, so the field
    // has to be present.
    for (const auto& request : stub_->requests)
        if (request.method == "POST")
            QCOMPARE(QJsonDocument::fromJson(request.body)["CatalogId"].toInt(-1), 0);
}

void TestContent::backgroundByCategory_data() {
    QTest::addColumn<int>("categorie");
    QTest::addColumn<int>("index");  // -1: unchanged
    // The five colours repeat: categories 1 to 5 take indexes 0 to 4, then 6 gives (6 - 1) % 5 =
    // 0, red again, and 8 gives 2, blue.
    for (int categorie = 1; categorie <= 8; ++categorie)
        QTest::addRow("%d", categorie) << categorie << (categorie - 1) % 5;
    // 0 and 9 lie just outside the range 1 to 8 on either side.
    QTest::newRow("0") << 0 << -1;
    QTest::newRow("9") << 9 << -1;
}

void TestContent::backgroundByCategory() {
    QFETCH(int, categorie);
    QFETCH(int, index);
    ContentPost card({"a", "b"}, {std::begin(kBackgrounds), std::end(kBackgrounds)});
    // Black is not among the backgrounds, so a colour left unchanged can be told from an assigned
    // one.
    card.iconBackground()->setColor(Qt::black);
    card.AssignBackgroundColor(categorie);
    // The category is stored even when it is out of range and the colour stays as it was.
    QCOMPARE(card.currentCategorie(), categorie);
    QCOMPARE(card.iconBackground()->color(), index < 0 ? QColor(Qt::black) : kBackgrounds[index]);
}

void TestContent::favouriteLookFlipsBack() {
    // A card built by hand, with no manager and no background colours: pressing changes its own
    // state and label, with no request involved.
    ContentPost card({"vacio", "lleno"}, {});
    QCOMPARE(card.favoriteButton()->label(), QString("vacio"));
    card.PressFavoriteButton();
    QVERIFY(card.isFavorite());
    QCOMPARE(card.favoriteButton()->label(), QString("lleno"));
    card.PressFavoriteButton();
    QVERIFY(!card.isFavorite());
    QCOMPARE(card.favoriteButton()->label(), QString("vacio"));
}

void TestContent::openingACardOpensItsAddress() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 7, 2));
    // Opened in reverse order of their ids, so the expected list shows that addresses are recorded
    // in the order of the calls.
    scene.card("doc-702")->OpenURL();
    scene.card("doc-701")->OpenURL();
    QCOMPARE(platform_->opened, (QList<QUrl>{QUrl("https://www.crececontigo.gob.cl/"),
                                             QUrl(backend_->baseUrl() + "/media/library-09.pdf")}));
}

void TestContent::aCardWithoutAWebAddressDoesNotOpen_data() {
    QTest::addColumn<QString>("url");
    QTest::newRow("a local file") << "file:///etc/passwd";
    QTest::newRow("a script") << "javascript:alert(1)";
    QTest::newRow("an app's own scheme") << "intent://pagina#Intent;end";
    QTest::newRow("no address at all") << "";
}

void TestContent::aCardWithoutAWebAddressDoesNotOpen() {
    QFETCH(QString, url);
    test::LogRecorder log(QStringLiteral("jardin.content"));
    test::ShownAlert alert;
    ContentPost card({}, {});
    card.content.contentUrl = url;
    card.OpenURL();
    QCOMPARE(platform_->opened, QList<QUrl>());
    QCOMPARE(alert.text.text(),
             QString("Este contenido no tiene una dirección web y no se abrirá por seguridad."));
    QCOMPARE(log.matching("Refused to open a library address").size(), 1);
}

// The family scene's control switches to the video scene, which plays the card's video; without
// that control (no family scene) the address goes to the platform as any other.
void TestContent::aVideoCardPlaysInTheVideoScene() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    QVERIFY(list(scene, 1, 5));
    scene.card("doc-103")->OpenURL();
    const QUrl clip(backend_->baseUrl() + "/media/clip.avi");
    QCOMPARE(platform_->opened, QList<QUrl>{clip});

    SceneLoader::instance()->registerScene(VideoSceneManager::kSceneName,
                                           QUrl("qrc:/test/VideoScene.qml"));
    AppSceneManager scenes;
    scenes.complete();
    scene.card("doc-103")->OpenURL();
    QCOMPARE(SceneLoader::instance()->pendingScene(), QString("VideoScene"));
    QCOMPARE(VideoSceneManager::videoURL(), clip);
    scene.card("doc-101")->OpenURL();
    QCOMPARE(platform_->opened,
             (QList<QUrl>{clip, QUrl(backend_->baseUrl() + "/media/library-01.pdf")}));
    QTRY_COMPARE(SceneLoader::instance()->sceneName(), QString("VideoScene"));
}

// Walks the menu through its levels: main buttons, a group of subcategories, then the list. Each
// level has its own back button, and only the one for the current level is active.
void TestContent::menuStates() {
    LibraryScene scene;
    scene.panelRoot.setActive(true);
    scene.menu.ShowSubcategoryButtons(1);
    QVERIFY(!scene.btns.active());
    QVERIFY(scene.backAdvanced.active());
    QVERIFY(scene.familiesGroup.active() && !scene.entertainmentGroup.active());
    QCOMPARE(scene.menu.currentSubcategory(), 1);
    scene.menu.AssignSubTitle("Salud");
    QVERIFY(scene.subTitle.active());
    QCOMPARE(scene.subTitle.text(), QString("Salud"));
    // The mode is passed on to the manager as its current subcategory, while TurnOffSubcategories
    // hides the group and swaps the back buttons.
    scene.menu.SelectMode(8);
    scene.menu.TurnOffSubcategories();
    QVERIFY(scene.list.active());
    QVERIFY(!scene.familiesGroup.active());
    QVERIFY(!scene.backAdvanced.active() && scene.backSubcategories.active());
    QCOMPARE(scene.menu.mode(), 8);
    QCOMPARE(scene.manager.currentSubcategory(), 8);
    // Back to the group, then back to the menu.
    scene.backSubcategories.click();
    QVERIFY(!scene.list.active() && scene.familiesGroup.active());
    QVERIFY(scene.backAdvanced.active() && !scene.backSubcategories.active());
    scene.backAdvanced.click();
    QVERIFY(scene.btns.active());
    QVERIFY(!scene.familiesGroup.active() && !scene.subTitle.active());
    // SelectMode(0) after a listing hides the list and the groups but not the main buttons.
    scene.menu.SelectMode(2);
    // Opens a group first, which hides the main buttons, so that SelectMode(0) has something to
    // hide and can be seen not to bring the buttons back.
    scene.menu.ShowSubcategoryButtons(0);
    scene.menu.SelectMode(0);
    QVERIFY(!scene.list.active() && !scene.entertainmentGroup.active());
    QVERIFY(!scene.btns.active());
    scene.menu.DirectAccess(1);
    QCOMPARE(scene.directA.color(), QColor::fromRgbF(1, 1, 1, 0.3f));
    QCOMPARE(scene.directB.color(), QColor(Qt::white));
}

void TestContent::leavingThePanelReturnsToTheMenu() {
    LibraryScene scene;
    QVERIFY(showAndLoad(scene));
    scene.menu.ShowSubcategoryButtons(0);
    scene.menu.SelectMode(1);
    // The panel is now at its deepest level, with the list open, so leaving it has to undo every
    // step at once.
    scene.menu.TurnOffSubcategories();
    scene.panelRoot.setActive(false);
    QVERIFY(scene.btns.active());
    QVERIFY(!scene.list.active() && !scene.entertainmentGroup.active());
    QVERIFY(!scene.backAdvanced.active() && !scene.backSubcategories.active());
}

// Each family has a favourites catalog of its own, and the server answers 403 when another family
// reads it or adds to it.
void TestContent::serverKeepsFavouritesPerFamily() {
    const int gomez = favouritesCatalogOf("familia.gomez@jardin.demo");
    const int perez = favouritesCatalogOf("familia.perez@jardin.demo");
    QVERIFY(gomez != 0 && perez != 0 && gomez != perez);
    // Needed because favouritesCatalogOf leaves the first family signed in; as that family, both
    // requests would be for its own catalog.
    QVERIFY(backend_->signIn("familia.perez@jardin.demo"));
    const auto read = [](int catalog) {
        return WebServicesUtility::GetGetWebRequest(
            GameServices::getCatalogDocumentsWithID,
            UrlParams{{QStringLiteral("DOCUMENTO"), QString::number(catalog)}});
    };
    Routines routines;
    // Empty until the call has finished, whatever its result, so has_value() serves as the sign
    // that it is over.
    std::optional<CallOutcome> outcome;
    int status = 0;
    // Values come in as parameters because the lambda is a temporary: a coroutine keeps its
    // parameters in its frame, but captures would vanish with the lambda. The two results are
    // written through references, so those variables must live until the call ends.
    routines.start([](WebRequest request, std::optional<CallOutcome>& out, int& code) -> Routine {
        const auto result = co_await call<Catalogs>(request);
        out = result.outcome;
        code = result.response.httpStatus;
    }(read(gomez), outcome, status));
    QVERIFY(platform_->waitFor([&] { return outcome.has_value(); }));
    QCOMPARE(status, 403);
    // Adding to another family's catalog is refused as well.
    outcome.reset();
    // Same pattern for a POST; the body names the first family's catalog while the second family
    // is signed in.
    routines.start([](WebRequest request, std::optional<CallOutcome>& out,
                      int& code) -> Routine {
        const auto result = co_await call<Catalogs>(request);
        out = result.outcome;
        code = result.response.httpStatus;
    }(WebServicesUtility::GetPostWebRequest(GameServices::addToFavorites,
                                            encodeJson(ContentFavorite{gomez, {"doc-101"}}), true),
                                 outcome, status));
    QVERIFY(platform_->waitFor([&] { return outcome.has_value(); }));
    QCOMPARE(status, 403);
}

// Starts a QCoreApplication without any GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(TestContent)
#include "tst_content.moc"
