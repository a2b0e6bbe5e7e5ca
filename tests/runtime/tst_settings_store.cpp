#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

#include "runtime/SettingsStore.h"

using namespace jardin;

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    kOwnerOnlyFile | QFileDevice::ExeOwner | QFileDevice::ExeUser;
constexpr QFileDevice::Permissions kWorldReadable =
    kOwnerOnlyFile | QFileDevice::ReadGroup | QFileDevice::ReadOther;

enum class Flush { Sync, Background, Destroy };

}  // namespace

// The settings file holds the account's e-mail and the push token: nobody but its owner reads it.
class SettingsStoreTest : public QObject {
    Q_OBJECT
  private slots:
    void theFileIsOwnerOnlyAfterEveryWrite_data() {
        QTest::addColumn<bool>("fileExistedWorldReadable");
        QTest::addColumn<int>("flush");
        QTest::newRow("new file, sync") << false << int(Flush::Sync);
        QTest::newRow("new file, app to the background") << false << int(Flush::Background);
        QTest::newRow("new file, store destroyed") << false << int(Flush::Destroy);
        QTest::newRow("world-readable file, sync") << true << int(Flush::Sync);
        QTest::newRow("world-readable file, store destroyed") << true << int(Flush::Destroy);
    }
    void theFileIsOwnerOnlyAfterEveryWrite() {
        QFETCH(bool, fileExistedWorldReadable);
        QFETCH(int, flush);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath("jardin");
        const QString path = folder + "/settings.ini";
        if (fileExistedWorldReadable) {
            QVERIFY(QDir().mkpath(folder));
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("[General]\nold=1\n");
            old.close();
            QVERIFY(old.setPermissions(kWorldReadable));
        }

        auto store = std::make_unique<SettingsStore>(path, QSettings::IniFormat);
        store->setValue("email", "ana.perez@example.com");
        switch (Flush(flush)) {
            case Flush::Sync:
                store->sync();
                break;
            case Flush::Background:
                store->applicationStateChanged(Qt::ApplicationSuspended);
                break;
            case Flush::Destroy:
                store.reset();
                break;
        }

        QFile written(path);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY(written.readAll().contains("ana.perez@example.com"));
        QCOMPARE(QFileInfo(path).permissions(), kOwnerOnlyFile);
        if (!fileExistedWorldReadable)
            QCOMPARE(QFileInfo(folder).permissions(), kOwnerOnlyFolder);
    }

    void aFileWidenedWhileOpenIsMadeOwnerOnlyAgainOnTheNextWrite() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath("settings.ini");
        SettingsStore store(path, QSettings::IniFormat);
        store.setValue("a", 1);
        store.sync();
        QVERIFY(QFile::setPermissions(path, kWorldReadable));
        store.setValue("a", 2);
        store.sync();
        QCOMPARE(QFileInfo(path).permissions(), kOwnerOnlyFile);
    }
};

QTEST_GUILESS_MAIN(SettingsStoreTest)
#include "tst_settings_store.moc"
