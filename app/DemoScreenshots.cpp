#include "DemoScreenshots.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <cstdio>

#include "runtime/Awaitables.h"
#include "runtime/Routine.h"

namespace jardin {

namespace {

constexpr int kStepTimeoutMs = 20000;

// Scene items hang under the Loader in the visual tree, so they are looked up there.
QQuickItem* findVisible(QQuickItem* root, const QString& name) {
    // Searches depth first in child order: a hidden item takes its whole subtree out of the
    // search, and the first visible match wins.
    for (QQuickItem* child : root->childItems()) {
        if (!child->isVisible())
            continue;
        if (child->objectName() == name)
            return child;
        if (auto* found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

QQuickItem* findItem(QQuickWindow* window, const char* name) {
    return findVisible(window->contentItem(), QString::fromLatin1(name));
}

bool isShown(QQuickWindow* window, const char* name) {
    return findItem(window, name) != nullptr;
}

void typeInto(QQuickWindow* window, QQuickItem* field, const QString& text) {
    field->forceActiveFocus();
    // Selecting everything first lets a single Backspace clear text that was already filled in.
    QMetaObject::invokeMethod(field, "selectAll");
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QGuiApplication::sendEvent(window, &erase);
    for (const QChar c : text) {
        // The key code is 0 and the character travels as the event's text, so no mapping from
        // characters to keys is needed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QGuiApplication::sendEvent(window, &release);
    }
}

void clickOn(QQuickWindow* window, QQuickItem* item) {
    const QPointF local(item->width() / 2, item->height() / 2);
    // The events need the point in scene and in screen coordinates; a 200 by 40 item is hit at its
    // local (100, 20).
    const QPointF scene = item->mapToScene(local);
    const QPointF global = window->mapToGlobal(scene.toPoint());
    QMouseEvent press(QEvent::MouseButtonPress, scene, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QGuiApplication::sendEvent(window, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, scene, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QGuiApplication::sendEvent(window, &release);
}

// Waits until the predicate holds or the step's time is up; true when it holds.
Task<bool> waitFor(std::function<bool()> predicate) {
    QElapsedTimer timer;
    timer.start();
    co_await until([&] { return predicate() || timer.elapsed() > kStepTimeoutMs; });
    // Asked once more after the wait, so a condition that comes true right at the deadline still
    // counts.
    co_return predicate();
}

bool save(QQuickWindow* window, const QDir& folder, const QString& name) {
    const QString path = folder.filePath(name);
    if (!window->grabWindow().save(path))
        return false;
    std::printf("%s\n", qPrintable(path));
    std::fflush(stdout);
    return true;
}

void quit(int code) {
    // Queued because exit() has no effect before exec() runs, and main() calls start() ahead of
    // exec().
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [code] { QCoreApplication::exit(code); },
        Qt::QueuedConnection);
}

void fail(const char* message) {
    std::fprintf(stderr, "demo screenshots: %s\n", message);
    quit(1);
}

Routine demoRoutine(QQuickWindow* window, QDir folder, DemoScreenshots::Account account) {
    if (!co_await waitFor([window] { return isShown(window, "loginPanel"); }))
        co_return fail("the login panel did not appear");
    co_await seconds(0.5);  // remembered credentials are filled in on the first frames
    typeInto(window, findItem(window, "emailInput"), account.email);
    typeInto(window, findItem(window, "passInput"), account.password);
    co_await nextFrame();
    if (!save(window, folder, "login.png"))
        co_return fail("could not save login.png");
    clickOn(window, findItem(window, "loginButton"));
    if (!co_await waitFor([window] { return isShown(window, "wallPanel"); }))
        co_return fail("the wall did not appear after signing in");
    co_await seconds(0.5);
    if (!save(window, folder, "wall.png"))
        co_return fail("could not save wall.png");
    quit(0);
}

}  // namespace

QString DemoScreenshots::refusal(const Account& account) {
    if (account.email.isEmpty())
        return QStringLiteral(
            "no account to sign in with: give --demo-account EMAIL and the password on the "
            "first line of standard input (jardin-server --print-accounts lists the demo "
            "accounts)");
    if (account.password.isEmpty())
        return QStringLiteral("no password for %1 on the first line of standard input")
            .arg(account.email);
    return {};
}

QString DemoScreenshots::readPassword() {
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(input.readLine()).remove(QLatin1Char('\n')).remove(QLatin1Char('\r'));
}

void DemoScreenshots::start(QQuickWindow* window, const QString& folder, const Account& account) {
    static auto* routines = new Routines;
    QDir dir(folder);
    if (!window || !dir.mkpath(".")) {
        std::fprintf(stderr, "demo screenshots: cannot use %s\n", qPrintable(folder));
        quit(1);
        return;
    }
    routines->start(demoRoutine(window, dir, account));
}

}  // namespace jardin
