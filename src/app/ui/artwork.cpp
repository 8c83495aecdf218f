/*
 * Draws all of the program's images with QPainter. The mark is a gradient rounded tile with a
 * white V. The tray icons combine the mark with an envelope, the app icon reuses the resting tray
 * image, and there are small caption icons, the main window's background and the banner panel.
 * Geometry is given as fractions of the target size, and each pixmap is painted fresh at its own
 * size instead of being scaled.
 */
#include "app/ui/artwork.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <functional>

namespace vantle::artwork {
namespace {

const QColor kDeep(0x12, 0x3a, 0x4f);
const QColor kTeal(0x1f, 0x8a, 0x8a);
const QColor kMint(0x7f, 0xd6, 0xc2);
const QColor kAmber(0xf2, 0xa5, 0x3a);

// The Vantle mark: a rounded tile with a "V" that doubles as a tick.
void PaintMark(QPainter& p, const QRectF& r) {
    QLinearGradient g(r.topLeft(), r.bottomRight());
    g.setColorAt(0, kTeal);
    g.setColorAt(1, kDeep);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    // The corner radius is 22 percent of the tile width, so the tile keeps its look at every size.
    const qreal radius = r.width() * 0.22;
    p.drawRoundedRect(r, radius, radius);
    QPainterPath v;
    // The three points of the V are fractions of the tile; the stroke is 13 percent of its width.
    v.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.30);
    v.lineTo(r.left() + r.width() * 0.50, r.top() + r.height() * 0.74);
    v.lineTo(r.left() + r.width() * 0.78, r.top() + r.height() * 0.24);
    QPen pen(Qt::white, r.width() * 0.13, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(v);
}

// A small envelope, drawn in the lower right corner for the mail animation.
void PaintEnvelope(QPainter& p, const QRectF& r, const QColor& fill) {
    p.setPen(QPen(kDeep, r.width() * 0.09));
    p.setBrush(fill);
    p.drawRoundedRect(r, r.width() * 0.08, r.width() * 0.08);
    QPainterPath flap;
    flap.moveTo(r.topLeft());
    flap.lineTo(r.center().x(), r.top() + r.height() * 0.58);
    flap.lineTo(r.topRight());
    p.setBrush(Qt::NoBrush);
    p.drawPath(flap);
}

// The square starts transparent, so only what is painted shows in the tray.
QPixmap Canvas(int size) {
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap TrayPixmap(int index, int size) {
    QPixmap pm = Canvas(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    // Image 0 is the mark alone, inset by 6 percent on each side.
    if (index == 0) {
        PaintMark(p, QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88));
        return pm;
    }
    // Animation: the mark steps aside for an envelope that grows brighter each step.
    PaintMark(p, QRectF(0, 0, s * 0.72, s * 0.72));
    static const QColor kSteps[] = {QColor(0xfb, 0xe3, 0xb8), QColor(0xf7, 0xc8, 0x78), kAmber};
    // The envelope grows with the step: 0.58, 0.64 and 0.70 of the size for steps 1 to 3, so at 32
    // px step 3 is 22.4 px wide.
    const qreal e = s * (0.52 + 0.06 * index);
    // The envelope sits in the lower right, 2 percent in from the right edge, and is 0.7 of its
    // width tall. Step 1 takes kSteps[0] and step 3 takes kSteps[2].
    PaintEnvelope(p, QRectF(s - e - s * 0.02, s - e * 0.72 - s * 0.04, e, e * 0.70), kSteps[(index - 1) % 3]);
    return pm;
}

// Runs the drawing callback on a fresh antialiased canvas at 16, 24, 32 and 48 px, passing the
// size so the drawing scales.
QIcon IconFrom(const std::function<void(QPainter&, qreal)>& draw) {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        QPixmap pm = Canvas(size);
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, size);
        icon.addPixmap(pm);
    }
    return icon;
}

}  // namespace

QIcon TrayImage(int index) {
    // Wraps any index into 0 to 3, negatives included: -1 gives ((-1 % 4) + 4) % 4 = 3.
    index = ((index % kTrayImageCount) + kTrayImageCount) % kTrayImageCount;
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48}) {
        icon.addPixmap(TrayPixmap(index, size));
    }
    return icon;
}

QIcon AppIcon() {
    QIcon icon;
    // Uses the same image as tray image 0, but adds larger sizes as well.
    for (int size : {16, 32, 48, 64, 128, 256}) {
        icon.addPixmap(TrayPixmap(0, size));
    }
    return icon;
}

QIcon MinimizeIcon() {
    return IconFrom([](QPainter& p, qreal s) {
        p.setPen(QPen(Qt::white, s * 0.12, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s * 0.25, s * 0.68), QPointF(s * 0.75, s * 0.68));
    });
}

QIcon OptionsIcon() {
    return IconFrom([](QPainter& p, qreal s) {
        p.setPen(QPen(kDeep, s * 0.11, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(s / 2, s / 2);
        for (int i = 0; i < 8; ++i) {
            // Draws eight spokes, one every 45 degrees, from 0.28 to 0.42 of the size out from the
            // centre; the filled circle is painted over their inner ends.
            const qreal a = i * M_PI / 4;
            p.drawLine(c + QPointF(std::cos(a), std::sin(a)) * s * 0.28,
                       c + QPointF(std::cos(a), std::sin(a)) * s * 0.42);
        }
        p.setBrush(kTeal);
        p.drawEllipse(c, s * 0.24, s * 0.24);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, s * 0.09, s * 0.09);
    });
}

QIcon ExitIcon() {
    return IconFrom([](QPainter& p, qreal s) {
        p.setPen(QPen(QColor(0xb0, 0x3a, 0x2e), s * 0.11, Qt::SolidLine, Qt::RoundCap));
        // Qt arc angles are in sixteenths of a degree. The arc starts at 120 degrees and runs 300,
        // leaving a 60-degree gap at the top where the line stands.
        p.drawArc(QRectF(s * 0.2, s * 0.22, s * 0.6, s * 0.6), 120 * 16, 300 * 16);
        p.drawLine(QPointF(s / 2, s * 0.12), QPointF(s / 2, s * 0.48));
    });
}

void PaintMainWindow(QPainter& p, const QRect& r, int headerHeight, int footerTop) {
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(r.topLeft(), r.bottomLeft());
    body.setColorAt(0, QColor(0xf4, 0xf8, 0xf8));
    body.setColorAt(1, QColor(0xe6, 0xee, 0xef));
    // The body gradient fills the whole rect first; the header, wave, title and footer line are
    // painted over it.
    p.fillRect(r, body);

    const QRect header(r.left(), r.top(), r.width(), headerHeight);
    QLinearGradient hg(header.topLeft(), header.topRight());
    hg.setColorAt(0, kDeep);
    hg.setColorAt(1, kTeal);
    p.fillRect(header, hg);
    // A soft wave along the header's lower edge.
    QPainterPath wave;
    // The wave runs from 6 px above the header's bottom to 4 px above it at the right, with
    // control points that dip and rise. It is filled with translucent white.
    wave.moveTo(header.left(), header.bottom() - 6);
    wave.cubicTo(header.width() * 0.35, header.bottom() + 2, header.width() * 0.65, header.bottom() - 12,
                 header.right() + 1, header.bottom() - 4);
    // QRect::right() is one less than left plus width, so the +1 reaches the true right edge.
    wave.lineTo(header.right() + 1, header.bottom() + 1);
    wave.lineTo(header.left(), header.bottom() + 1);
    p.fillPath(wave, QColor(255, 255, 255, 36));

    PaintMark(p, QRectF(header.left() + 10, header.top() + 9, 30, 30));
    QFont title = p.font();
    title.setPixelSize(21);
    title.setBold(true);
    title.setLetterSpacing(QFont::AbsoluteSpacing, 0.5);
    p.setFont(title);
    p.setPen(Qt::white);
    p.drawText(QRect(header.left() + 48, header.top(), 120, header.height() - 4), Qt::AlignVCenter, "Vantle");

    p.setPen(QPen(QColor(0xc6, 0xd4, 0xd6), 1));
    p.drawLine(r.left() + 4, footerTop, r.right() - 4, footerTop);
    p.setPen(QPen(kDeep, 1));
    p.setBrush(Qt::NoBrush);
    // Shrinking the rect by one pixel keeps the one-pixel outline inside the widget.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

}  // namespace vantle::artwork

namespace vantle {

BannerPanel::BannerPanel(QWidget* parent) : QWidget(parent) {
    // The size is fixed because paintEvent draws at fixed pixel positions within 468 by 60.
    setFixedSize(468, 60);
    setAccessibleName("Vantle banner");
}

void BannerPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    QLinearGradient g(r.topLeft(), r.topRight());
    g.setColorAt(0, QColor(0x12, 0x3a, 0x4f));
    g.setColorAt(0.6, QColor(0x1f, 0x6f, 0x7a));
    g.setColorAt(1, QColor(0x2a, 0x9a, 0x8e));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);

    // Three quiet icons for the three things Vantle keeps an eye on.
    p.setPen(QPen(QColor(255, 255, 255, 200), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(16, 16, 28, 28));  // clock
    p.drawLine(QPointF(30, 30), QPointF(30, 21));
    p.drawLine(QPointF(30, 30), QPointF(37, 33));
    p.drawRoundedRect(QRectF(54, 20, 30, 21), 3, 3);  // envelope
    p.drawLine(QPointF(54, 21), QPointF(69, 32));
    p.drawLine(QPointF(84, 21), QPointF(69, 32));
    p.drawRoundedRect(QRectF(95, 15, 22, 29), 3, 3);  // note
    p.drawLine(QPointF(100, 24), QPointF(112, 24));
    p.drawLine(QPointF(100, 30), QPointF(112, 30));
    p.drawLine(QPointF(100, 36), QPointF(108, 36));

    QFont f = font();
    f.setPixelSize(15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    // The text starts at x 132, to the right of the three icons.
    p.drawText(QRectF(132, 10, 330, 22), Qt::AlignLeft | Qt::AlignVCenter, "Reminders, mail and notes");
    f.setBold(false);
    f.setPixelSize(12);
    p.setFont(f);
    p.setPen(QColor(0xd8, 0xf0, 0xec));
    p.drawText(QRectF(132, 32, 330, 20), Qt::AlignLeft | Qt::AlignVCenter,
               "quietly kept in your tray, to the second.");
}

}  // namespace vantle
