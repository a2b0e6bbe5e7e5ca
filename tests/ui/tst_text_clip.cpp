// Where long texts are cut for showing, and the pieces a whole text is shown in.

#include <QTest>

#include "LongTexts.h"
#include "runtime/view/TextLabel.h"
#include "ui/ClippedText.h"
#include "ui/TextClip.h"

using namespace jardin;

Q_DECLARE_METATYPE(jardin::TextLimits)

namespace {

QString repeated(const QString& unit, int times) {
    QString out;
    for (int i = 0; i < times; ++i)
        out += unit;
    return out;
}

QString lines(int count) {
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("Línea %1").arg(i);
    return out.join(u'\n');
}

// Whether a cut at `at` falls inside a surrogate pair or before a combining mark.
bool splitsACharacter(const QString& text, qsizetype at) {
    if (at <= 0 || at >= text.size())
        return false;
    return text[at].isLowSurrogate() || text[at].isMark() || text[at].unicode() == 0x200D ||
           text[at - 1].unicode() == 0x200D;
}

}  // namespace

class TextClipTest : public QObject {
    Q_OBJECT
  private slots:
    void clipKeepsTheStartOfALongText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextLimits>("limits");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("more");
        const TextLimits small{10, 8};
        QTest::newRow("short text as it is")
            << QStringLiteral("Hola, ¿cómo están?\n\nBesos") << TextClip::kBody
            << QStringLiteral("Hola, ¿cómo están?\n\nBesos") << false;
        QTest::newRow("exactly the limit")
            << test::longUnbroken(500) << TextClip::kBody << test::longUnbroken(500) << false;
        QTest::newRow("after the last word")
            << QStringLiteral("Hoy los niños jugaron en el patio del jardín") << TextLimits{30, 8}
            << QStringLiteral("Hoy los niños jugaron en el…") << true;
        QTest::newRow("long text with spaces")
            << test::longWords(100000) << TextClip::kBody
            << test::longWords(498) + QStringLiteral("…") << true;
        QTest::newRow("no spaces") << test::longUnbroken(100000) << TextClip::kBody
                                   << test::longUnbroken(500) + QStringLiteral("…") << true;
        QTest::newRow("many short lines")
            << lines(2000) << TextClip::kBody << lines(8) + QStringLiteral("…") << true;
        QTest::newRow("lines ended by CR LF")
            << QStringLiteral("Uno\r\nDos\r\nTres") << TextLimits{500, 2}
            << QStringLiteral("Uno\r\nDos…") << true;
        QTest::newRow("a preview is its first line")
            << QStringLiteral("Reunión de apoderados\nel jueves a las 18:00") << TextClip::kPreview
            << QStringLiteral("Reunión de apoderados…") << true;
        QTest::newRow("emoji not cut in half")
            << QStringLiteral("abcdefghi😀xyz") << small << QStringLiteral("abcdefghi…") << true;
        QTest::newRow("flag not cut in half")
            << QStringLiteral("abcdefgh🇪🇸xyz") << small << QStringLiteral("abcdefgh…") << true;
        QTest::newRow("flags after flags")
            << repeated(QStringLiteral("🇪🇸"), 100) << TextLimits{301, 8}
            << repeated(QStringLiteral("🇪🇸"), 75) + QStringLiteral("…") << true;
        QTest::newRow("joined emoji kept whole") << QStringLiteral("abcde👨‍👩‍👧xyz")
                                                 << small << QStringLiteral("abcde…") << true;
        QTest::newRow("combining mark kept with its letter")
            << QStringLiteral("abcdefghie\u0301xyz") << small << QStringLiteral("abcdefghi…")
            << true;
        QTest::newRow("only spaces after the cut")
            << QStringLiteral("Hola") + QString(900, u' ') << TextClip::kBody
            << QStringLiteral("Hola") << false;
    }
    void clipKeepsTheStartOfALongText() {
        QFETCH(QString, text);
        QFETCH(TextLimits, limits);
        QFETCH(QString, shown);
        QFETCH(bool, more);
        const TextClip::Clipped clipped = TextClip::clip(text, limits);
        QCOMPARE(clipped.text, shown);
        QCOMPARE(clipped.more, more);
    }

    // A single character longer than any limit (a letter under a thousand marks) is still cut,
    // between two code points.
    void aCharacterLongerThanTheLimitIsCutAnyway() {
        const QString text = QStringLiteral("a") + QString(1000, QChar(0x0301));
        const TextClip::Clipped clipped = TextClip::clip(text, TextClip::kBody);
        QVERIFY(clipped.more);
        QVERIFY(clipped.text.size() <= TextClip::kBody.characters + 1);
    }

    void piecesHoldTheWholeTextWithinTheirLimits_data() {
        QTest::addColumn<QString>("text");
        QTest::newRow("words") << test::longWords(50000);
        QTest::newRow("no spaces") << test::longUnbroken(50000);
        QTest::newRow("short lines") << lines(3000);
        QTest::newRow("paragraphs") << repeated(test::longWords(700) + "\n\n", 40);
        QTest::newRow("emoji at odd places") << repeated(QStringLiteral("a😀"), 5000);
        QTest::newRow("flags") << repeated(QStringLiteral("x🇪🇸🇨🇱"), 3000);
        QTest::newRow("combining marks") << repeated(QStringLiteral("pingu\u0308ino"), 4000);
        QTest::newRow("CR LF lines") << repeated(QStringLiteral("Hola\r\n"), 3000);
        QTest::newRow("short") << QStringLiteral("Hola");
    }
    void piecesHoldTheWholeTextWithinTheirLimits() {
        QFETCH(QString, text);
        const auto pieces = TextClip::pieces(text, TextClip::kPiece);
        QVERIFY(!pieces.isEmpty());
        QCOMPARE(pieces.first().start, 0);
        QString rebuilt;
        qsizetype end = 0;
        for (const auto& piece : pieces) {
            const QString between = text.mid(end, piece.start - end);
            QVERIFY2(between.isEmpty() || between == "\n" || between == " " || between == "\r\n",
                     qPrintable(QStringLiteral("between pieces: '%1'").arg(between)));
            const QString shown = text.mid(piece.start, piece.length);
            QVERIFY(shown.size() <= TextClip::kPiece.characters);
            QVERIFY(shown.count(u'\n') < TextClip::kPiece.lines);
            QVERIFY(!splitsACharacter(text, piece.start));
            QVERIFY(!splitsACharacter(text, piece.start + piece.length));
            rebuilt += between + shown;
            end = piece.start + piece.length;
        }
        rebuilt += text.mid(end);
        QCOMPARE(rebuilt, text);
    }

    void aClippedTextFollowsItsLabelAndExpands() {
        TextLabel label;
        ClippedText clipped(&label, TextLimits{30, 8}, nullptr);
        label.setText(QStringLiteral("Hoy los niños jugaron en el patio del jardín"));
        QCOMPARE(clipped.text(), QStringLiteral("Hoy los niños jugaron en el…"));
        QVERIFY(clipped.more());
        QCOMPARE(clipped.toggleText(), QStringLiteral("Ver más"));
        QCOMPARE(clipped.pieces()->rowCount(), 0);

        clipped.toggle();
        QVERIFY(clipped.expanded());
        QCOMPARE(clipped.toggleText(), QStringLiteral("Ver menos"));
        QCOMPARE(clipped.pieces()->rowCount(), 1);
        QCOMPARE(clipped.pieces()->piece(0),
                 QStringLiteral("Hoy los niños jugaron en el patio del jardín"));
        clipped.toggle();
        QVERIFY(!clipped.expanded());
        QCOMPARE(clipped.pieces()->rowCount(), 0);

        // A new text starts collapsed; one that fits does not expand.
        clipped.toggle();
        label.setText(QStringLiteral("Mensaje Eliminado"));
        QVERIFY(!clipped.expanded());
        QCOMPARE(clipped.text(), QStringLiteral("Mensaje Eliminado"));
        QVERIFY(!clipped.more());
        clipped.toggle();
        QVERIFY(!clipped.expanded());
    }
};

QTEST_GUILESS_MAIN(TextClipTest)
#include "tst_text_clip.moc"
