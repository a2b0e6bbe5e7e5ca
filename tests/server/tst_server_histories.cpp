// The demo server at real sizes: the multiplied demo data set (seedScale) and what the lists cost.
// The staff histories, a conversation's details, the wall and the conversation lists read through
// indexes, so the rows a request walks through whole tables do not grow with the posts and
// conversations stored; each group conversation still answers with its own members.

#include <httplib.h>

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

#include <memory>
#include <string>

#include "DemoServer.h"

using jardin::server::DemoServer;

namespace {

constexpr const char* kFamily = "familia.gomez@jardin.demo";
constexpr const char* kStaff = "maestra.ana@jardin.demo";
constexpr int kLargeScale = 30;
constexpr const char* kGroupTitle = "Salida al museo";

// One server and a client for it.
struct Seeded {
    std::unique_ptr<DemoServer> server;
    std::unique_ptr<httplib::Client> client;

    bool start(int scale) {
        DemoServer::Options options;
        options.seedScale = scale;
        server = std::make_unique<DemoServer>(options);
        if (!server->start())
            return false;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->port());
        return true;
    }
    QJsonValue get(const char* email, const std::string& path) {
        const httplib::Headers bearer{{"Authorization", "Bearer " + server->issueTokenFor(email)}};
        const auto result = client->Get(path, bearer);
        if (!result || result->status != 200)
            return QJsonValue(QJsonValue::Undefined);
        return QJsonDocument::fromJson(QByteArray::fromStdString(result->body))
            .object()
            .value("operations")
            .toArray()
            .at(0)
            .toObject()
            .value("data");
    }
    // The rows walked through whole tables while answering `path`.
    qint64 tableScansOf(const char* email, const std::string& path) {
        const qint64 before = server->tableScanSteps();
        if (get(email, path).isUndefined())
            return -1;
        return server->tableScanSteps() - before;
    }
    QJsonArray staffConversations() {
        return get(kStaff, "/api/teacher/conversations")
            .toObject()
            .value("generalConversations")
            .toArray();
    }
    int firstGroupId() {
        for (const auto& entry : staffConversations())
            if (entry.toObject().value("title").toString() == kGroupTitle)
                return entry.toObject().value("id").toInt();
        return 0;
    }
};

int count(const QJsonArray& entries, const std::function<bool(const QJsonObject&)>& which) {
    int n = 0;
    for (const auto& entry : entries)
        n += which(entry.toObject());
    return n;
}

}  // namespace

class TestServerHistories : public QObject {
    Q_OBJECT

    Seeded small_, large_;

  private slots:
    void initTestCase() {
        QVERIFY(small_.start(1));
        QVERIFY(large_.start(kLargeScale));
    }

    void seedScaleMultipliesPostsAndConversations() {
        const auto posts = [](Seeded& seeded) {
            return seeded.get(kStaff, "/api/teacher/posts").toObject().value("posts").toArray();
        };
        QCOMPARE(posts(large_).size(), kLargeScale * posts(small_).size());
        // Copies are older, a day apart per copy: the newest posts are the demo's own.
        QCOMPARE(posts(large_).at(0).toObject().value("title"),
                 posts(small_).at(0).toObject().value("title"));
        QCOMPARE(posts(large_).at(0).toObject().value("date"),
                 posts(small_).at(0).toObject().value("date"));

        // A family has one default conversation with each member of staff: those are not copied.
        const auto isDefault = [](const QJsonObject& entry) {
            return entry.value("isDefault").toBool();
        };
        const QJsonArray smallList = small_.staffConversations();
        const QJsonArray largeList = large_.staffConversations();
        const int defaults = count(smallList, isDefault);
        QVERIFY(defaults > 0);
        QCOMPARE(count(largeList, isDefault), defaults);
        QCOMPARE(largeList.size(), defaults + kLargeScale * (smallList.size() - defaults));
        const auto isGroup = [](const QJsonObject& entry) {
            return entry.value("title").toString() == kGroupTitle;
        };
        QCOMPARE(count(smallList, isGroup), 1);
        QCOMPARE(count(largeList, isGroup), kLargeScale);
    }

    // Every copy of the conversation sent to two families at once is a group of its own: its
    // details name its two families with their own conversations, and its last message is the
    // answer that came in it.
    void eachGroupAnswersWithItsOwnMembers() {
        QSet<int> conversationsSeen;
        for (const auto& value : large_.staffConversations()) {
            const QJsonObject entry = value.toObject();
            if (entry.value("title").toString() != kGroupTitle)
                continue;
            QCOMPARE(entry.value("lastMessage").toObject().value("text").toString(),
                     QStringLiteral("Autorización firmada, gracias."));
            const QJsonObject details =
                large_
                    .get(kStaff, "/api/teacher/conversation?id=" +
                                     std::to_string(entry.value("id").toInt()))
                    .toObject()
                    .value("details")
                    .toArray()
                    .at(0)
                    .toObject();
            const QJsonArray users = details.value("usersRecievers").toArray();
            QCOMPARE(users.size(), 2);
            for (const auto& user : users) {
                const int conversation = user.toObject().value("conversationId").toInt();
                QVERIFY(!conversationsSeen.contains(conversation));
                conversationsSeen.insert(conversation);
            }
            QCOMPARE(details.value("messages").toArray().size(), 1);
            QCOMPARE(details.value("recievers").toArray().size(), 2);
        }
        QCOMPARE(conversationsSeen.size(), 2 * kLargeScale);
    }

    void listsReadNoWholeTable_data() {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("path");  // "GROUP" stands for the group conversation's id
        // Ticks (100 ns since the year 1) of a "now" after every seeded date.
        const qint64 later =
            (QDateTime(QDate(2100, 1, 1), QTime(0, 0), Qt::UTC).toSecsSinceEpoch() +
             62135596800LL) *
            10000000LL;
        QTest::newRow("staff post history") << kStaff << "/api/teacher/posts";
        QTest::newRow("staff message history") << kStaff << "/api/teacher/conversations";
        QTest::newRow("staff conversation details")
            << kStaff << "/api/teacher/conversation?id=GROUP";
        const QString page = QStringLiteral("=%1&amount=10").arg(later);
        QTest::newRow("family wall") << kFamily << "/api/post?fromdate" + page;
        QTest::newRow("staff wall") << kStaff << "/api/post?fromdate" + page;
        QTest::newRow("family conversations") << kFamily << "/api/conversation?date" + page;
        QTest::newRow("staff conversations") << kStaff << "/api/conversation?date" + page;
    }
    // With the posts and conversations thirty times over, a request walks as many rows of whole
    // tables as with the demo data (none that grow with it).
    void listsReadNoWholeTable() {
        QFETCH(QString, email);
        QFETCH(QString, path);
        const auto scans = [&](Seeded& seeded) {
            const std::string resolved =
                QString(path)
                    .replace("GROUP", QString::number(seeded.firstGroupId()))
                    .toStdString();
            return seeded.tableScansOf(qPrintable(email), resolved);
        };
        const qint64 small = scans(small_);
        QVERIFY(small >= 0);
        QCOMPARE(scans(large_), small);
    }
};

QTEST_GUILESS_MAIN(TestServerHistories)
#include "tst_server_histories.moc"
