/*
 * Paints the demo pictures, the frames of the balloon clip and a one-page PDF circular with
 * QPainter. The small paint helpers each draw one element and place it by fractions of the size
 * they are given, so a scene scales with its canvas. paintPicture and paintClipFrame call them
 * from back to front: sky, sun, ground, trees, figures, caption. Pictures vary through one
 * generator seeded by the picture number, while clip frames depend on the frame's share of the
 * clip alone. The helpers leave their pen and brush set, so each one sets its own before drawing.
 */
#include "DemoArt.h"

#include <QFont>
#include <QLinearGradient>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

// Shared by the shirts and the balloons. The random picks use bounded(6) and the clip reads the
// first five entries, so the array's length and those numbers must change together.
const QColor kShirts[] = {QColor(0xE5, 0x39, 0x35), QColor(0x1E, 0x88, 0xE5),
                          QColor(0xFD, 0xD8, 0x35), QColor(0x43, 0xA0, 0x47),
                          QColor(0x8E, 0x24, 0xAA), QColor(0xFB, 0x8C, 0x00)};
// paintChild picks with bounded(4), which must match the number of entries.
const QColor kSkin[] = {QColor(0xF1, 0xC2, 0x7D), QColor(0xE0, 0xAC, 0x69),
                        QColor(0xC6, 0x86, 0x42), QColor(0x8D, 0x55, 0x24)};

// The hue must lie in 0..359. The gradient ends at 70% of the height and its last colour fills the
// rest. The modulo keeps the second hue in range: 229 gives 249, 350 gives 10.
void paintSky(QPainter& p, QSizeF size, int hue) {
    QLinearGradient sky(0, 0, 0, size.height() * 0.7);
    sky.setColorAt(0, QColor::fromHsv(hue, 120, 240));
    sky.setColorAt(1, QColor::fromHsv((hue + 20) % 360, 40, 255));
    p.fillRect(QRectF(QPointF(0, 0), size), sky);
}

// The glow fades to alpha 0 exactly at the edge of its ellipse, so it shows no rim; the solid disc
// goes on top of it.
void paintSun(QPainter& p, QPointF centre, qreal radius) {
    QRadialGradient glow(centre, radius * 1.8);
    glow.setColorAt(0, QColor(255, 240, 150, 200));
    glow.setColorAt(1, QColor(255, 240, 150, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(centre, radius * 1.8, radius * 1.8);
    p.setBrush(QColor(0xFF, 0xD5, 0x4F));
    p.drawEllipse(centre, radius, radius);
}

// The hill's edge starts at the horizon on the left, rises, dips and ends 3% of the height above
// it on the right. The shape then closes along the bottom corners and covers the sky painted below
// it.
void paintGround(QPainter& p, QSizeF size, qreal horizon) {
    QPainterPath hill;
    hill.moveTo(0, horizon);
    hill.cubicTo(size.width() * 0.3, horizon - size.height() * 0.08, size.width() * 0.7,
                 horizon + size.height() * 0.05, size.width(), horizon - size.height() * 0.03);
    hill.lineTo(size.width(), size.height());
    hill.lineTo(0, size.height());
    hill.closeSubpath();
    QLinearGradient grass(0, horizon, 0, size.height());
    grass.setColorAt(0, QColor(0x7C, 0xB3, 0x42));
    grass.setColorAt(1, QColor(0x33, 0x69, 0x1E));
    p.setPen(Qt::NoPen);
    p.setBrush(grass);
    p.drawPath(hill);
}

// base is the foot of the trunk. The large crown reaches from 0.38 to 1.02 of the height, so it
// must be drawn after the trunk, whose top at 0.45 it hides.
void paintTree(QPainter& p, QPointF base, qreal height) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x6D, 0x4C, 0x41));
    p.drawRect(
        QRectF(base.x() - height * 0.06, base.y() - height * 0.45, height * 0.12, height * 0.45));
    p.setBrush(QColor(0x2E, 0x7D, 0x32));
    p.drawEllipse(QPointF(base.x(), base.y() - height * 0.7), height * 0.32, height * 0.32);
    p.setBrush(QColor(0x38, 0x8E, 0x3C));
    p.drawEllipse(QPointF(base.x() - height * 0.18, base.y() - height * 0.58), height * 0.22,
                  height * 0.22);
}

// feet is the point between the shoes and every part is measured upwards from it; the head ends at
// 0.98 of the height. Arms and legs come first so that the shirt hides their inner ends. Each call
// takes three random values, so adding a draw here changes everything painted later in the same
// picture.
void paintChild(QPainter& p, QPointF feet, qreal height, QRandomGenerator& random) {
    const QColor shirt = kShirts[random.bounded(6)];
    const QColor skin = kSkin[random.bounded(4)];
    const qreal head = height * 0.14;
    p.setPen(QPen(skin.darker(115), height * 0.05, Qt::SolidLine, Qt::RoundCap));
    // Subtracted from 0.6 for the left hand: -0.35 lifts it to 0.95 of the height, a wave, and 0.1
    // lets it hang at 0.5.
    const qreal wave = random.bounded(2) == 0 ? -0.35 : 0.1;
    p.drawLine(QPointF(feet.x() - height * 0.12, feet.y() - height * 0.6),
               QPointF(feet.x() - height * 0.3, feet.y() - height * (0.6 - wave)));
    p.drawLine(QPointF(feet.x() + height * 0.12, feet.y() - height * 0.6),
               QPointF(feet.x() + height * 0.3, feet.y() - height * 0.45));
    p.setPen(QPen(QColor(0x37, 0x47, 0x4F), height * 0.07, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(feet.x() - height * 0.07, feet.y() - height * 0.3),
               QPointF(feet.x() - height * 0.1, feet.y()));
    p.drawLine(QPointF(feet.x() + height * 0.07, feet.y() - height * 0.3),
               QPointF(feet.x() + height * 0.1, feet.y()));
    p.setPen(Qt::NoPen);
    p.setBrush(shirt);
    p.drawRoundedRect(
        QRectF(feet.x() - height * 0.15, feet.y() - height * 0.7, height * 0.3, height * 0.42),
        height * 0.08, height * 0.08);
    p.setBrush(skin);
    p.drawEllipse(QPointF(feet.x(), feet.y() - height * 0.7 - head), head, head);
    p.setBrush(QColor(0x4E, 0x34, 0x2E));
    // Qt counts angles in sixteenths of a degree, so 0 to 180 * 16 is the upper half. The flat
    // edge lies 0.7 head radii below the crown, above the eyes at 1.0.
    p.drawChord(QRectF(feet.x() - head, feet.y() - height * 0.7 - head * 2, head * 2, head * 1.4),
                0, 180 * 16);
    p.setBrush(Qt::black);
    p.drawEllipse(QPointF(feet.x() - head * 0.35, feet.y() - height * 0.7 - head), head * 0.1,
                  head * 0.1);
    p.drawEllipse(QPointF(feet.x() + head * 0.35, feet.y() - height * 0.7 - head), head * 0.1,
                  head * 0.1);
    p.setPen(QPen(Qt::black, head * 0.08));
    p.setBrush(Qt::NoBrush);
    // Runs counter-clockwise from 200 to 340 degrees, through the bottom of the ellipse, which
    // makes a smile.
    p.drawArc(
        QRectF(feet.x() - head * 0.4, feet.y() - height * 0.7 - head * 0.9, head * 0.8, head * 0.5),
        200 * 16, 140 * 16);
}

// The shine's centre sits up and to the left of the balloon's, which places the highlight there.
// The string hangs down to 3.5 radii below the centre.
void paintBalloon(QPainter& p, QPointF centre, qreal radius, QColor colour) {
    p.setPen(QPen(QColor(80, 80, 80), radius * 0.04));
    p.drawLine(centre + QPointF(0, radius * 1.2), centre + QPointF(radius * 0.1, radius * 3.5));
    QRadialGradient shine(centre - QPointF(radius * 0.3, radius * 0.4), radius * 1.3);
    shine.setColorAt(0, colour.lighter(160));
    shine.setColorAt(1, colour);
    p.setPen(Qt::NoPen);
    p.setBrush(shine);
    p.drawEllipse(centre, radius * 0.85, radius * 1.1);
}

void paintCaption(QPainter& p, QSizeF size, const QString& caption) {
    QFont font("DejaVu Sans");
    font.setBold(true);
    // Follows the shorter side, so upright and wide pictures get like lettering: 1200 x 900 gives
    // 49 pixels. A side under 19 would truncate to 0, which is no valid pixel size.
    font.setPixelSize(static_cast<int>(std::min(size.width(), size.height()) * 0.055));
    p.setFont(font);
    const QRectF band(0, size.height() * 0.86, size.width(), size.height() * 0.14);
    // Half-transparent black darkens what is already there, so the caption has to be painted last.
    p.fillRect(band, QColor(0, 0, 0, 110));
    p.setPen(Qt::white);
    p.drawText(band, Qt::AlignCenter, caption);
}

}  // namespace

QImage paintPicture(int number, QSize size, const QString& caption) {
    // The seed comes from the number alone (1 gives 7936), so neither size nor caption alters the
    // random sequence. The order of the draws below is part of the result.
    QRandomGenerator random(static_cast<quint32>(number) * 7919u + 17u);
    // A new QImage holds undefined pixels; paintSky covers them all.
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    const qreal horizon = s.height() * (0.55 + random.bounded(10) / 100.0);
    paintSky(p, s, 190 + random.bounded(40));
    paintSun(p, QPointF(s.width() * (0.1 + random.bounded(80) / 100.0), s.height() * 0.15),
             s.height() * 0.06);
    paintGround(p, s, horizon);
    const int trees = 1 + random.bounded(3);
    for (int i = 0; i < trees; ++i) {
        paintTree(p, QPointF(s.width() * random.bounded(100) / 100.0, horizon + s.height() * 0.02),
                  s.height() * (0.3 + random.bounded(15) / 100.0));
    }
    const int balloons = random.bounded(4);
    for (int i = 0; i < balloons; ++i) {
        paintBalloon(p,
                     QPointF(s.width() * (0.1 + random.bounded(80) / 100.0),
                             s.height() * (0.15 + random.bounded(20) / 100.0)),
                     s.height() * 0.04, kShirts[random.bounded(6)]);
    }
    const int children = 2 + random.bounded(4);
    for (int i = 0; i < children; ++i) {
        // Each child stays in its own slot of the width. With four children the first stands
        // between 0.35 / 4 and 0.64 / 4, about 9% to 16% of the width.
        const qreal x = s.width() * (i + 0.5 + (random.bounded(30) - 15) / 100.0) / children;
        // The feet land 50% to 89% of the way from the horizon to the caption band at 0.86, so the
        // band does not cover them.
        const qreal y =
            horizon + (s.height() * 0.86 - horizon) * (0.5 + random.bounded(40) / 100.0);
        paintChild(p, QPointF(x, y), s.height() * (0.25 + random.bounded(8) / 100.0), random);
    }
    paintCaption(p, s, caption);
    return image;
}

QImage paintClipFrame(int frame, int frameCount, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QSizeF s = size;
    // Runs from 0 up to just under 1 for frames 0..frameCount - 1; frameCount must not be zero.
    const qreal t = static_cast<qreal>(frame) / frameCount;
    paintSky(p, s, 200);
    paintSun(p, QPointF(s.width() * 0.85, s.height() * 0.18), s.height() * 0.07);
    paintGround(p, s, s.height() * 0.62);
    paintTree(p, QPointF(s.width() * 0.12, s.height() * 0.63), s.height() * 0.45);
    for (int i = 0; i < 5; ++i) {
        // The offset of 0.21 spreads the balloons, and fmod brings one back to the bottom after it
        // has left the top. At t = 0.5 balloon 2 has 0.6 + 0.42 = 1.02, so it restarts at 0.02.
        const qreal rise = std::fmod(t * 1.2 + i * 0.21, 1.0);
        const qreal x = s.width() * (0.25 + i * 0.13) + std::sin((t * 6 + i) * 3.14159) * 12;
        paintBalloon(p, QPointF(x, s.height() * (0.75 - rise * 0.9)), s.height() * 0.05,
                     kShirts[i]);
    }
    // Starts and ends outside the picture, so the ball rolls in from the left and out at the
    // right, making four bounces on the way.
    const qreal ballX = s.width() * (-0.1 + t * 1.2);
    const qreal bounce = std::abs(std::sin(t * 4 * 3.14159)) * s.height() * 0.12;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xE5, 0x39, 0x35));
    p.drawEllipse(QPointF(ballX, s.height() * 0.85 - bounce), s.height() * 0.05, s.height() * 0.05);
    paintCaption(p, s, QStringLiteral("Fiesta de globos"));
    return image;
}

bool writeCircular(const QString& path) {
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setResolution(96);
    writer.setTitle(QStringLiteral("Circular a las familias"));
    writer.setCreator(QStringLiteral("Jardín Infantil Los Aromos"));
    QPainter p;
    // begin() is called explicitly because it reports a failure, such as a path that cannot be
    // opened, which the painter's constructor would not return.
    if (!p.begin(&writer)) {
        return false;
    }
    const QRect page(0, 0, writer.width(), writer.height());
    const QRect body = page.adjusted(60, 60, -60, -60);
    QFont title("DejaVu Sans");
    title.setPixelSize(26);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(0x1E, 0x88, 0xE5));
    p.drawText(body, Qt::AlignTop | Qt::AlignHCenter, QStringLiteral("Circular N° 3 – Marzo"));
    QFont text("DejaVu Sans");
    text.setPixelSize(15);
    p.setFont(text);
    p.setPen(Qt::black);
    // Starts 70 units below the top to clear the heading. The text wraps but does not flow on to a
    // second page, so it has to fit on this one.
    p.drawText(body.adjusted(0, 70, 0, 0), Qt::AlignTop | Qt::AlignLeft | Qt::TextWordWrap,
               QStringLiteral(
                   "Estimadas familias:\n\n"
                   "Les recordamos que el viernes celebraremos la Fiesta de Otoño en el patio del "
                   "jardín. Cada sala presentará una canción y luego compartiremos una once.\n\n"
                   "Les pedimos enviar a los niños con ropa cómoda y una colación saludable. "
                   "Las familias están invitadas a partir de las 10:00.\n\n"
                   "Afectuosamente,\nEquipo del Jardín Infantil Los Aromos"));
    return p.end();
}
