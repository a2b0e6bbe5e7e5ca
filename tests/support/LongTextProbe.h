#pragma once

#include <QDir>
#include <QElapsedTimer>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <algorithm>

#include "QmlScene.h"
#include "ui/TextClip.h"

namespace jardin::test {

// What a test reads of a long text's view (LongTextView): how long a frame takes and which
// pieces of the whole text are on screen.

// Far above a frame, far below what laying out a whole long text took: it holds under the
// sanitizers too.
inline constexpr double kLongTextFrameBoundMs = 2000;

// Wall-clock time of one frame of `window`: polish, layout, synchronisation and drawing.
inline double frameMs(QQuickWindow& window) {
    QElapsedTimer clock;
    clock.start();
    window.grabWindow();
    return clock.nsecsElapsed() / 1e6;
}

// Wall-clock time from showing a scene whose data has arrived to its first frame drawn: every
// layout of the texts falls in it (a window not shown lays nothing out). -1 when not exposed.
inline double firstFrameMs(QmlScene& scene, QQuickWindow& window) {
    QElapsedTimer clock;
    clock.start();
    if (!scene.showIn(window))
        return -1;
    window.grabWindow();
    return clock.nsecsElapsed() / 1e6;
}

// Saves what `window` shows under the test output folder, when there is one.
inline void screenshot(QQuickWindow& window, const QString& name) {
    const QString out = qEnvironmentVariable("JARDIN_TEST_OUTPUT");
    if (out.isEmpty())
        return;
    QDir().mkpath(out);
    window.grabWindow().save(out + QLatin1Char('/') + QString(name).replace(u' ', u'-'));
}

// The texts of the pieces that `list` (the view's "_pieces" list) shows now, top to bottom.
inline QStringList shownPieces(QQuickItem* list) {
    auto* content = list->property("contentItem").value<QQuickItem*>();
    if (!content)
        return {};
    const qreal top = list->property("contentY").toReal();
    const qreal bottom = top + list->height();
    QList<QQuickItem*> shown;
    for (QQuickItem* child : content->childItems())
        if (child->isVisible() && child->property("piece").isValid() && child->y() < bottom &&
            child->y() + child->height() > top)
            shown << child;
    std::sort(shown.begin(), shown.end(),
              [](QQuickItem* a, QQuickItem* b) { return a->y() < b->y(); });
    QStringList texts;
    for (QQuickItem* piece : shown)
        texts << piece->property("text").toString();
    return texts;
}

// Taps "Ver más" on a long text's view and walks its whole text, each frame within the bound:
// the pieces replace `clipped`, the first piece is the start of `text`, the last one shown at the
// end of the list is its end; then "Ver menos" shows `clipped` again. `shot` names the
// screenshot of the end.
inline void walkExpandedText(QQuickWindow& window, QQuickItem* clipped, QQuickItem* toggle,
                             QQuickItem* pieces, const QString& text, const QString& shot) {
    const auto all = TextClip::pieces(text, TextClip::kPiece);
    QmlScene::tap(window, toggle);
    double ms = frameMs(window);
    QVERIFY2(ms < kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
    QVERIFY(pieces->isVisible() && !clipped->isVisible());
    QCOMPARE(toggle->property("text").toString(), QStringLiteral("Ver menos"));
    QCOMPARE(pieces->property("count").toInt(), all.size());
    QCOMPARE(shownPieces(pieces).value(0), text.left(all.first().length));
    QMetaObject::invokeMethod(pieces, "positionViewAtEnd");
    ms = frameMs(window);
    QVERIFY2(ms < kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
    const QStringList atTheEnd = shownPieces(pieces);
    QVERIFY(!atTheEnd.isEmpty());
    QCOMPARE(atTheEnd.last(), text.mid(all.last().start));
    screenshot(window, shot);

    QmlScene::tap(window, toggle);
    ms = frameMs(window);
    QVERIFY2(ms < kLongTextFrameBoundMs, qPrintable(QString::number(ms)));
    QVERIFY(clipped->isVisible() && !pieces->isVisible());
    QCOMPARE(toggle->property("text").toString(), QStringLiteral("Ver más"));
}

}  // namespace jardin::test
