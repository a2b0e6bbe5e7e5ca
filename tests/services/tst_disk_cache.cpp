#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include "TestPlatform.h"
#include "runtime/Platform.h"
#include "services/AccountCache.h"
#include "services/DiskCache.h"
#include "session/AutoLoginController.h"
#include "session/SessionLogout.h"

using namespace jardin;

namespace {

constexpr QFileDevice::Permissions kOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions kOwnerFolder =
    kOwnerFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;

QByteArray content(int size, char fill) {
    return QByteArray(size, fill);
}

// A step of a cache's use: "put k n" stores n bytes under k, "get k" reads k.
void run(DiskCache& cache, const QStringList& steps) {
    for (const QString& step : steps) {
        const QStringList words = step.split(' ');
        if (words[0] == "put")
            cache.put(words[1], content(words[2].toInt(), words[1].at(0).toLatin1()));
        else
            cache.get(words[1]);
    }
}

QStringList keysIn(const DiskCache& cache, const QStringList& candidates) {
    QStringList kept;
    for (const QString& key : candidates)
        if (cache.contains(key))
            kept << key;
    return kept;
}

}  // namespace

class DiskCacheTest : public QObject {
    Q_OBJECT
  private slots:
    void theLeastRecentlyUsedLeaveFirst_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("all fit") << QStringList{"put a 30", "put b 30", "put c 30"}
                                 << QStringList{"a", "b", "c"};
        QTest::newRow("the oldest leaves")
            << QStringList{"put a 40", "put b 40", "put c 40"} << QStringList{"b", "c"};
        QTest::newRow("a read keeps it")
            << QStringList{"put a 40", "put b 40", "get a", "put c 40"} << QStringList{"a", "c"};
        QTest::newRow("a large one makes room")
            << QStringList{"put a 30", "put b 30", "put c 30", "put d 80"} << QStringList{"d"};
        QTest::newRow("larger than the cache is not kept")
            << QStringList{"put a 30", "put b 101"} << QStringList{"a"};
        QTest::newRow("a replaced content counts once")
            << QStringList{"put a 60", "put a 60", "put b 40"} << QStringList{"a", "b"};
        QTest::newRow("a read of a missing key changes nothing")
            << QStringList{"put a 50", "get z", "put b 50"} << QStringList{"a", "b"};
    }
    void theLeastRecentlyUsedLeaveFirst() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, kept);
        QTemporaryDir dir;
        DiskCache cache(dir.filePath("pictures"), 100);
        run(cache, steps);
        QCOMPARE(keysIn(cache, {"a", "b", "c", "d", "z"}), kept);
        QVERIFY(cache.bytes() <= cache.maxBytes());
        QCOMPARE(QDir(cache.folder()).entryList(QDir::Files).size(), kept.size());
    }

    void aCacheOpenedAgainKeepsItsContentsAndOrder() {
        QTemporaryDir dir;
        {
            DiskCache cache(dir.filePath("pictures"), 100);
            run(cache, {"put a 40", "put b 40"});
            QFile older(cache.folder() + '/' + DiskCache::fileNameOf("a"));
            QVERIFY(older.open(QIODevice::ReadWrite));
            QVERIFY(older.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-60),
                                      QFileDevice::FileModificationTime));
        }
        DiskCache cache(dir.filePath("pictures"), 100);
        QCOMPARE(cache.bytes(), 80);
        QCOMPARE(cache.get("b"), content(40, 'b'));
        run(cache, {"put c 40"});
        QCOMPARE(keysIn(cache, {"a", "b", "c"}), (QStringList{"b", "c"}));
        DiskCache smaller(dir.filePath("pictures"), 50);
        QCOMPARE(smaller.count(), 1);
        QVERIFY(smaller.contains("c"));
    }

    void filesAreTheOwnersOnlyAndNamedAfterAHash() {
        QTemporaryDir dir;
        DiskCache cache(dir.filePath("pictures"), 1000);
        const QString url = "http://127.0.0.1:1/media/../../etc/passwd?x=1";
        cache.put(url, "bytes");
        QCOMPARE(cache.get(url), QByteArray("bytes"));
        QCOMPARE(QFileInfo(cache.folder()).permissions() & 0x7777, kOwnerFolder);
        const QStringList files = QDir(cache.folder()).entryList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QCOMPARE(files.first().size(), 64);
        QCOMPARE(files.first(), DiskCache::fileNameOf(url));
        QVERIFY(!files.first().contains("passwd"));
        QCOMPARE(QFileInfo(cache.folder() + '/' + files.first()).permissions() & 0x7777,
                 kOwnerFile);
    }

    void eachAccountHasItsFolderAndSigningOutWipesIt() {
        test::TestPlatform platform;
        AutoLoginController::setUserID(0);
        QVERIFY(!AccountCache::pictures());

        AutoLoginController::setUserID(7);
        DiskCache* seven = AccountCache::pictures();
        QVERIFY(seven);
        seven->put("http://host/media/a.jpg", "picture of account 7");
        const QString sevenFolder = AccountCache::folder();
        QVERIFY(sevenFolder.startsWith(Platform::instance().cacheFolder() + "/accounts/"));
        QVERIFY(!sevenFolder.contains("7"));
        QCOMPARE(QFileInfo(sevenFolder).permissions() & 0x7777, kOwnerFolder);
        QCOMPARE(QFileInfo(QFileInfo(sevenFolder).path()).permissions() & 0x7777, kOwnerFolder);

        AutoLoginController::setUserID(8);
        QVERIFY(!AccountCache::pictures()->contains("http://host/media/a.jpg"));
        AccountCache::pictures()->put("http://host/media/b.jpg", "picture of account 8");
        const QString eightFolder = AccountCache::folder();
        QVERIFY(eightFolder != sevenFolder);

        AutoLoginController::setUserID(7);
        QCOMPARE(AccountCache::pictures()->get("http://host/media/a.jpg"),
                 QByteArray("picture of account 7"));
        SessionLogout::End();
        QVERIFY(!QFileInfo::exists(sevenFolder));
        QVERIFY(QFileInfo::exists(eightFolder));
        QVERIFY(!AccountCache::pictures()->contains("http://host/media/a.jpg"));
        AutoLoginController::setUserID(0);
    }

    void theSizeIsASetting() {
        test::TestPlatform platform;
        AutoLoginController::setUserID(7);
        QCOMPARE(AccountCache::pictures()->maxBytes(), 200LL * 1024 * 1024);
        Platform::instance().settings().setValue(AccountCache::kPictureMegabytesKey, 1);
        QCOMPARE(AccountCache::pictures()->maxBytes(), 1024LL * 1024);
        AutoLoginController::setUserID(0);
    }
};

QTEST_MAIN(DiskCacheTest)
#include "tst_disk_cache.moc"
