#include <QTest>

#include "LogRecorder.h"
#include "TestPlatform.h"
#include "runtime/Log.h"
#include "runtime/view/TextInput.h"
#include "ui/KeyboardDragHandler.h"
#include "ui/KeyboardScript.h"
#include "ui/MobileKeyboardActivator.h"

using namespace jardin;

class KeyboardTest : public QObject {
    Q_OBJECT
  private slots:
    // QString counts UTF-16 units and an emoji here takes two of them, a surrogate pair. Backspace
    // has to remove both: "hola" plus an emoji is 6 units and must end with 4, not with half a
    // pair.
    void backSpace_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty stays empty") << ""
                                           << "";
        QTest::newRow("one letter") << "a"
                                    << "";
        QTest::newRow("last letter") << "hola"
                                     << "hol";
        QTest::newRow("accented letter")
            << QString::fromUtf8("canción") << QString::fromUtf8("canció");
        QTest::newRow("emoji at the end") << QString::fromUtf8("hola😀") << "hola";
        QTest::newRow("emoji alone") << QString::fromUtf8("😀") << "";
        QTest::newRow("letter after an emoji") << QString::fromUtf8("😀b") << QString::fromUtf8("😀");
        QTest::newRow("two emojis") << QString::fromUtf8("👍😀") << QString::fromUtf8("👍");
        // Half a pair on its own counts as one character, so only that unit goes and the "a"
        // before it stays.
        QTest::newRow("lone high surrogate") << QString("a") + QChar(0xD83D) << "a";
        QTest::newRow("lone low surrogate") << QString("a") + QChar(0xDE00) << "a";
    }

    void backSpace() {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        test::TestPlatform platform;
        TextInput input;
        input.setText(text);
        KeyboardScript keyboard;
        keyboard.setTextField(&input);
        keyboard.complete();

        keyboard.BackSpace();

        QCOMPARE(input.text(), expected);
    }

    void keysAppendToTheTarget() {
        test::TestPlatform platform;
        TextInput input;
        input.setText("Ho");
        KeyboardScript keyboard;
        keyboard.complete();
        // Without a target both calls do nothing. The "x" is not kept for later either, as the
        // final text shows.
        keyboard.alphabetFunction("x");
        keyboard.BackSpace();
        keyboard.setTextField(&input);
        // Keys append to what the field already holds, and one key may carry several characters:
        // "Ho" + "la" + a space with an emoji.
        keyboard.alphabetFunction("la");
        keyboard.alphabetFunction(QString::fromUtf8(" 😀"));
        QCOMPARE(input.text(), QString::fromUtf8("Hola 😀"));
    }

    void layoutsShowOneAtATime() {
        test::TestPlatform platform;
        ViewObject small, big, symbols;
        KeyboardScript keyboard;
        keyboard.setEngLayoutSml(&small);
        keyboard.setEngLayoutBig(&big);
        keyboard.setSymbLayout(&symbols);
        keyboard.complete();

        // Showing one layout hides the other two, whichever was visible before.
        keyboard.ShowLayout(&symbols);
        QVERIFY(!small.active());
        QVERIFY(!big.active());
        QVERIFY(symbols.active());
        keyboard.ShowLayout(&big);
        QVERIFY(big.active());
        QVERIFY(!symbols.active());
        keyboard.CloseAllLayouts();
        QVERIFY(!small.active() && !big.active() && !symbols.active());
        // Null matches no layout, so nothing is shown and all three stay hidden.
        keyboard.ShowLayout(nullptr);
        QVERIFY(!small.active() && !big.active() && !symbols.active());
    }

    void activator_data() {
        QTest::addColumn<bool>("mobile");
        QTest::newRow("phone opens the in-app keyboard") << true;
        QTest::newRow("desktop does nothing") << false;
    }

    void activator() {
        QFETCH(bool, mobile);
        test::TestPlatform platform;
        // The platform flag is static and shared by the whole program, so the old value is kept
        // and put back at the end.
        const bool wasMobile = MobileKeyboardActivator::isMobilePlatform();
        MobileKeyboardActivator::setMobilePlatform(mobile);
        ViewObject keyboardObject;
        // Hidden at first, so that its being active later can only come from the focus change.
        keyboardObject.setActive(false);
        KeyboardScript keyboard;
        keyboard.setViewObject(&keyboardObject);
        keyboard.complete();
        TextInput first, second;
        MobileKeyboardActivator onFirst, onSecond;
        onFirst.setViewObject(&first);
        onSecond.setViewObject(&second);
        onFirst.complete();
        onSecond.complete();

        first.setFocused(true);
        // On a phone, focus shows the keyboard and makes the field its target; on the desktop the
        // keyboard stays hidden and without a target.
        QCOMPARE(keyboardObject.active(), mobile);
        QCOMPARE(keyboard.textField(), mobile ? &first : nullptr);
        // Losing focus does not clear the target; the first field keeps it until the second one
        // gains focus.
        first.setFocused(false);
        QCOMPARE(keyboard.textField(), mobile ? &first : nullptr);
        second.setFocused(true);
        QCOMPARE(keyboard.textField(), mobile ? &second : nullptr);
        MobileKeyboardActivator::setMobilePlatform(wasMobile);
    }

    void dragMovesTheKeyboardOriginToThePointer() {
        test::TestPlatform platform;
        KeyboardDragHandler handler;
        handler.complete();
        handler.OnDrag(QPointF(12, 300));
        QCOMPARE(handler.position(), QPointF(12, 300));
        // Each drag sets the position outright rather than adding to it: the result is (-4,
        // 280.5), not (8, 580.5). Negative coordinates are kept, not cut off at 0.
        handler.OnDrag(QPointF(-4, 280.5));
        QCOMPARE(handler.position(), QPointF(-4, 280.5));
    }
};

QTEST_MAIN(KeyboardTest)
#include "tst_keyboard.moc"
