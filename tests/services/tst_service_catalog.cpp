// The operation catalogue, the endpoint configuration asset and URL resolution.
#include <QDateTime>
#include <QFile>
#include <QMetaEnum>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>
#include "LogRecorder.h"

#include "ServicesTestConfig.h"
#include "TestPlatform.h"
#include "runtime/Component.h"
#include "runtime/Log.h"
#include "services/GameServices.h"
#include "services/GameServicesURLsConfig.h"
#include "services/GameServicesURLsManager.h"
#include "services/WebClient.h"
#include "services/WebServicesUtility.h"

using namespace jardin;

namespace {

const char* const kOperations[] = {"login",
                                   "parent",
                                   "gallery",
                                   "post",
                                   "postFavourite",
                                   "calendar",
                                   "conversation",
                                   "openConversation",
                                   "sendMessage",
                                   "getTeacherPost",
                                   "getSinglePostData",
                                   "getFilters",
                                   "getReceiversByFilter",
                                   "createTeacherPost",
                                   "getNotifications",
                                   "getEventListManagement",
                                   "getEventByID",
                                   "postCalendarEvent",
                                   "addMultimediaToPost",
                                   "getMessageListManagement",
                                   "getSingleConversationInfo",
                                   "createConversation",
                                   "deletePost",
                                   "deleteEvent",
                                   "deleteMessage",
                                   "createParentPost",
                                   "getNotificationsRead",
                                   "getParentFullProfile",
                                   "getAllCatalogs",
                                   "getCatalog",
                                   "getAllDocuments",
                                   "getDocument",
                                   "getDocumentsForCatalog",
                                   "getAllCourses",
                                   "getAlumniByCourse",
                                   "getCourseByID",
                                   "getCategoryWithID",
                                   "getCatalogDocumentsWithID",
                                   "addToFavorites",
                                   "putInfoChild",
                                   "getSubcategoryCatalogWithID",
                                   "removeFromFavorites",
                                   "firebaseFCM",
                                   "createUser",
                                   "logout"};

GameServicesURLsConfig twoEnvironments() {
    GameServicesURLsConfig config;
    config.activeDataBase = DatabaseToAim::development;
    config.environmentsToAim = {{DatabaseToAim::development, "http://dev.example"},
                                {DatabaseToAim::production, "https://prod.example"}};
    config.rawServiceURL = {{GameServices::login, "/api/login"},
                            {GameServices::parent, "/api/parent?id=PARENTID"},
                            {GameServices::post, "/api/post?DATE&AMOUNT"}};
    return config;
}

class Requester : public Component {
    Q_OBJECT
  public:
    QStringList trace;
    Routine requestRoutine() {
        trace << "building";
        WebRequest request = WebServicesUtility::GetGetWebRequest(GameServices::getFilters);
        trace << "built";
        co_await send(request);
        trace << "answered";
    }
};

}  // namespace

class ServiceCatalogTest : public QObject {
    Q_OBJECT
  private slots:
    void init() {
        platform = std::make_unique<test::TestPlatform>();
        test::ServicesTestConfig::reset();
    }
    void cleanup() {
        test::ServicesTestConfig::reset();
        platform.reset();
    }

    void operationNumbersAreFixed() {
        QCOMPARE(std::size(kOperations), size_t(45));
        QCOMPARE(kGameServicesCount, 45);
        const QMetaEnum meta = QMetaEnum::fromType<GameServices>();
        QCOMPARE(meta.keyCount(), 45);
        for (int i = 0; i < 45; ++i) {
            QCOMPARE(meta.value(i), i);
            QCOMPARE(QString(meta.key(i)), QString(kOperations[i]));
            QCOMPARE(serviceName(static_cast<GameServices>(i)), QString(kOperations[i]));
        }
        QCOMPARE(static_cast<int>(GameServices::firebaseFCM), 42);
        QCOMPARE(static_cast<int>(GameServices::createUser), 43);
        QCOMPARE(static_cast<int>(GameServices::logout), 44);
        QCOMPARE(static_cast<int>(GameServices::getNotificationsRead), 26);
        QCOMPARE(serviceName(static_cast<GameServices>(77)), QString("77"));
    }

    // The asset that the app builds in: every operation once, with the number of its name.
    void shippedAssetCoversEveryOperation() {
        QFile file(GameServicesURLsConfig::kResourcePath);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const auto doc = nlohmann::json::parse(file.readAll().toStdString());
        QSet<int> seen;
        for (const auto& entry : doc.at("rawServiceURL")) {
            const int number = entry.at("service").get<int>();
            QVERIFY2(!seen.contains(number), "operation listed twice");
            seen.insert(number);
            QCOMPARE(QString::fromStdString(entry.at("name").get<std::string>()),
                     QString(kOperations[number]));
        }
        QCOMPARE(seen.size(), 45);

        const GameServicesURLsConfig config = GameServicesURLsConfig::load();
        QCOMPARE(config.activeDataBase, DatabaseToAim::development);
        QCOMPARE(config.rawServiceURL.size(), 45);
        QVERIFY(config.baseUrlOf(DatabaseToAim::development).has_value());
        QVERIFY(config.baseUrlOf(DatabaseToAim::production).has_value());
    }

    void resolvesFromTheResource() {
        const GameServicesURLsConfig config = GameServicesURLsConfig::load();
        const QString base = *config.baseUrlOf(config.activeDataBase);
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 base + *config.pathOf(GameServices::login));
        QCOMPARE(GameServicesURLsManager::GetActiveDatabaseToAim(), config.activeDataBase);
    }

    void baseFollowedByPath() {
        GameServicesURLsConfig::setOverride(twoEnvironments());
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 QString("http://dev.example/api/login"));
    }

    void placeholderIsLeftIn() {
        GameServicesURLsConfig::setOverride(twoEnvironments());
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::parent),
                 QString("http://dev.example/api/parent?id=PARENTID"));
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::post),
                 QString("http://dev.example/api/post?DATE&AMOUNT"));
    }

    void firstEntryWins() {
        auto config = twoEnvironments();
        config.rawServiceURL.push_back({GameServices::login, "/second/login"});
        config.rawServiceURL.prepend({GameServices::gallery, "/first/gallery"});
        config.rawServiceURL.push_back({GameServices::gallery, "/second/gallery"});
        config.environmentsToAim.push_back({DatabaseToAim::development, "http://second.dev"});
        GameServicesURLsConfig::setOverride(config);
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 QString("http://dev.example/api/login"));
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::gallery),
                 QString("http://dev.example/first/gallery"));
    }

    void emptyAndMissingPathGiveTheBase() {
        auto config = twoEnvironments();
        config.rawServiceURL.push_back({GameServices::calendar, ""});
        GameServicesURLsConfig::setOverride(config);
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::calendar),
                 QString("http://dev.example"));
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::firebaseFCM),
                 QString("http://dev.example"));
    }

    void switchingEnvironmentChangesOnlyTheBase() {
        const auto shipped = test::ServicesTestConfig::shipped();
        auto dev = shipped;
        dev.activeDataBase = DatabaseToAim::development;
        auto prod = shipped;
        prod.activeDataBase = DatabaseToAim::production;
        const QString devBase = *shipped.baseUrlOf(DatabaseToAim::development);
        const QString prodBase = *shipped.baseUrlOf(DatabaseToAim::production);
        QVERIFY(devBase != prodBase);
        for (int i = 0; i < kGameServicesCount; ++i) {
            const auto service = static_cast<GameServices>(i);
            GameServicesURLsConfig::setOverride(dev);
            const QString a = GameServicesURLsManager::GetServiceUrl(service);
            GameServicesURLsConfig::setOverride(prod);
            const QString b = GameServicesURLsManager::GetServiceUrl(service);
            QVERIFY(a.startsWith(devBase));
            QVERIFY(b.startsWith(prodBase));
            QCOMPARE(a.mid(devBase.size()), b.mid(prodBase.size()));
        }
        QCOMPARE(GameServicesURLsManager::GetActiveDatabaseToAim(), DatabaseToAim::production);
    }

    // A file written again at once (within one step of the file system clock) is not taken as
    // unchanged.
    void aFileWrittenAgainAtOnceIsReadAgain() {
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        auto write = [&](const QByteArray& base) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(R"({"activeDataBase":0,"environmentsToAim":[{"service":0,"serviceURL":")" +
                    base + R"("}],"rawServiceURL":[{"service":0,"name":"login","url":"/l"}]})");
        };
        write("http://one");
        GameServicesURLsConfig::setOverridePath(path);
        QCOMPARE(GameServicesURLsConfig::overridePath(), path);
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 QString("http://one/l"));
        write("http://two");
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 QString("http://two/l"));

        // Empty text goes back to the built-in resource.
        GameServicesURLsConfig::setOverridePath(QString());
        const auto shipped = test::ServicesTestConfig::shipped();
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 *shipped.baseUrlOf(shipped.activeDataBase) + *shipped.pathOf(GameServices::login));
    }

    // Any number of requests read a configuration file once; a change (its contents, its size,
    // its time) has it read again, once; a file that cannot be used is not read again either.
    void aFileIsReadOnceUntilItChanges() {
        test::LogRecorder log(QStringLiteral("jardin.services"));
        const auto reads = [&] { return log.matching("Endpoint configuration read from").size(); };
        QTemporaryDir dir;
        const QString path = dir.filePath("config.json");
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        auto write = [&](const QByteArray& json, const QDateTime& modified) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(json);
            QVERIFY(f.flush());
            QVERIFY(f.setFileTime(modified, QFileDevice::FileModificationTime));
        };
        const auto config = [](const QByteArray& base) {
            return "{\"activeDataBase\":0,\"environmentsToAim\":[{\"service\":0,\"serviceURL\":\"" +
                   base +
                   "\"}],\"rawServiceURL\":[{\"service\":0,\"name\":\"login\",\"url\":\"/l\"}]}";
        };
        const auto resolveTimes = [](int times, const QString& expected) {
            for (int i = 0; i < times; ++i)
                QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login), expected);
        };

        write(config("http://one"), hourAgo);
        GameServicesURLsConfig::setOverridePath(path);
        resolveTimes(50, "http://one/l");
        QCOMPARE(reads(), 1);

        write(config("http://two"), hourAgo.addSecs(1));  // same size, a new time
        resolveTimes(50, "http://two/l");
        QCOMPARE(reads(), 2);

        write(config("http://three"), hourAgo.addSecs(1));  // same time, a new size
        resolveTimes(50, "http://three/l");
        QCOMPARE(reads(), 3);

        write("{ not json", hourAgo);
        for (int i = 0; i < 50; ++i)
            QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                     GameServicesURLsManager::GetServiceUrl(GameServices::login));
        QCOMPARE(reads(), 4);
        write(config("http://four"), hourAgo);
        resolveTimes(1, "http://four/l");
        QCOMPARE(reads(), 5);

        // The built-in resource never changes.
        GameServicesURLsConfig::setOverridePath(QString());
        log.clear();
        for (int i = 0; i < 50; ++i)
            GameServicesURLsManager::GetServiceUrl(GameServices::login);
        QVERIFY(reads() <= 1);
    }

    // The in-memory override comes before the override file.
    void inMemoryOverrideComesFirst() {
        GameServicesURLsConfig::setOverridePath("/nonexistent/config.json");
        GameServicesURLsConfig::setOverride(twoEnvironments());
        QVERIFY(GameServicesURLsConfig::hasOverride());
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(GameServices::login),
                 QString("http://dev.example/api/login"));
        GameServicesURLsConfig::clearOverride();
        QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                 GameServicesURLsManager::GetServiceUrl(GameServices::login));
    }

    void lenientAsset() {
        // Extra keys are ignored; a missing activeDataBase is development; null lists are empty.
        const auto config = GameServicesURLsConfig::parse(
            R"({"comment":"x","rawServiceURL":[{"service":3,"name":"post","url":"/p","more":1}],
                "environmentsToAim":[{"service":0,"serviceURL":"http://d"}]})",
            "inline");
        QCOMPARE(config.activeDataBase, DatabaseToAim::development);
        QCOMPARE(GameServicesURLsManager::GetServiceUrl(config, GameServices::post),
                 QString("http://d/p"));
        const auto empty = GameServicesURLsConfig::parse(R"({"rawServiceURL":null})", "inline");
        QVERIFY(empty.rawServiceURL.isEmpty());
        QVERIFY(empty.environmentsToAim.isEmpty());
    }

    void noEnvironmentIsAConfigurationError() {
        test::LogRecorder log;
        auto config = twoEnvironments();
        config.activeDataBase = DatabaseToAim::production;
        config.environmentsToAim.removeLast();
        GameServicesURLsConfig::setOverride(config);
        QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                 GameServicesURLsManager::GetServiceUrl(GameServices::login));
        QVERIFY(log.contains("Configuration error:"));
        QVERIFY(log.contains("production"));
        // The active environment alone still reads.
        QCOMPARE(GameServicesURLsManager::GetActiveDatabaseToAim(), DatabaseToAim::production);
    }

    void unreadableAssetIsAConfigurationError() {
        test::LogRecorder log;
        GameServicesURLsConfig::setOverridePath("/nonexistent/servicesURLsMaster.json");
        QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                 GameServicesURLsManager::GetServiceUrl(GameServices::login));
        QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                 GameServicesURLsManager::GetActiveDatabaseToAim());
        QVERIFY(log.contains("/nonexistent/servicesURLsMaster.json"));

        QTemporaryDir dir;
        const QString path = dir.filePath("broken.json");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("{ not json");
        f.close();
        GameServicesURLsConfig::setOverridePath(path);
        QVERIFY_THROWS_EXCEPTION(ConfigurationError,
                                 GameServicesURLsManager::GetServiceUrl(GameServices::login));

        QVERIFY_THROWS_EXCEPTION(
            ConfigurationError,
            GameServicesURLsConfig::parse(R"({"activeDataBase":"production"})", "inline"));
        QVERIFY_THROWS_EXCEPTION(
            ConfigurationError,
            GameServicesURLsConfig::parse(R"({"rawServiceURL":{"service":0}})", "inline"));
    }

    // A configuration error ends the task that asked for the URL, before anything is sent;
    // the rest keeps running.
    void configurationErrorEndsTheTask() {
        test::LogRecorder log;
        GameServicesURLsConfig::setOverridePath("/nonexistent/servicesURLsMaster.json");
        Requester requester;
        requester.routines.start(requester.requestRoutine());
        QCOMPARE(requester.trace, QStringList{"building"});
        QCOMPARE(requester.routines.count(), 0);
        QCOMPARE(WebClient::inFlight(), 0);
        QVERIFY(log.contains("Configuration error:"));
        QVERIFY(log.contains("Routine ended by error"));
        platform->tick(3);
        QCOMPARE(requester.trace, QStringList{"building"});
    }

  private:
    std::unique_ptr<test::TestPlatform> platform;
};

QTEST_GUILESS_MAIN(ServiceCatalogTest)
#include "tst_service_catalog.moc"
