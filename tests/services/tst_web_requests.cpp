// Without a network: request builders, URL placeholders, content types, date texts,
// the JSON reader and writer, the response envelope and the certificate validator.
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include "LogRecorder.h"

#include "ServicesTestConfig.h"
#include "TestCertificates.h"
#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/Ticks.h"
#include "services/AcceptAllCertificatesSignedWithASpecificKeyPublicKey.h"
#include "services/CreationRequests.h"
#include "services/DateParser.h"
#include "services/Envelope.h"
#include "services/GameServicesURLsManager.h"
#include "services/Json.h"
#include "services/SessionToken.h"
#include "services/WebServicesUtility.h"

using namespace jardin;

namespace jardin {

// Records of the kind the screens declare.
enum class Kind : qint32 { image = 0, video = 1, none = 2 };

// Serves as a plain field and a list element in Sample and as the payload of an envelope, so one
// small record exercises nesting at each of those depths. Age starts at 0, which is what a null
// list element decodes to.
struct Child {
    QString name;
    qint32 age = 0;
};
// The order of the names matters: the writer emits the fields in this order, and the expected
// texts below spell it out.
JARDIN_RECORD(Child, name, age)

struct Sample {
    // The scalar defaults are mostly not zero or empty, so a test can tell a field left untouched
    // from one overwritten with a blank value: a missing count must stay 7, not become 0.
    QString title = "default";
    qint32 count = 7;
    qint64 ticks = 0;
    bool flag = true;
    double ratio = 0.5;
    QList<QString> tags;
    QList<Child> children;
    // Optional fields keep absent apart from empty. A missing or null note leaves the optional
    // unset, while "" gives a set optional holding an empty text.
    std::optional<QString> note;
    std::optional<QList<qint32>> numbers;
    Child child;
    // The default is 2 rather than the zero enumerator, so a reader that zeroed the field would
    // yield image and be noticed.
    Kind kind = Kind::none;
};
// A new field has to be listed here as well as in the struct, and the full text expected by
// writerWritesEveryFieldInOrder changes with it.
JARDIN_RECORD(Sample, title, count, ticks, flag, ratio, tags, children, note, numbers, child, kind)

}  // namespace jardin

namespace {

// Rows carry these values as int and builders() casts them back.
enum class Builder { Post, Put, Form, Get, Delete };

// One request of each builder; with `withParams` the GET and DELETE placeholders get values.
WebRequest build(Builder builder, GameServices service, bool useToken, bool withParams) {
    // The ñ is one character but two UTF-8 bytes, C3 B1, so comparing the body also checks the
    // encoding.
    const QString json = QString::fromUtf8(R"({"a":"ñ"})");
    // The values fit the placeholders in the chosen service's URL. The post values contain the
    // whole name=value pair because its template has bare keys: DATE becomes
    // fromdate=638451936000000000.
    const UrlParams params =
        service == GameServices::post
            ? UrlParams{{"DATE", "fromdate=638451936000000000"}, {"AMOUNT", "amount=10"}}
            : UrlParams{{"POSTID", "8"}};
    // useToken reaches the POST and PUT builders alone. The other three take no such argument, and
    // their rows expect the bearer header whatever the flag says. Likewise, withParams matters
    // just for GET and DELETE.
    switch (builder) {
        case Builder::Post:
            return WebServicesUtility::GetPostWebRequest(service, json, useToken);
        case Builder::Put:
            return WebServicesUtility::GetPutWebRequest(service, json, useToken);
        case Builder::Form: {
            // The field's content is not compared by builders(), which checks that the request
            // holds a form and that its body is empty.
            WebForm form;
            form.addField("ConversationId", "12");
            return WebServicesUtility::GetFormPostWebRequest(service, form);
        }
        // The overload without a map leaves the placeholder keys in the URL as they stand.
        case Builder::Get:
            return withParams ? WebServicesUtility::GetGetWebRequest(service, params)
                              : WebServicesUtility::GetGetWebRequest(service);
        case Builder::Delete:
            return withParams ? WebServicesUtility::GetDeleteWebRequest(service, params)
                              : WebServicesUtility::GetDeleteWebRequest(service);
    }
    // Reached only by a value outside the enumerators, which a cast from int could produce; it
    // keeps a return on each path.
    return {};
}

}  // namespace

class WebRequestsTest : public QObject {
    Q_OBJECT
  private slots:
    // Qt Test calls this before each test function and again before each data row, so a test may
    // change the token or the configuration without preparing the next one.
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        test::ServicesTestConfig::pointAt("https://backend.test");
        SessionToken::set("tok.en");
    }
    // Runs even when a check has failed and left the test early. It undoes init in reverse order,
    // so the platform is the last to go.
    void cleanup() {
        SessionToken::clear();
        test::ServicesTestConfig::reset();
        platform.reset();
    }

    // --- builders ---------------------------------------------------------------------------

    // Every builder: method, URL (substituted for GET and DELETE only), body and headers in order.
    void builders_data() {
        // Both enums travel as int, and the casts in builders() turn them back.
        QTest::addColumn<int>("builder");
        QTest::addColumn<int>("service");
        QTest::addColumn<bool>("useToken");
        QTest::addColumn<bool>("withParams");
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QList<QByteArray>>("headers");
        // The lists are concatenated in the order in which the headers must appear: json + bearer
        // means Content-Type, Accept, Authorization. List comparison is order-sensitive, so
        // swapped headers fail the row.
        const QList<QByteArray> json{"Content-Type: application/json", "Accept: text/json"};
        const QList<QByteArray> bearer{"Authorization: Bearer tok.en"};
        const QByteArray body = QString::fromUtf8(R"({"a":"ñ"})").toUtf8();
        QTest::newRow("POST with token")
            << int(Builder::Post) << int(GameServices::getReceiversByFilter) << true << false
            << QByteArray("POST") << "https://backend.test/api/filters/receivers" << body
            << json + bearer;
        // With useToken false there must be no Authorization header at all, although init has set
        // a token that could be sent.
        QTest::newRow("POST without token")
            << int(Builder::Post) << int(GameServices::login) << false << false
            << QByteArray("POST") << "https://backend.test/api/login" << body << json;
        QTest::newRow("PUT with token")
            << int(Builder::Put) << int(GameServices::putInfoChild) << true << false
            << QByteArray("PUT") << "https://backend.test/api/child" << body << json + bearer;
        QTest::newRow("PUT without token")
            << int(Builder::Put) << int(GameServices::putInfoChild) << false << false
            << QByteArray("PUT") << "https://backend.test/api/child" << body << json;
        // Only the bearer header: the content type is the form encoder's own.
        QTest::newRow("form POST")
            << int(Builder::Form) << int(GameServices::sendMessage) << true << false
            << QByteArray("POST") << "https://backend.test/api/conversation/message" << QByteArray()
            << bearer;
        // GET has no body but still carries both JSON headers. The URL shows the raw template,
        // with DATE and AMOUNT untouched.
        QTest::newRow("GET, no map")
            << int(Builder::Get) << int(GameServices::post) << true << false << QByteArray("GET")
            << "https://backend.test/api/post?DATE&AMOUNT" << QByteArray() << json + bearer;
        // Each key is replaced by a complete pair: DATE gives fromdate=638451936000000000 and
        // AMOUNT gives amount=10, while the & between them comes from the template.
        QTest::newRow("GET, substituted")
            << int(Builder::Get) << int(GameServices::post) << true << true << QByteArray("GET")
            << "https://backend.test/api/post?fromdate=638451936000000000&"
               "amount=10"
            << QByteArray() << json + bearer;
        QTest::newRow("DELETE, no map")
            << int(Builder::Delete) << int(GameServices::deletePost) << true << false
            << QByteArray("DELETE") << "https://backend.test/api/post/delete?id=POSTID"
            << QByteArray() << json + bearer;
        // Here the template already has the parameter name, so only the value is supplied:
        // id=POSTID becomes id=8.
        QTest::newRow("DELETE, substituted")
            << int(Builder::Delete) << int(GameServices::deletePost) << true << true
            << QByteArray("DELETE") << "https://backend.test/api/post/delete?id=8" << QByteArray()
            << json + bearer;
    }
    void builders() {
        QFETCH(int, builder);
        QFETCH(int, service);
        QFETCH(bool, useToken);
        QFETCH(bool, withParams);
        QFETCH(QByteArray, method);
        QFETCH(QString, url);
        QFETCH(QByteArray, body);
        QFETCH(QList<QByteArray>, headers);
        // The request is built from plain values and nothing is sent, so the checks below read its
        // fields directly.
        const WebRequest r = build(Builder(builder), GameServices(service), useToken, withParams);
        QCOMPARE(r.methodName(), method);
        QCOMPARE(r.url, url);
        QCOMPARE(r.body, body);
        // Each header is flattened to "Name: value", so a single comparison covers names, values,
        // order and the absence of extra headers.
        QList<QByteArray> sent;
        for (const auto& [name, value] : r.headers)
            sent << name + ": " + value;
        QCOMPARE(sent, headers);
        // A form is present for the form builder and absent for the rest, which lets a sender tell
        // the two kinds of payload apart.
        QCOMPARE(bool(r.form), Builder(builder) == Builder::Form);
        // No builder sets a timeout, whereas each must attach a certificate handler.
        QVERIFY(!r.timeoutMs);
        QVERIFY(r.certificateHandler);
        QCOMPARE(r.service, GameServices(service));
    }

    // The content type follows from the fields: text alone is URL-encoded, and a single file turns
    // the whole form into multipart.
    void formBuilderKeepsTheForm() {
        WebForm form;
        form.addField("ConversationId", "12");
        QCOMPARE(WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form)
                     .form->contentType(),
                 QByteArray("application/x-www-form-urlencoded"));
        // The same form is extended and used again, so the second request must show both the text
        // field and the file, two fields in all.
        form.addBinaryData("File", "bytes", "7_x.jpg", "image/jpeg");
        const WebRequest withFile =
            WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form);
        QCOMPARE(withFile.form->contentType(), QByteArray("multipart/form-data"));
        QCOMPARE(withFile.form->fields().size(), 2);
    }

    // Read when built; before login it goes out empty, with every builder that sends it.
    void tokenIsReadWhenBuilt() {
        // The token is copied into the header at build time. A request built under "first" keeps
        // it after the token changes, so a request held back for later goes out with the old
        // token.
        SessionToken::set("first");
        const WebRequest r = WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        SessionToken::set("second");
        QCOMPARE(r.header("Authorization"), QByteArray("Bearer first"));
        QCOMPARE(
            WebServicesUtility::GetGetWebRequest(GameServices::getFilters).header("Authorization"),
            QByteArray("Bearer second"));
        // Clearing the token does not drop the header: it remains as "Bearer " with the trailing
        // space and nothing after it.
        SessionToken::clear();
        for (Builder builder :
             {Builder::Post, Builder::Put, Builder::Form, Builder::Get, Builder::Delete})
            QCOMPARE(build(builder, GameServices::getFilters, true, false).header("Authorization"),
                     QByteArray("Bearer "));
    }

    // --- creation requests ------------------------------------------------------------------

    // Sends of one form, in order: the content, how its answer went (created, failed, or not
    // come yet) and which earlier send's key it must carry (-1: a key none before had).
    void creationKeys_data() {
        QTest::addColumn<QStringList>("contents");
        QTest::addColumn<QList<int>>("outcomes");
        QTest::addColumn<QList<int>>("sameKeyAs");
        constexpr int created = 1, failed = 0, waiting = -1, fresh = -1;
        QTest::newRow("retry after a failure")
            << QStringList{"a", "a", "a"} << QList<int>{failed, failed, created}
            << QList<int>{fresh, 0, 0};
        QTest::newRow("the same content after a success")
            << QStringList{"a", "a"} << QList<int>{created, created} << QList<int>{fresh, fresh};
        QTest::newRow("changed content")
            << QStringList{"a", "ab"} << QList<int>{failed, failed} << QList<int>{fresh, fresh};
        QTest::newRow("back to the content that failed")
            << QStringList{"a", "b", "a", "b"} << QList<int>{failed, failed, created, created}
            << QList<int>{fresh, fresh, 0, 1};
        QTest::newRow("the same content while the first is on its way")
            << QStringList{"a", "a"} << QList<int>{waiting, created} << QList<int>{fresh, fresh};
        QTest::newRow("parts that only join the same")
            << QStringList{"ab|c", "a|bc"} << QList<int>{failed, failed}
            << QList<int>{fresh, fresh};
    }
    void creationKeys() {
        QFETCH(QStringList, contents);
        QFETCH(QList<int>, outcomes);
        QFETCH(QList<int>, sameKeyAs);
        CreationRequests creations;
        QList<WebRequest> sent;
        for (int i = 0; i < contents.size(); ++i) {
            CreationRequests::Content content;
            for (const QString& part : contents[i].split('|'))
                content << part.toUtf8();
            platform->clock().setNow(platform->clock().now().addSecs(60));
            sent << creations.forContent(content, [&] {
                WebForm form;
                form.addField("Text", contents[i]);
                form.addField("Time", QString::number(Ticks::fromLocal(platform->clock().now())));
                return WebServicesUtility::GetFormPostWebRequest(GameServices::sendMessage, form);
            });
            const QByteArray key = WebServicesUtility::IdempotencyKeyOf(sent[i]);
            QVERIFY(!QUuid::fromString(QString::fromLatin1(key)).isNull());
            QCOMPARE(sent[i].header("Idempotency-Key"), key);
            if (sameKeyAs[i] >= 0) {
                QCOMPARE(key, WebServicesUtility::IdempotencyKeyOf(sent[sameKeyAs[i]]));
                // The same request: its body as first built, not one of the later clock.
                QCOMPARE(sent[i].form->urlEncoded(), sent[sameKeyAs[i]].form->urlEncoded());
            } else {
                for (int k = 0; k < i; ++k)
                    QVERIFY(key != WebServicesUtility::IdempotencyKeyOf(sent[k]));
            }
            if (outcomes[i] >= 0)
                creations.sent(sent[i], outcomes[i] == 1);
        }
    }

    // A creation sent again goes with the session's token of then, and its key only once.
    void retriedCreationCarriesTheCurrentToken() {
        CreationRequests creations;
        SessionToken::set("first");
        const auto build = [] {
            return WebServicesUtility::GetPostWebRequest(GameServices::createUser, "{}", true);
        };
        const WebRequest first = creations.forContent({"{}"}, build);
        creations.sent(first, false);
        QCOMPARE(creations.keptKey({"{}"}), WebServicesUtility::IdempotencyKeyOf(first));
        QVERIFY(creations.keptKey({"{ }"}).isEmpty());
        SessionToken::set("second");
        const WebRequest again = creations.forContent({"{}"}, build);
        QCOMPARE(again.header("Authorization"), QByteArray("Bearer second"));
        QCOMPARE(again.headerNames().count("Idempotency-Key"), 1);
        QCOMPARE(WebServicesUtility::IdempotencyKeyOf(again),
                 WebServicesUtility::IdempotencyKeyOf(first));
        QCOMPARE(again.body, first.body);
        QVERIFY(creations.keptKey({"{}"}).isEmpty());  // on its way, not kept
    }

    // Both requests stay alive while their handlers are compared, so one cannot have taken over
    // memory released by the other.
    void eachRequestHasItsOwnValidator() {
        const WebRequest a = WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        const WebRequest b = WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        QVERIFY(a.certificateHandler && b.certificateHandler);
        QVERIFY(a.certificateHandler != b.certificateHandler);
    }

    void buildersThrowOnConfigurationErrors() {
        // Only the active database is set and the rest of the configuration keeps its defaults.
        // Building then throws at once, before a request exists, so callers must expect
        // ConfigurationError from the builder itself and not from the sending step.
        GameServicesURLsConfig config;
        config.activeDataBase = DatabaseToAim::production;
        GameServicesURLsConfig::setOverride(config);
        for (Builder builder :
             {Builder::Post, Builder::Put, Builder::Form, Builder::Get, Builder::Delete})
            QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                     build(builder, GameServices::post, true, false));
    }

    // --- forms ------------------------------------------------------------------------------

    void urlEncodedForm() {
        // Text is encoded as UTF-8 and then percent-escaped: ¿ becomes %C2%BF and é becomes
        // %C3%A9. A space is written %20 rather than +, and a literal + becomes %2B, so the two
        // cannot be confused on decoding.
        WebForm form;
        form.addField("Message", QString::fromUtf8("¿Qué tal? a+b & c=d/é"));
        form.addField("CreationDate", "638451936000000000");
        // An empty value is still sent, as "Empty=", in the order in which the fields were added.
        form.addField("Empty", "");
        QVERIFY(!form.hasFiles());
        QCOMPARE(form.urlEncoded(),
                 QByteArray("Message=%C2%BFQu%C3%A9%20tal%3F%20a%2Bb%20%26%20c%3Dd%2F%C3%A9"
                            "&CreationDate=638451936000000000&Empty="));
        QCOMPARE(form.value("Message"), QString::fromUtf8("¿Qué tal? a+b & c=d/é"));
        // A name that was not added gives no value, which differs from a field whose text is
        // empty.
        QVERIFY(!form.value("Missing"));
    }

    void fileDefaults() {
        WebForm form;
        // With just a name and the bytes given, the file name and MIME type fall back to generic
        // defaults.
        form.addBinaryData("File", "x");
        QCOMPARE(form.field("File")->fileName, QString("file.dat"));
        QCOMPARE(form.field("File")->mimeType, QString("application/octet-stream"));
        QVERIFY(form.field("File")->isFile);
        // value() answers for text fields only; a file's bytes have to be reached through field().
        QVERIFY(!form.value("File"));
    }

    // --- placeholders -----------------------------------------------------------------------

    void placeholderOrder() {
        // "DATE" first, then "AMOUNT"; a value containing a later key is replaced again.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl(
                     "/api/x?DATE&AMOUNT", {{"DATE", "d=AMOUNT"}, {"AMOUNT", "a=5"}}),
                 QString("/api/x?d=a=5&a=5"));
        // The other order: "AMOUNT" is replaced first and the DATE value's AMOUNT stays.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl(
                     "/api/x?DATE&AMOUNT", {{"AMOUNT", "a=5"}, {"DATE", "d=AMOUNT"}}),
                 QString("/api/x?d=AMOUNT&a=5"));
    }

    // Replacement covers the path as well as the query, so a key must not occur by chance
    // elsewhere in a template: all three IDs here become 9.
    void placeholderEveryOccurrence() {
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("/a/ID/b/ID?x=ID", {{"ID", "9"}}),
                 QString("/a/9/b/9?x=9"));
        // Non-overlapping, left to right.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("AAA", {{"AA", "b"}}), QString("bA"));
    }

    void placeholderCaseAndEscaping() {
        // Keys are case-sensitive, so the lower-case date stays. Values go in unescaped: the & in
        // "x y&z" would start a new query parameter, so callers must escape a value themselves
        // where that matters.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("/p?date&DATE", {{"DATE", "x y&z"}}),
                 QString("/p?date&x y&z"));
        // A key that does not occur is ignored without an error, and the unmatched MONTH stays in
        // the URL.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("/p?MONTH", {{"YEAR", "2024"}}),
                 QString("/p?MONTH"));
        // An empty key leaves the URL as it is. A plain QString::replace with an empty search text
        // would insert the value around each character.
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("/p", {{"", "x"}}), QString("/p"));
        // The notifications flag placeholder is the text "true".
        QCOMPARE(WebServicesUtility::GetFormatedServiceUrl("/api/notifications/read?read=true",
                                                           {{"true", "false"}}),
                 QString("/api/notifications/read?read=false"));
    }

    // --- content types ----------------------------------------------------------------------

    void contentTypes_data() {
        // The argument may be a bare extension or a whole file name. Rows come in lower and upper
        // case because those two spellings are the ones recognised.
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("type");
        QTest::newRow("png") << ".png"
                             << "image/png";
        QTest::newRow("PNG") << "photo.PNG"
                             << "image/png";
        QTest::newRow("heic") << ".heic"
                              << "image/heic";
        QTest::newRow("HEIC") << ".HEIC"
                              << "image/heic";
        QTest::newRow("jpeg") << ".jpeg"
                              << "image/jpeg";
        QTest::newRow("JPEG") << ".JPEG"
                              << "image/jpeg";
        QTest::newRow("JPG") << ".JPG"
                             << "image/jpeg";
        QTest::newRow("jpg") << ".jpg"
                             << "image/jpeg";
        QTest::newRow("mp4") << ".mp4"
                             << "video/mp4";
        QTest::newRow("MP4") << ".MP4"
                             << "video/mp4";
        QTest::newRow("mov") << ".mov"
                             << "video/quicktime";
        QTest::newRow("MOV") << "clip.MOV"
                             << "video/quicktime";
        QTest::newRow("pdf") << ".pdf"
                             << "application/pdf";
        QTest::newRow("PDF") << ".PDF"
                             << "application/pdf";
        // Mixed case is not recognised, so "Pdf" gets the generic type although "pdf" and "PDF"
        // are known. The next row shows the same for "Jpg".
        QTest::newRow("Pdf") << "scan.Pdf"
                             << "application/octet-stream";
        QTest::newRow("Jpg") << ".Jpg"
                             << "application/octet-stream";
        // The last extension does not decide. When two known ones occur, a fixed precedence does,
        // so .jpg.mp4 is reported as image/jpeg and not as a video.
        QTest::newRow("jpg before mp4") << ".jpg.mp4"
                                        << "image/jpeg";
        QTest::newRow("png before heic") << ".heic.png"
                                         << "image/png";
        QTest::newRow("txt") << ".txt"
                             << "application/octet-stream";
        // Empty input is not an error; it ends in the same generic type as an unknown extension.
        QTest::newRow("empty") << ""
                               << "application/octet-stream";
    }
    void contentTypes() {
        QFETCH(QString, argument);
        QFETCH(QString, type);
        // The recorder has to exist before the call, since the call itself writes the one expected
        // line. The argument is logged unchanged, even when it is empty.
        test::LogRecorder log;
        QCOMPARE(WebServicesUtility::GetFileContentType(argument), type);
        QCOMPARE(log.lines(), QStringList{"fileExtension: " + argument});
    }

    // --- dates ------------------------------------------------------------------------------

    void formatedDate_data() {
        // Day, hour and minute have two digits and the month is a Spanish word. The year and the
        // seconds are not shown.
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("text");
        QTest::newRow("example") << "2021-03-04T09:05:00"
                                 << "04 de marzo a las 09:05";
        QTest::newRow("christmas") << "2021-12-25T18:30:00"
                                   << "25 de diciembre a las 18:30";
        // Text that cannot be parsed is shown as the minimum date, 1 January of year 1 at
        // midnight, so callers get a plausible-looking text instead of an error.
        QTest::newRow("unparseable") << "mañana"
                                     << "01 de enero a las 00:00";
        QTest::newRow("empty") << ""
                               << "01 de enero a las 00:00";
        // Seven fractional digits are accepted, and the time is cut to the minute without
        // rounding: 23:59:59.1234567 stays 23:59 on the same day.
        QTest::newRow("fraction") << "2024-09-01T23:59:59.1234567"
                                  << "01 de septiembre a las 23:59";
        QTest::newRow("utc kept") << "2024-06-10T08:00:00Z"
                                  << "10 de junio a las 08:00";
        // The offset is read past, not applied: 08:00+05:00 is shown as 08:00, where a conversion
        // to UTC would give 03:00.
        QTest::newRow("offset kept") << "2024-06-10T08:00:00+05:00"
                                     << "10 de junio a las 08:00";
        QTest::newRow("space") << "2024-02-29 07:03:00"
                               << "29 de febrero a las 07:03";
        QTest::newRow("date only") << "2024-05-02"
                                   << "02 de mayo a las 00:00";
        // Slashed dates are day first, so 04/03/2021 is 4 March and not 3 April.
        QTest::newRow("day first") << "04/03/2021 09:05:00"
                                   << "04 de marzo a las 09:05";
        // 30 February is not rolled over into March; the whole text counts as unparseable and
        // gives the minimum date.
        QTest::newRow("invalid day") << "2021-02-30T10:00:00"
                                     << "01 de enero a las 00:00";
    }
    void formatedDate() {
        QFETCH(QString, raw);
        QFETCH(QString, text);
        QCOMPARE(WebServicesUtility::GetFormatedDate(raw), text);
    }

    // Wall-clock dates are read without a time zone: a midnight that the device's zone skips
    // (Chile on 2024-09-08, Paraguay on 2024-10-06, Cuba on 2024-03-10) is a date like any other,
    // and every date keeps the ticks of its text. Also run under TZ=America/Santiago and
    // TZ=Asia/Tokyo.
    void wallClockDatesKeepTheirTicks_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("ticks");
        QTest::addColumn<QString>("shown");
        QTest::newRow("ordinary day")
            << "2024-03-05T00:00:00" << 638451936000000000LL << "05/03/2024 00:00";
        QTest::newRow("Chile skips midnight")
            << "2024-09-08T00:00:00" << 638613504000000000LL << "08/09/2024 00:00";
        QTest::newRow("inside the skipped hour")
            << "2024-09-08T00:30:00" << 638613522000000000LL << "08/09/2024 00:30";
        QTest::newRow("date alone") << "2024-09-08" << 638613504000000000LL << "08/09/2024 00:00";
        QTest::newRow("day first") << "08/09/2024" << 638613504000000000LL << "08/09/2024 00:00";
        QTest::newRow("with a zone")
            << "2024-09-08T00:00:00Z" << 638613504000000000LL << "08/09/2024 00:00";
        QTest::newRow("Paraguay skips midnight")
            << "2024-10-06T00:00:00" << 638637696000000000LL << "06/10/2024 00:00";
        QTest::newRow("hour lived twice in Chile")
            << "2024-04-06T23:30:00" << 638480430000000000LL << "06/04/2024 23:30";
        QTest::newRow("with fractions")
            << "2021-03-04T09:05:07.250" << 637504455072500000LL << "04/03/2021 09:05";
    }
    void wallClockDatesKeepTheirTicks() {
        QFETCH(QString, text);
        QFETCH(qint64, ticks);
        QFETCH(QString, shown);
        const std::optional<QDateTime> date = DateParser::parse(text);
        QVERIFY(date.has_value());
        QVERIFY(date->isValid());
        QCOMPARE(Ticks::fromLocal(*date), ticks);
        QCOMPARE(date->toString("dd/MM/yyyy HH:mm"), shown);
        // The page anchor one second earlier stays on the same clock.
        QCOMPARE(Ticks::fromLocal(date->addSecs(-1)), ticks - 10'000'000);
    }

    void dateParser() {
        QCOMPARE(DateParser::parse("2021-03-04T09:05:07.250"),
                 DateParser::wallClock(QDate(2021, 3, 4), QTime(9, 5, 7, 250)));
        QCOMPARE(DateParser::parse("  2021-03-04T09:05  "),
                 DateParser::wallClock(QDate(2021, 3, 4), QTime(9, 5)));
        QVERIFY(!DateParser::parse("not a date"));
        QVERIFY(!DateParser::parse("2021-13-01"));
        QCOMPARE(DateParser::parseOrMinimum("x"),
                 DateParser::wallClock(QDate(1, 1, 1), QTime(0, 0)));
        QCOMPARE(DateParser::parse("Thu, 04 Mar 2021 09:05:00 GMT"),
                 DateParser::wallClock(QDate(2021, 3, 4), QTime(9, 5)));
        QCOMPARE(DateParser::parse("Thu, 04 Mar 2021 09:05:00 +0100"),
                 DateParser::wallClock(QDate(2021, 3, 4), QTime(9, 5)));
    }

    // --- JSON reader and writer -------------------------------------------------------------

    void readerDefaults() {
        // A key missing from the text leaves the member's initialiser in force, so an empty object
        // decodes successfully into a default Sample.
        const auto absent = decodeJson<Sample>(QByteArray("{}"));
        QVERIFY(absent);
        QCOMPARE(absent->title, QString("default"));
        QCOMPARE(absent->count, 7);
        QCOMPARE(absent->flag, true);
        QVERIFY(!absent->note);
        QVERIFY(!absent->numbers);
        QCOMPARE(absent->kind, Kind::none);

        // A null is treated like a missing key for each kind of field, so count stays 7. The
        // unknown key, with its nested object and list, must be skipped without failing the
        // document.
        const auto nulls = decodeJson<Sample>(QByteArray(
            R"({"title":null,"count":null,"flag":null,"tags":null,"children":null,"note":null,
                "numbers":null,"child":null,"kind":null,"unknown":{"deep":[1,2]}})"));
        QVERIFY(nulls);
        QCOMPARE(nulls->title, QString("default"));
        QCOMPARE(nulls->count, 7);
        QVERIFY(nulls->tags.isEmpty());
        QVERIFY(!nulls->note);
    }

    void readerValues() {
        // A null inside a list is not dropped. It becomes a default element and keeps its
        // position, so ["a",null,"c"] has three entries with an empty text in the middle. The
        // whole number 2 is also accepted for the double field.
        const auto s = decodeJson<Sample>(QString::fromUtf8(
            R"({"title":"Año","count":-3,"ticks":638451936000000000,"flag":false,"ratio":2,
                "tags":["a",null,"c"],"children":[{"name":"Sofía","age":4},null,{"age":5}],
                "note":"","numbers":[],"child":{"name":"Mateo"},"kind":1})"));
        QVERIFY(s);
        QCOMPARE(s->title, QString::fromUtf8("Año"));
        QCOMPARE(s->count, -3);
        QCOMPARE(s->ticks, Q_INT64_C(638451936000000000));
        QCOMPARE(s->flag, false);
        QCOMPARE(s->ratio, 2.0);
        QCOMPARE(s->tags, (QStringList{"a", "", "c"}));
        QCOMPARE(s->children.size(), 3);
        QCOMPARE(s->children[0].name, QString::fromUtf8("Sofía"));
        // The null between the two children became a default Child, so the one with age 5 is still
        // at index 2.
        QCOMPARE(s->children[1].age, 0);
        QCOMPARE(s->children[2].age, 5);
        // Absent and empty differ for optional fields.
        QVERIFY(s->note && s->note->isEmpty());
        QVERIFY(s->numbers && s->numbers->isEmpty());
        QCOMPARE(s->child.name, QString("Mateo"));
        QCOMPARE(s->kind, Kind::video);
    }

    void readerRejectsWrongTypes_data() {
        QTest::addColumn<QByteArray>("body");
        // Each row makes the whole decode fail: one bad field anywhere yields no record at all,
        // not a partly filled one.
        QTest::newRow("not json") << QByteArray("<html>oops</html>");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("truncated") << QByteArray(R"({"title":"x")");
        // Values are not converted between JSON types: "3" is no number, 3 is no text and 1 is no
        // boolean.
        QTest::newRow("text as number") << QByteArray(R"({"count":"3"})");
        QTest::newRow("number as text") << QByteArray(R"({"title":3})");
        QTest::newRow("number as bool") << QByteArray(R"({"flag":1})");
        QTest::newRow("object as list") << QByteArray(R"({"tags":{}})");
        QTest::newRow("list as object") << QByteArray(R"({"child":[]})");
        QTest::newRow("deep") << QByteArray(R"({"children":[{"name":false}]})");
        QTest::newRow("top list") << QByteArray(R"([1,2])");
        QTest::newRow("enum as text") << QByteArray(R"({"kind":"video"})");
        // 4294967297 is 2^32 + 1. Cut to 32 bits it would pass as 1, so the range must be checked
        // before narrowing.
        QTest::newRow("32 bits wrapped") << QByteArray(R"({"count":4294967297})");
        QTest::newRow("below 32 bits") << QByteArray(R"({"count":-2147483649})");
        // Converting a double this large to an integer type is undefined behaviour in C++, so it
        // has to be rejected before the cast.
        QTest::newRow("huge float as 32 bits") << QByteArray(R"({"count":1e300})");
        QTest::newRow("huge float as 64 bits") << QByteArray(R"({"ticks":1e300})");
        // This is 2^64 - 1, which would turn into -1 if its bits were taken as a signed 64-bit
        // number.
        QTest::newRow("over 64 bits") << QByteArray(R"({"ticks":18446744073709551615})");
        // The range check applies to list elements too, and one bad element rejects the document.
        QTest::newRow("out of range in a list") << QByteArray(R"({"numbers":[1,4294967297]})");
        QTest::newRow("enum out of range") << QByteArray(R"({"kind":1e300})");
    }

    // The edges of a field's range are values like any other.
    void readerRangeEdges() {
        // The largest 64-bit value cannot be held exactly by a double, which would round it up to
        // 2^63, so integers must not pass through floating point. 4.0 is accepted for an integer
        // because it has no fractional part.
        const auto s = decodeJson<Sample>(QByteArray(
            R"({"count":-2147483648,"ticks":9223372036854775807,"numbers":[2147483647,4.0]})"));
        QVERIFY(s);
        QCOMPARE(s->count, std::numeric_limits<qint32>::min());
        QCOMPARE(s->ticks, std::numeric_limits<qint64>::max());
        QCOMPARE(*s->numbers, (QList<qint32>{2147483647, 4}));
    }
    void readerRejectsWrongTypes() {
        QFETCH(QByteArray, body);
        // A failed decode must also fill in the error text, so that a caller has something to log.
        QString error;
        QVERIFY(!decodeJson<Sample>(body, &error));
        QVERIFY(!error.isEmpty());
    }

    void writerWritesEveryFieldInOrder() {
        Sample s;
        // The note is left unset on purpose: the writer emits it as null instead of leaving the
        // key out. The enum is written as its number, 0 for image.
        s.tags = {"x"};
        s.children = {{"Ana", 3}};
        s.numbers = QList<qint32>{1, 2};
        s.kind = Kind::image;
        QCOMPARE(encodeJson(s),
                 QString(R"({"title":"default","count":7,"ticks":0,"flag":true,"ratio":0.5,)"
                         R"("tags":["x"],"children":[{"name":"Ana","age":3}],"note":null,)"
                         R"("numbers":[1,2],"child":{"name":"","age":0},"kind":0})"));
        // The inner quotes are escaped while the í stays as UTF-8 text. The indented form uses two
        // spaces per level and ends without a newline.
        const Child c{QString::fromUtf8("Sofía \"S\""), 4};
        QCOMPARE(encodeJson(c, true),
                 QString::fromUtf8("{\n  \"name\": \"Sofía \\\"S\\\"\",\n  \"age\": 4\n}"));
        // What the writer writes, the reader reads back.
        const auto back = decodeJson<Sample>(encodeJson(s));
        QVERIFY(back);
        QCOMPARE(back->children[0].name, QString("Ana"));
        QCOMPARE(*back->numbers, (QList<qint32>{1, 2}));
        // An unset optional survives the round trip, because it is written as null and null is
        // read as unset.
        QVERIFY(!back->note);
    }

    // --- envelope ---------------------------------------------------------------------------

    void envelopeDecoding() {
        // The payload type is a template argument, so the same envelope carries a record here and
        // plain booleans and numbers further down.
        const auto e = decodeJson<WebServiceOperation<Child>>(QByteArray(
            R"({"operations":[{"dataType":"Child","errors":[],"data":{"name":"Ana","age":3}}]})"));
        QVERIFY(e && e->operations);
        QCOMPARE(e->operations->size(), 1);
        QCOMPARE(e->operations->first().dataType, QString("Child"));
        QVERIFY(!e->ErrorInOperation());
        QCOMPARE(e->firstData()->name, QString("Ana"));

        // An object without operations still decodes. Such a reply reports no error and has no
        // data either, so callers need to check firstData() before dereferencing it, not just
        // ErrorInOperation().
        const auto noOps = decodeJson<WebServiceOperation<Child>>(QByteArray(R"({"other":1})"));
        QVERIFY(noOps && !noOps->operations);
        QVERIFY(!noOps->ErrorInOperation());
        QVERIFY(!noOps->firstData());

        const auto noData = decodeJson<WebServiceOperation<Child>>(
            QByteArray(R"({"operations":[{"errors":null,"data":null}]})"));
        // A null payload leaves the operation in the list but gives no first data, so a present
        // operation does not promise a value.
        QVERIFY(noData && noData->operations && !noData->firstData());

        const auto flag =
            decodeJson<WebServiceOperation<bool>>(QByteArray(R"({"operations":[{"data":true}]})"));
        // The member access binds first, so the star dereferences what firstData() returns. The
        // value is compared, not merely its presence.
        QCOMPARE(*flag->firstData(), true);
        const auto number =
            decodeJson<WebServiceOperation<qint32>>(QByteArray(R"({"operations":[{"data":42}]})"));
        QCOMPARE(*number->firstData(), 42);
        // The wrong type for the data is a body that cannot be decoded.
        QVERIFY(
            !decodeJson<WebServiceOperation<bool>>(QByteArray(R"({"operations":[{"data":[]}]})")));
        QVERIFY(!decodeJson<WebServiceOperation<Child>>(QByteArray(R"({"operations":{}})")));
    }

    void errorInOperation_data() {
        // Each row states the verdict and the logged lines separately, because the two can differ
        // for the same body.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("error");
        QTest::addColumn<QStringList>("logged");
        QTest::newRow("none") << QByteArray(R"({"operations":[{"errors":[]}]})") << false
                              << QStringList{};
        QTest::newRow("absent") << QByteArray(R"({"operations":[{"data":1}]})") << false
                                << QStringList{};
        QTest::newRow("one") << QByteArray(
                                    R"({"operations":[{"errors":[{"message":"boom","id":3}]}]})")
                             << true << QStringList{"Error: boom"};
        // The verdict looks at the first message of an operation's error list: it is empty here,
        // so the result is false although the second has text. Logging goes through both and
        // prints a line for each.
        QTest::newRow("first empty, second set")
            << QByteArray(R"({"operations":[{"errors":[{"message":""},{"message":"second"}]}]})")
            << false << QStringList{"Error: ", "Error: second"};
        // A missing message decodes to an empty text, so this row behaves exactly like the one
        // before it.
        QTest::newRow("first without message")
            << QByteArray(R"({"operations":[{"errors":[{"id":1},{"message":"second"}]}]})") << false
            << QStringList{"Error: ", "Error: second"};
        // An operation with an empty error list does not end the search; the second operation's
        // first message, "late", makes the verdict true.
        QTest::newRow("later operation")
            << QByteArray(
                   R"({"operations":[{"errors":[]},{"errors":[{"message":"late"},{"message":"more"}]}]})")
            << true << QStringList{"Error: late", "Error: more"};
        QTest::newRow("empty list") << QByteArray(R"({"operations":[]})") << false << QStringList{};
        QTest::newRow("no operations") << QByteArray(R"({})") << false << QStringList{};
    }
    void errorInOperation() {
        QFETCH(QByteArray, body);
        QFETCH(bool, error);
        QFETCH(QStringList, logged);
        const auto e = decodeJson<WebServiceOperation<qint32>>(body);
        QVERIFY(e);
        // The verdict is taken before the recorder is created, so the lines compared below come
        // from DebugErrorsInOperation() alone.
        QCOMPARE(e->ErrorInOperation(), error);
        test::LogRecorder log;
        e->DebugErrorsInOperation();
        QCOMPARE(log.lines(), logged);
    }

    // --- certificate validator --------------------------------------------------------------

    void subjectPublicKey_data() {
        // The two key kinds differ in size and inner structure, so the key has to be found by
        // walking the certificate and not at a fixed offset.
        QTest::addColumn<bool>("rsa");
        QTest::newRow("P-256") << false;
        QTest::newRow("RSA") << true;
    }
    void subjectPublicKey() {
        QFETCH(bool, rsa);
        QTemporaryDir dir;
        test::TestCertificate cert;
        // The helper reports failure through its result, so a certificate that could not be made
        // stops the test here and not in a confusing comparison later.
        QVERIFY(test::writeTestCertificate(dir.path(), "k", "IP:127.0.0.1", rsa, cert));
        QCOMPARE(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey(cert.der),
                 cert.publicKeyBits);
        // Bytes that are no certificate give an empty result and no exception. The second case
        // cuts a real certificate in half, so its declared lengths run past the end of the data
        // and must be checked while reading.
        QVERIFY(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey("junk")
                    .isEmpty());
        QVERIFY(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::subjectPublicKey(
                    cert.der.left(cert.der.size() / 2))
                    .isEmpty());
    }

    void validateCertificate() {
        QTemporaryDir dir;
        test::TestCertificate cert, other;
        QVERIFY(test::writeTestCertificate(dir.path(), "a", "IP:127.0.0.1", false, cert));
        // The second certificate has a key of its own but is otherwise made with the same
        // settings, so the key is what tells the two apart below.
        QVERIFY(test::writeTestCertificate(dir.path(), "b", "IP:127.0.0.1", false, other));
        auto& settings = Platform::instance().settings();
        // One validator serves the whole test while PUB_KEY changes around it, so the setting has
        // to be read at each call and not kept from construction.
        const AcceptAllCertificatesSignedWithASpecificKeyPublicKey validator;

        // Not configured: every certificate that passed standard validation is accepted.
        QVERIFY(AcceptAllCertificatesSignedWithASpecificKeyPublicKey::PUB_KEY().isEmpty());
        QVERIFY(validator.ValidateCertificate(cert.der));
        QVERIFY(validator.ValidateCertificate(other.der));

        // Configured: the hexadecimal key text, compared case-insensitively.
        settings.setValue("PUB_KEY", QString::fromLatin1(cert.publicKeyBits.toHex().toUpper()));
        QVERIFY(validator.ValidateCertificate(cert.der));
        QVERIFY(!validator.ValidateCertificate(other.der));
        // Once a key is configured, data from which no key can be extracted is rejected.
        QVERIFY(!validator.ValidateCertificate(QByteArray("not a certificate")));
        // Space and line breaks around the configured text are ignored, as a pasted key may bring
        // them along. The hex digits are lower case here and were upper case above, and both must
        // match.
        settings.setValue("PUB_KEY", " " + QString::fromLatin1(cert.publicKeyBits.toHex()) + "\n");
        QVERIFY(validator.ValidateCertificate(cert.der));
        settings.setValue("PUB_KEY", QString());
        QVERIFY(validator.ValidateCertificate(other.der));
    }

  private:
    // Created in init and destroyed in cleanup, so no platform state held by this object passes
    // from one test to the next.
    std::unique_ptr<test::TestPlatform> platform;
};

// Runs with a QCoreApplication, so no display is needed. The moc file is included after the class
// because a Q_OBJECT class defined in a .cpp needs its generated code in the same translation
// unit.
QTEST_GUILESS_MAIN(WebRequestsTest)
#include "tst_web_requests.moc"
