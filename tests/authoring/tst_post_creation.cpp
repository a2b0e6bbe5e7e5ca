// Staff and family posts against the demo server: the create form, the uploads one after the
// other with their form, what the family wall then shows, the confirmation, and the failures
// (a create request that fails, uploads that fail and are retried into the same post).

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrlQuery>

#include "CreationFixture.h"
#include "LogRecorder.h"
#include "ServicesTestConfig.h"
#include "SettledAnswers.h"
#include "SignedInSession.h"
#include "SlowPickedFile.h"
#include "StubHttpServer.h"
#include "authoring/CreateParentPostManager.h"
#include "authoring/CreatePostManager.h"
#include "authoring/MultimediaUploadForm.h"
#include "runtime/Platform.h"
#include "runtime/SceneLoader.h"
#include "runtime/Ticks.h"
#include "services/WebClient.h"
#include "session/AutoLoginController.h"

using namespace jardin;
using namespace jardin::test;

namespace {

// The stub gives this same reply to the create request and to the uploads. The create step reads 7
// as the new post's id, which then has to appear in the PostId part of each upload.
const QByteArray kEnvelopeWithId = R"({"operations":[{"dataType":"Int32","errors":[],"data":7}]})";

}  // namespace

class TestPostCreation : public QObject {
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<DemoBackend> backend;
    PickedFiles files;

    // The newest post of the signed-in user's wall.
    nlohmann::json newestPost() {
        const auto data =
            fetch(*platform, WebServicesUtility::GetGetWebRequest(
                                 GameServices::post,
                                 {{"DATE", "fromdate=" + QString::number(Ticks::fromLocal(
                                                             platform->clock().now().addSecs(60)))},
                                  {"AMOUNT", "amount=5"}}));
        return data.is_object() && !data["posts"].empty() ? data["posts"][0] : nlohmann::json();
    }
    template <typename Form>
    void pickThree(Form& form) {
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("patio.png", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("ronda.JPG", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("acto.mp4", tinyMp4())));
    }
    template <typename Form>
    bool finished(Form& form) {
        return platform->waitFor([&] { return form.create.interactable(); });
    }

    // A confirmed post leaves the area empty, but for a file picked while the post's files went
    // up; the next post sends only that one.
    template <typename Form>
    void confirmedPostTakesItsFilesAlong(Form& form, const QString& createOperation) {
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("patio.png", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("ronda.JPG", tinyPng())));
        backend->server().setDelay("addMultimediaToPost", 200);
        form.screen.CreatePost();
        QVERIFY(platform->waitFor(
            [&] { return backend->received("addMultimediaToPost").size() == 1; }));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("tarde.png", tinyPng())));
        QVERIFY(finished(form));
        backend->server().clearHooks();
        QVERIFY(form.created.active());
        QCOMPARE(backend->received("addMultimediaToPost").size(), 2);
        const auto left = form.area.instantiatedFileObjects();
        QCOMPARE(left.size(), 1);
        QCOMPARE(left.first()->fileDataCreated().fileInfo.fullName, QStringLiteral("tarde.png"));

        form.title.setText("Otra");
        form.screen.CreatePost();
        QVERIFY(platform->waitFor([&] { return backend->received(createOperation).size() == 2; }));
        QVERIFY(finished(form));
        QCOMPARE(backend->received("addMultimediaToPost").size(), 3);
        QVERIFY(form.area.instantiatedFileObjects().isEmpty());
        QCOMPARE(newestPost()["multimedias"].size(), 1u);
    }

    // Sends one request outside of the forms and blocks until it is answered. `out` is declared
    // before `routines`, so the reference held by the coroutine stays valid until the routines are
    // gone. When no answer comes in time, the caller gets a default WebResponse.
    WebResponse send(WebRequest request) {
        std::optional<WebResponse> out;
        Routines routines;
        // The lambda captures nothing on purpose: the closure is a temporary that dies at the end
        // of this statement, while the coroutine may still be suspended. Its parameters live in
        // the coroutine frame, so the request is moved in by value.
        routines.start([](WebRequest request, std::optional<WebResponse>& out) -> Routine {
            out = co_await WebClient::send(std::move(request));
        }(std::move(request), out));
        platform->waitFor([&] { return out.has_value(); });
        return out.value_or(WebResponse{});
    }
    // With receivers this is the staff form, without them the family form. `extra` adds a field
    // that the operations do not declare, to provoke a refusal.
    static WebForm createForm(bool withReceivers, bool extra = false) {
        WebForm form;
        form.addField("Title", "t");
        form.addField("Description", "d");
        form.addField("CreationTime", "638451936000000000");
        // The spelling of the field and of its key is the one the app sends, as the form test
        // below checks, so it must not be changed here alone.
        if (withReceivers)
            form.addField("RecieversJson", R"({"Recievers":[{"GroupName":"","UserId":"1"}]})");
        if (extra)
            form.addField("Extra", "x");
        return form;
    }
    // The same five parts in the same order as the app's own upload, built by hand so that a test
    // can aim them at any post, including one of another user.
    static WebForm uploadForm(int postID) {
        WebForm form;
        form.addField("PostId", QString::number(postID));
        form.addBinaryData("Multimedia.File", tinyPng(), "a.png", "image/png");
        form.addField("Multimedia.FileName", "a");
        form.addField("Multimedia.FileDescription", "a");
        form.addBinaryData("Multimedia.Thumbnail", tinyPng(), "a.png", "image/png");
        return form;
    }

  private slots:
    // The clock starts at a fixed 5 March 2024, 10:00, which makes the creation times predictable.
    // Family tests sign in again on top of this teacher session.
    void init() {
        QVERIFY(startSignedIn(platform, backend, QDateTime(QDate(2024, 3, 5), QTime(10, 0)),
                              kTeacher, kTeacherId));
    }
    void cleanup() { stopSignedIn(platform, backend); }

    void withoutReceiversNothingIsSent() {
        StaffForm form;
        form.title.setText("Salida");
        form.screen.CreatePost();
        QCOMPARE(settledAnswers(*platform, *backend, 0), 0);  // nothing was sent
        QCOMPARE(form.alertText.text(), QStringLiteral("Debes seleccionar receptores"));
        QVERIFY(backend->received("createTeacherPost").isEmpty());
        QCOMPARE(form.create.label(), QStringLiteral("CREAR POST"));
    }

    // The post goes to a group's members: the family in it sees the post with its three files in
    // order, the family outside does not.
    void postWithFilesReachesTheGroupsFamilies() {
        StaffForm form;
        form.choose("group", "Centro de padres", 0);
        form.title.setText("Hoy en el patio");
        form.description.setText("Jugamos con tiza.");
        pickThree(form);
        form.screen.CreatePost();
        QCOMPARE(form.create.label(), QStringLiteral("Cargando"));
        QVERIFY(!form.create.interactable());
        QVERIFY(finished(form));
        QCOMPARE(form.create.label(), QStringLiteral("CREAR POST"));
        QCOMPARE(backend->received("createTeacherPost").size(), 1);
        QCOMPARE(backend->received("addMultimediaToPost").size(), 3);
        QVERIFY(form.created.active());
        QCOMPARE(form.title.text(), QString());
        QCOMPARE(form.description.text(), QString());
        QVERIFY(form.area.instantiatedFileObjects().isEmpty());
        QCOMPARE(form.screen.pendingPostID(), 0);
        platform->clock().advance(3000);
        QVERIFY(platform->waitFor([&] { return !form.created.active(); }));

        QVERIFY(backend->signIn(kGomez));
        const auto post = newestPost();
        QCOMPARE(QString::fromStdString(post.value("title", "")),
                 QStringLiteral("Hoy en el patio"));
        const auto media = post["multimedias"];
        QCOMPARE(media.size(), 3u);
        QVERIFY(backend->signIn(kPerez));
        QVERIFY(newestPost().value("title", "") != "Hoy en el patio");
    }

    // Every upload fails: the user is told which files, the files and inputs stay, and the retry
    // sends them into the same post; only then is the creation confirmed.
    void failedUploadsAreToldKeptAndRetriedIntoTheSamePost() {
        StaffForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Paseo");
        pickThree(form);
        // The failure stays in force for each upload until clearHooks(), so all three files fail
        // while the create request still succeeds.
        backend->server().setFailure("addMultimediaToPost", 500);
        form.screen.CreatePost();
        QVERIFY(finished(form));
        QCOMPARE(backend->received("createTeacherPost").size(), 1);
        QCOMPARE(form.alertText.text(),
                 PostCreationScreen::UploadFailedText({"patio.png", "ronda.JPG", "acto.mp4"}));
        QVERIFY(form.alertText.text().contains("3 archivos"));
        QVERIFY(!form.created.active());
        QCOMPARE(form.title.text(), QStringLiteral("Paseo"));
        QCOMPARE(form.area.instantiatedFileObjects().size(), 3);
        // Kept before the retry, because a successful retry sets the pending id back to 0. The id
        // is compared below with that of the post on the wall, to show that the files reached the
        // first post.
        const int postID = form.screen.pendingPostID();
        QVERIFY(postID > 0);

        backend->server().clearHooks();
        form.screen.RetryFailedUploads();
        // Waits for the confirmation and not just for the button, since the button would also come
        // back after a retry that failed again.
        QVERIFY(platform->waitFor([&] { return form.created.active(); }));
        QVERIFY(finished(form));
        QCOMPARE(backend->received("createTeacherPost").size(), 1);  // no second post
        QCOMPARE(form.screen.pendingPostID(), 0);
        QCOMPARE(form.title.text(), QString());
        QVERIFY(backend->signIn(kGomez));
        const auto post = newestPost();
        QCOMPARE(post.value("id", 0), postID);
        QCOMPARE(post["multimedias"].size(), 3u);
    }

    // Created while the last picked file is still being read: the uploads wait for it, and it
    // goes up with the others into the same post.
    void confirmedStaffPostTakesItsFilesAlong() {
        StaffForm form;
        form.choose("group", "Centro de padres", 0);
        form.title.setText("Patio");
        confirmedPostTakesItsFilesAlong(form, "createTeacherPost");
    }

    void confirmedFamilyPostTakesItsFilesAlong() {
        QVERIFY(backend->signIn(kGomez));
        AutoLoginController::setUserID(kGomezId);
        FamilyForm form;
        form.title.setText("Domingo");
        confirmedPostTakesItsFilesAlong(form, "createParentPost");
    }

    void aFileStillBeingReadGoesUpWithThePost() {
        StaffForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Acto");
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("patio.png", tinyPng())));
        SlowPickedFile slow(files.dir.filePath("acto_lento.mp4"), tinyMp4(256 * 1024),
                            std::chrono::milliseconds(300));
        QVERIFY(slow.ready());
        form.area.FilePickedAndroid(slow.path());
        form.screen.CreatePost();
        QVERIFY(finished(form));
        QVERIFY(slow.written());
        QCOMPARE(backend->received("addMultimediaToPost").size(), 2);
        QVERIFY(form.created.active());
        QVERIFY(form.screen.failedFiles().isEmpty());
        QVERIFY(backend->signIn(kGomez));
        QCOMPARE(newestPost()["multimedias"].size(), 2u);
    }

    // One file the backend refuses (an empty one) is the only one kept and named.
    void onlyTheFilesThatFailedStay() {
        // Title and description stay empty: a receiver is enough for the post to be created.
        StaffForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("patio.png", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("vacio.pdf", "")));
        form.screen.CreatePost();
        QVERIFY(finished(form));
        QCOMPARE(form.screen.failedFiles(), QStringList{"vacio.pdf"});
        // Of the two files picked, the uploaded one has left the area, so a retry sends only the
        // other. This differs from a run without failures, which leaves the files in place.
        QCOMPARE(form.area.instantiatedFileObjects().size(), 1);
        QCOMPARE(form.area.instantiatedFileObjects().first()->fileDataCreated().fileInfo.fullName,
                 QStringLiteral("vacio.pdf"));
        // One failed file takes the singular "archivo"; the test with three failures expects "3
        // archivos".
        QVERIFY(form.alertText.text().contains("1 archivo: vacio.pdf"));
    }

    void failedCreateIsToldAndKeepsEverything_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("alert");
        QTest::newRow("server error")
            << 500
            << QStringLiteral(
                   "No se pudo crear la publicación. Revisa tu conexión e inténtalo "
                   "de nuevo.");
        // No retry mends a post the backend finds too large.
        QTest::newRow("too large") << 413
                                   << QStringLiteral(
                                          "El envío es demasiado grande: acórtalo "
                                          "antes de volver a intentarlo.");
    }

    void failedCreateIsToldAndKeepsEverything() {
        QFETCH(int, status);
        QFETCH(QString, alert);
        StaffForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Reunión");
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("patio.png", tinyPng())));
        backend->server().setFailure("createTeacherPost", status);
        form.screen.CreatePost();
        QVERIFY(finished(form));
        QCOMPARE(form.alertText.text(), alert);
        QVERIFY(backend->received("addMultimediaToPost").isEmpty());
        QCOMPARE(form.title.text(), QStringLiteral("Reunión"));
        QCOMPARE(form.area.instantiatedFileObjects().size(), 1);
        QCOMPARE(form.selected.GetReceiverObjectsAssigned().size(), 1);
    }

    // The create form and the upload forms as a stub standing in for the backend receives them.
    void formsCarryTheirFieldsAndPartsInOrder() {
        StaffForm form;
        form.choose("user", "Familia Gómez", kGomezId);
        form.title.setText("Título");
        form.description.setText("");
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("photo.JPG", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("clip.mp4", "clip bytes")));
        StubHttpServer stub;
        QVERIFY(stub.listen());
        // One reply serves the create request and both uploads.
        stub.setReply(200, kEnvelopeWithId);
        ServicesTestConfig::pointAt(stub.baseUrl());
        form.screen.CreatePost();
        // Three requests are one create and two uploads. The result is kept and checked only after
        // the config points back at the backend: a failing QVERIFY returns at once and would leave
        // later requests aimed at a stub that no longer exists.
        const bool done =
            platform->waitFor([&] { return stub.requests.size() == 3; }) && finished(form);
        ServicesTestConfig::pointAt(backend->baseUrl());
        QVERIFY(done);

        // The create form is URL-encoded, so its body can be parsed like a query string.
        // queryItems() keeps the order, which lets the indexes below check the order of the fields
        // as well. The empty description must be sent, not left out.
        const auto items =
            QUrlQuery(QString::fromUtf8(stub.requests[0].body)).queryItems(QUrl::FullyDecoded);
        QCOMPARE(items.size(), 4);
        QCOMPARE(items[0], (QPair<QString, QString>("Title", "Título")));
        QCOMPARE(items[1], (QPair<QString, QString>("Description", "")));
        QCOMPARE(items[2].first, QStringLiteral("CreationTime"));
        // The exact match needs the test clock to read the same now as when the form was built, so
        // do not advance it in between.
        QCOMPARE(items[2].second, QString::number(Ticks::fromLocal(platform->clock().now())));
        QCOMPARE(items[3],
                 (QPair<QString, QString>("RecieversJson",
                                          R"({"Recievers":[{"GroupName":"","UserId":"1"}]})")));

        // The uploads follow the picking order, so request 1 is photo.JPG and request 2 is
        // clip.mp4. The header is dereferenced unchecked and must be present.
        const auto picture =
            multipartParts(*stub.requests[1].header("Content-Type"), stub.requests[1].body);
        QCOMPARE(picture.size(), 5);
        const QList<QByteArray> names = {"PostId", "Multimedia.File", "Multimedia.FileName",
                                         "Multimedia.FileDescription", "Multimedia.Thumbnail"};
        for (int i = 0; i < 5; ++i)
            QCOMPARE(picture[i].name, names[i]);
        // The id out of kEnvelopeWithId.
        QCOMPARE(picture[0].data, QByteArray("7"));
        // The content comes from tinyPng(), yet the part is declared as JPEG: the declared type
        // does not follow the bytes.
        QCOMPARE(picture[1].contentType, QByteArray("image/jpeg"));
        // Staff uploads are renamed with the user's id in front, unlike the family uploads, which
        // keep the picked name.
        QVERIFY(picture[1].fileName.startsWith(QByteArray::number(kTeacherId) + "_"));
        QCOMPARE(picture[4].data, tinyPng());  // its own thumbnail
        QCOMPARE(picture[4].contentType, QByteArray("image/jpeg"));

        const auto video =
            multipartParts(*stub.requests[2].header("Content-Type"), stub.requests[2].body);
        QCOMPARE(video.size(), 5);
        QCOMPARE(video[1].contentType, QByteArray("video/mp4"));
        QCOMPARE(video[1].data, QByteArray("clip bytes"));
        // A clip has no picture of its own to show, so its thumbnail part carries a placeholder
        // under a fixed name.
        QCOMPARE(video[4].fileName, QByteArray("thumbnail.jpg"));
        QCOMPARE(video[4].contentType, QByteArray("image/jpeg"));
        QVERIFY(video[4].data.startsWith("\xFF\xD8"));  // the placeholder, encoded as JPEG
    }

    void pictureTestIsCaseSensitive_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("picture");
        QTest::newRow("JPG") << "photo.JPG" << true;
        QTest::newRow("jpeg") << "a.jpeg" << true;
        QTest::newRow("HEIC") << "b.HEIC" << true;
        // Mixed case is the point of this row: "JPG" is accepted but "Jpg" is not, so a change
        // that ignores case would fail here.
        QTest::newRow("Jpg") << "photo.Jpg" << false;
        QTest::newRow("mp4") << "clip.mp4" << false;
        // A name without a dot has no extension and must not count as a picture.
        QTest::newRow("none") << "README" << false;
    }
    void pictureTestIsCaseSensitive() {
        QFETCH(QString, name);
        QFETCH(bool, picture);
        QCOMPARE(MultimediaUploadForm::IsPicture(MultimediaUploadForm::ExtensionOf(name)), picture);
    }

    // The family post: three fields, the picked name on the file part, its log lines, a 60-second
    // time-out per upload; and the post shows on the family's own wall.
    void familyPostUsesThePickedNameAndShowsOnItsWall() {
        QVERIFY(backend->signIn(kGomez));
        AutoLoginController::setUserID(kGomezId);
        FamilyForm form;
        form.title.setText("Nuestro domingo");
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0001.jpg", tinyPng())));
        LogRecorder log("jardin.authoring");
        form.screen.CreatePost();
        QVERIFY(finished(form));
        QVERIFY(form.created.active());
        QVERIFY(log.contains("adding multimedia to post"));
        QVERIFY(log.contains("webRequest.downloadHandler.text: "));
        QVERIFY(!log.contains("CreatePostManager AddMultimediaToPost"));
        const auto created = backend->received("createParentPost");
        QCOMPARE(created.size(), 1);
        auto fields = created.first().fields;
        std::sort(fields.begin(), fields.end());
        QCOMPARE(fields, (std::vector<std::string>{"CreationTime", "Description", "Title"}));
        const auto post = newestPost();
        QCOMPARE(QString::fromStdString(post.value("title", "")),
                 QStringLiteral("Nuestro domingo"));
        QCOMPARE(post["multimedias"].size(), 1u);

        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0001.jpg", tinyPng())));
        // A stub answers the post and holds the upload, so the request in flight can be looked at.
        StubHttpServer stub;
        QVERIFY(stub.listen());
        stub.setHandler([](const StubHttpServer::Request& request) {
            StubHttpServer::Reply reply(200, kEnvelopeWithId);
            reply.hold = request.target.startsWith("/api/post/multimedia");
            return reply;
        });
        ServicesTestConfig::pointAt(stub.baseUrl());
        form.screen.CreatePost();
        const bool sent = platform->waitFor([&] { return stub.heldCount() == 1; });
        ServicesTestConfig::pointAt(backend->baseUrl());
        QVERIFY(sent);
        QCOMPARE(stub.requests.size(), 2);
        const auto parts =
            multipartParts(*stub.requests[1].header("Content-Type"), stub.requests[1].body);
        QCOMPARE(parts[1].fileName, QByteArray("IMG_0001.jpg"));
        QCOMPARE(parts[1].contentType, QByteArray("image/jpeg"));
        // The upload the web client sent runs with a time-out of a minute, not the 30 s of the
        // other requests.
        QCOMPARE(WebClient::inFlight(), 1);
        QList<int> timeouts;
        for (const QNetworkReply* reply :
             Platform::instance().network().findChildren<QNetworkReply*>()) {
            if (!reply->isRunning())
                continue;
            QCOMPARE(reply->url().path(), QStringLiteral("/api/post/multimedia"));
            for (const QTimer* timer : reply->findChildren<QTimer*>(Qt::FindDirectChildrenOnly))
                if (timer->isActive())
                    timeouts << timer->interval();
        }
        QCOMPARE(timeouts, QList<int>{60'000});
        stub.answerHeld(StubHttpServer::Reply(200, kEnvelopeWithId));
        QVERIFY(finished(form));
    }

    void familyUploadFailureIsToldAndRetried() {
        QVERIFY(backend->signIn(kGomez));
        AutoLoginController::setUserID(kGomezId);
        FamilyForm form;
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0002.jpg", tinyPng())));
        backend->server().setFailure("addMultimediaToPost", 503);
        form.screen.CreatePost();
        QVERIFY(finished(form));
        // The post itself was created; the 503 hits only the upload, so the file is kept under its
        // picked name for the retry.
        QCOMPARE(form.screen.failedFiles(), QStringList{"IMG_0002.jpg"});
        QVERIFY(!form.created.active());
        backend->server().clearHooks();
        form.screen.RetryFailedUploads();
        QVERIFY(platform->waitFor([&] { return form.created.active(); }));
        QCOMPARE(newestPost()["multimedias"].size(), 1u);
    }

    // Who may create what: staff for receivers, families their own posts, files only into one's
    // own post; undeclared fields are refused. Each refusal carries an envelope error.
    void operationsRefuseWhatIsNotTheCallers() {
        // Chooses the operation and its matching form together: post(true) is a staff post,
        // post(false) a family post, and the second argument adds the undeclared field.
        const auto post = [](bool receivers, bool extra = false) {
            return WebServicesUtility::GetFormPostWebRequest(
                receivers ? GameServices::createTeacherPost : GameServices::createParentPost,
                createForm(receivers, extra));
        };
        const WebResponse created = send(post(true));
        QCOMPARE(created.httpStatus, 200);
        // The id is the data of the first operation in the envelope. It is kept for the family's
        // attempt on the teacher's post below.
        const int teacherPost =
            nlohmann::json::parse(created.body.toStdString())["operations"][0]["data"].get<int>();
        QCOMPARE(send(post(true, true)).httpStatus, 400);
        QCOMPARE(send(post(false)).httpStatus, 403);  // staff do not post as a family

        // The same requests are now sent as a family, so the expected answers swap: the staff post
        // is refused and the family post accepted.
        QVERIFY(backend->signIn(kGomez));
        const WebResponse refused = send(post(true));
        QCOMPARE(refused.httpStatus, 403);
        QVERIFY(
            !nlohmann::json::parse(refused.body.toStdString())["operations"][0]["errors"].empty());
        // A file for somebody else's post is answered with 404, as if the post did not exist, and
        // not with 403.
        QCOMPARE(send(WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost,
                                                                uploadForm(teacherPost)))
                     .httpStatus,
                 404);
        const WebResponse own = send(post(false));
        QCOMPARE(own.httpStatus, 200);
        const int familyPost =
            nlohmann::json::parse(own.body.toStdString())["operations"][0]["data"].get<int>();
        // The same form with only the post id changed is accepted, which shows that the 404 above
        // came from the post and not from the form.
        QCOMPARE(send(WebServicesUtility::GetFormPostWebRequest(GameServices::addMultimediaToPost,
                                                                uploadForm(familyPost)))
                     .httpStatus,
                 200);
    }

    // Going back while the post goes up asks first; the upload ends only when the family says so.
    void familyBackDuringAnUploadAsksFirst() {
        QVERIFY(backend->signIn(kGomez));
        AutoLoginController::setUserID(kGomezId);
        AutoLoginController::performAutoLogin = false;
        FamilyForm form;
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0003.jpg", tinyPng())));
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0004.jpg", tinyPng())));
        QSignalSpy scenes(SceneLoader::instance(), &SceneLoader::sceneRequested);
        backend->server().setDelay("addMultimediaToPost", 300);
        form.screen.CreatePost();
        QVERIFY(platform->waitFor(
            [&] { return backend->received("addMultimediaToPost").size() == 1; }));
        TextLabel* question = form.screen.leaveQuestionTMP();
        QVERIFY(!question->active());
        form.screen.BackToAppScene("AppScene");
        QVERIFY(question->active());
        QCOMPARE(question->text(),
                 QStringLiteral("Se está subiendo la publicación; ¿salir y cancelar la subida?"));
        QCOMPARE(scenes.count(), 0);
        form.screen.StayInEditor();
        QVERIFY(!question->active());
        form.screen.BackToAppScene("AppScene");
        form.screen.ConfirmLeave();
        QCOMPARE(scenes.count(), 1);
        QCOMPARE(scenes.first().first().toString(), QStringLiteral("AppScene"));
        QVERIFY(AutoLoginController::performAutoLogin);
        // The switch happens while this test's screen is still there.
        QVERIFY(
            platform->waitFor([] { return SceneLoader::instance()->sceneName() == "AppScene"; }));
        AutoLoginController::performAutoLogin = false;
        backend->server().clearHooks();
    }

    // The question goes when the upload it asks about has ended: nothing is left to cancel.
    void familyLeaveQuestionGoesWithTheUpload() {
        QVERIFY(backend->signIn(kGomez));
        AutoLoginController::setUserID(kGomezId);
        FamilyForm form;
        QVERIFY(PickedFiles::pick(*platform, form.area, files.write("IMG_0005.jpg", tinyPng())));
        QSignalSpy scenes(SceneLoader::instance(), &SceneLoader::sceneRequested);
        backend->server().setDelay("addMultimediaToPost", 200);
        form.screen.CreatePost();
        QVERIFY(form.screen.busy());
        form.screen.BackToAppScene("AppScene");
        QVERIFY(form.screen.leaveQuestionTMP()->active());
        QVERIFY(finished(form));
        QVERIFY(!form.screen.leaveQuestionTMP()->active());
        form.screen.ConfirmLeave();
        QCOMPARE(scenes.count(), 0);
        backend->server().clearHooks();
        AutoLoginController::performAutoLogin = false;
    }

    void backToTheFamilySceneSignsInAgain() {
        // The flag is static and outlives the test. It is cleared first, so that a true value can
        // only come from BackToAppScene, and cleared again afterwards for the tests that follow.
        AutoLoginController::performAutoLogin = false;
        FamilyForm form;
        form.screen.BackToAppScene("AppScene");
        QVERIFY(AutoLoginController::performAutoLogin);
        AutoLoginController::performAutoLogin = false;
    }
};

QTEST_MAIN(TestPostCreation)
#include "tst_post_creation.moc"
