// The shipped program: it carries no credential, and its screenshot mode signs in only with an
// account its caller gives (the password on standard input), refusing clearly otherwise.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "DemoData.h"

class TestAppProgram : public QObject {
    Q_OBJECT

  private slots:
    void carriesNoDemoPassword() {
        QFile program(QStringLiteral(JARDIN_APP_PROGRAM));
        QVERIFY2(program.open(QIODevice::ReadOnly), qPrintable(program.fileName()));
        const QByteArray bytes = program.readAll();
        QVERIFY(bytes.size() > 100000);
        QVERIFY(!bytes.contains(jardin::server::kDemoPassword));
    }

    void screenshotModeRefusesWithoutAnAccount_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("message");
        QTest::newRow("no account")
            << QStringList() << QByteArray(jardin::server::kDemoPassword) + "\n"
            << "jardin: no account to sign in with: give --demo-account EMAIL and the password "
               "on the first line of standard input (jardin-server --print-accounts lists the "
               "demo accounts)";
        QTest::newRow("no password")
            << QStringList{"--demo-account", "familia.gomez@jardin.demo"} << QByteArray()
            << "jardin: no password for familia.gomez@jardin.demo on the "
               "first line of standard input";
        QTest::newRow("empty password")
            << QStringList{"--demo-account", "familia.gomez@jardin.demo"} << QByteArray("\n")
            << "jardin: no password for familia.gomez@jardin.demo on the first line of standard "
               "input";
    }
    void screenshotModeRefusesWithoutAnAccount() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString shots = dir.filePath("shots");
        QProcess app;
        app.start(QStringLiteral(JARDIN_APP_PROGRAM),
                  QStringList{"--demo-screenshots", shots} + arguments);
        QVERIFY(app.waitForStarted());
        app.write(input);
        app.closeWriteChannel();
        QVERIFY(app.waitForFinished(30000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 2);
        QCOMPARE(QString::fromUtf8(app.readAllStandardError()).trimmed(), message);
        QVERIFY(!QDir(shots).exists());
    }
};

QTEST_GUILESS_MAIN(TestAppProgram)
#include "tst_app_program.moc"
