/*
 * Writes the texts of the demo library as PDF pages and paints the portraits of the demo families.
 * Both work from constant tables and a number that counts from 1: writeLibraryDocument looks up
 * one entry of kDocuments, and paintPortrait uses one index into three colour tables. Nothing is
 * random and no state is kept between calls, so they may run in any order. The two count functions
 * tell the caller how far to number.
 */
#include "LibraryArt.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>

#include <iterator>

namespace {

// Plain pointers to string literals, so nothing is owned or freed. The bytes are UTF-8 and must
// pass through QString::fromUtf8 before they are drawn.
struct LibraryText {
    const char* title;
    const char* kind;
    const char* body;
};

// The position sets the document number: the first entry is 1, the tenth is 10. Appending an entry
// raises libraryDocumentCount() by itself; reordering changes which text a numbered file holds.
const LibraryText kDocuments[] = {
    {"Los pollitos dicen", "Canción",
     "Los pollitos dicen pío, pío, pío,\ncuando tienen hambre, cuando tienen frío.\n\n"
     "La gallina busca el maíz y el trigo,\nles da la comida y les presta abrigo.\n\n"
     "Bajo sus dos alas, acurrucaditos,\nduermen los pollitos hasta el otro día."},
    {"Arroz con leche", "Canción",
     "Arroz con leche, me quiero casar\ncon una señorita de la capital,\n"
     "que sepa coser, que sepa bordar,\nque sepa abrir la puerta para ir a jugar."},
    {"Duérmete mi niño", "Canción de cuna",
     "Duérmete mi niño, duérmete mi amor,\nduérmete pedazo de mi corazón.\n\n"
     "Este niño lindo que nació de día\nquiere que lo lleven a la dulcería."},
    {"El conejo que quería volar", "Cuento",
     "Había una vez un conejo llamado Tito que miraba a los pájaros todas las tardes. "
     "Un día les preguntó cómo se aprendía a volar. Los pájaros rieron con cariño y le "
     "enseñaron algo mejor: a saltar tan alto que casi tocaba las nubes.\n\n"
     "Desde entonces Tito salta cada tarde, y sus amigos del huerto aplauden cada salto."},
    {"La tortuga y el arcoíris", "Cuento",
     "Una tortuga muy lenta quería encontrar los siete colores del arcoíris. Encontró el "
     "rojo en una frutilla, el naranjo en una zanahoria, el amarillo en el sol, el verde en "
     "una hoja, el azul en el cielo, el añil en una flor y el violeta en una uva.\n\n"
     "Cuando llegó a casa, el arcoíris completo brillaba sobre su caparazón."},
    {"El juego de las estatuas", "Juego",
     "1. Elijan una canción alegre.\n2. Mientras suena, todos bailan.\n"
     "3. Cuando la música se detiene, ¡todos quietos como estatuas!\n"
     "4. Quien se mueve, elige la próxima canción."},
    {"Colors and shapes", "English",
     "Red – rojo     Blue – azul     Yellow – amarillo     Green – verde\n\n"
     "Circle – círculo     Square – cuadrado     Triangle – triángulo     Star – estrella\n\n"
     "Let's play: find something red and round at home!"},
    {"Huerto en un vaso", "Actividad",
     "Necesitas: un vaso transparente, algodón, agua y tres porotos.\n\n"
     "1. Pon el algodón húmedo en el vaso.\n2. Coloca los porotos junto al vidrio.\n"
     "3. Deja el vaso cerca de una ventana y riega un poquito cada día.\n"
     "4. Dibujen juntos cómo crece la planta."},
    {"Rutinas para dormir", "Crianza",
     "Una rutina tranquila ayuda a los niños a dormir mejor: baño tibio, pijama, un cuento "
     "y luz suave. Intenten mantener el mismo horario cada noche y apagar las pantallas una "
     "hora antes de acostarse."},
    {"Colación saludable", "Salud",
     "Ideas para la colación del jardín: fruta picada, yogur natural, un huevo duro, "
     "palitos de zanahoria, galletas de avena caseras o un pan pequeño con palta.\n\n"
     "Eviten los jugos azucarados y las golosinas."},
};

// This table and the two below are read with the same index, so each needs five entries, as many
// as portraitCount() returns.
const QColor kBackgrounds[] = {QColor(0xFF, 0xCC, 0x80), QColor(0x90, 0xCA, 0xF9),
                               QColor(0xA5, 0xD6, 0xA7), QColor(0xCE, 0x93, 0xD8),
                               QColor(0xFF, 0xAB, 0x91)};
const QColor kSkins[] = {QColor(0xF1, 0xC2, 0x7D), QColor(0xE0, 0xAC, 0x69),
                         QColor(0xC6, 0x86, 0x42), QColor(0xF5, 0xD0, 0xA9),
                         QColor(0xD9, 0xA0, 0x66)};
const QColor kHair[] = {QColor(0x4E, 0x34, 0x2E), QColor(0x21, 0x21, 0x21),
                        QColor(0x8D, 0x6E, 0x63), QColor(0x3E, 0x27, 0x23),
                        QColor(0x5D, 0x40, 0x37)};

}  // namespace

int libraryDocumentCount() {
    return static_cast<int>(std::size(kDocuments));
}

bool writeLibraryDocument(const QString& path, int number) {
    // Numbers count from 1 and the table from 0, so 1 gives "Los pollitos dicen". The caller must
    // stay within the count, as the index is used unchecked.
    const LibraryText& text = kDocuments[number - 1];
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(96);
    writer.setTitle(QString::fromUtf8(text.title));
    writer.setCreator(QStringLiteral("Jardín Infantil Los Aromos"));
    QPainter p;
    if (!p.begin(&writer))
        return false;
    // Leaves 60 units free on each side. The three texts share this box, and each starts lower by
    // a fixed offset: 0, 28 and 100.
    const QRect body = QRect(0, 0, writer.width(), writer.height()).adjusted(60, 60, -60, -60);
    QFont kind("DejaVu Sans");
    kind.setPixelSize(14);
    p.setFont(kind);
    p.setPen(QColor(0x2E, 0x7D, 0x5B));
    // Upper-casing happens after decoding, so accented letters change too: "Canción" becomes
    // "CANCIÓN".
    p.drawText(body, Qt::AlignTop | Qt::AlignHCenter, QString::fromUtf8(text.kind).toUpper());
    QFont title("DejaVu Sans");
    title.setPixelSize(28);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x1F, 0x3B, 0x2F));
    // Drawn without word wrap, so a title has to fit on one line; a second line would also come
    // close to the body text at 100.
    p.drawText(body.adjusted(0, 28, 0, 0), Qt::AlignTop | Qt::AlignHCenter,
               QString::fromUtf8(text.title));
    QFont paragraph("DejaVu Sans");
    paragraph.setPixelSize(17);
    p.setFont(paragraph);
    p.setPen(Qt::black);
    // The newlines in the table separate verses and steps, and longer lines wrap at the box. No
    // second page is started, so a text must fit on this one.
    p.drawText(body.adjusted(0, 100, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QString::fromUtf8(text.body));
    // Ending the painter completes the PDF, and its result becomes the function's.
    return p.end();
}

// Must equal the length of the colour tables and the modulus in paintPortrait; a higher value
// alone would only repeat faces.
int portraitCount() {
    return 5;
}

QImage paintPortrait(int number, QSize size) {
    // Numbers past 5 start again, so 6 paints the same face as 1. The number must be at least 1,
    // because 0 would give the index -1.
    const int i = (number - 1) % 5;
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QRadialGradient background(QPointF(w / 2, h / 3), w);
    background.setColorAt(0, kBackgrounds[i].lighter(120));
    background.setColorAt(1, kBackgrounds[i]);
    // Covers every pixel, which matters because a new QImage starts with undefined contents.
    p.fillRect(image.rect(), background);
    p.setPen(Qt::NoPen);
    // Shoulders.
    p.setBrush(kBackgrounds[(i + 2) % 5].darker(130));
    // The centre lies below the lower edge, so only the top of the ellipse shows. It begins at
    // 0.73 of the height, just where the chin ends. Its colour is taken two entries further on, so
    // that it differs from the background.
    p.drawEllipse(QPointF(w / 2, h * 1.05), w * 0.42, h * 0.32);
    // Hair behind, face, hair on top.
    p.setBrush(kHair[i]);
    // Larger than the face drawn over it, so a rim of hair stays visible around the sides and the
    // top.
    p.drawEllipse(QPointF(w / 2, h * 0.44), w * 0.27, h * 0.29);
    p.setBrush(kSkins[i]);
    p.drawEllipse(QPointF(w / 2, h * 0.48), w * 0.22, h * 0.25);
    p.setBrush(kHair[i]);
    // Two curves enclose a crescent: the first goes over the top from left to right, the second
    // returns lower down. In the middle it covers about 0.24 to 0.33 of the height, which leaves
    // the eyes at 0.48 free.
    QPainterPath fringe;
    fringe.moveTo(w * 0.27, h * 0.42);
    fringe.cubicTo(w * 0.3, h * 0.18, w * 0.7, h * 0.18, w * 0.73, h * 0.42);
    fringe.cubicTo(w * 0.6, h * 0.3, w * 0.4, h * 0.3, w * 0.27, h * 0.42);
    p.drawPath(fringe);
    // Eyes, cheeks and smile.
    p.setBrush(QColor(0x26, 0x32, 0x38));
    p.drawEllipse(QPointF(w * 0.42, h * 0.48), w * 0.022, h * 0.03);
    p.drawEllipse(QPointF(w * 0.58, h * 0.48), w * 0.022, h * 0.03);
    // Alpha 140 lets the skin tone show through the pink.
    p.setBrush(QColor(0xF4, 0x8F, 0xB1, 140));
    p.drawEllipse(QPointF(w * 0.36, h * 0.56), w * 0.04, h * 0.025);
    p.drawEllipse(QPointF(w * 0.64, h * 0.56), w * 0.04, h * 0.025);
    QPen smile(QColor(0x8D, 0x38, 0x38), w * 0.015);
    smile.setCapStyle(Qt::RoundCap);
    // The pen has been off since the background, and an arc is drawn with the pen alone, so
    // without this the smile would not appear.
    p.setPen(smile);
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(w * 0.42, h * 0.52, w * 0.16, h * 0.1), 200 * 16, 140 * 16);
    return image;
}
