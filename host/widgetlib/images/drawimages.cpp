// Draws the widget library's images into the folder given as argument. The PNG files are
// committed; run this (target zav_draw_images) after changing a drawing.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <cstdio>
#include <functional>

namespace {

const QColor Blue(47, 111, 176);
const QColor DarkBlue(28, 64, 104);
const QColor Green(46, 157, 74);
const QColor Red(200, 56, 58);
const QColor Grey(93, 102, 112);
const QColor Amber(232, 163, 23);
const QColor Light(222, 234, 242);

QPolygonF poly(std::initializer_list<QPointF> points)
{
    return QPolygonF(QVector<QPointF>(points));
}

// Round caps add half the width beyond both ends: a line of width 4 from y 9 to y 23 paints from y
// 7 to y 25. Keep drawings that far from the canvas edge, or they are cut off.
QPen roundPen(const QColor &color, qreal width)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Builds the outline from 16 edges of 22.5 degrees each, in turn at the outer radius (tooth) and
// at 0.72 of it (gap). With outer = 14 the gaps lie at 10.08 and the hole has a radius of 4.48.
void gear(QPainter &p, QPointF centre, qreal outer, const QColor &color)
{
    const int teeth = 8;
    const qreal inner = outer * 0.72;
    QPainterPath path;
    for (int i = 0; i < teeth * 2; ++i) {
        const qreal radius = i % 2 ? inner : outer;
        // The half step centres the first tooth on angle 0: for i = 0 the edge runs from -11.25 to
        // 11.25 degrees. The next one starts at 11.25 degrees on the inner radius, so the flank
        // between them is radial.
        const qreal a0 = (i - 0.5) * M_PI / teeth, a1 = (i + 0.5) * M_PI / teeth;
        const QPointF from = centre + QPointF(qCos(a0), qSin(a0)) * radius;
        const QPointF to = centre + QPointF(qCos(a1), qSin(a1)) * radius;
        // On an empty path lineTo would start at (0, 0), so the first corner has to be a move.
        if (i == 0)
            path.moveTo(from);
        else
            path.lineTo(from);
        path.lineTo(to);
    }
    path.closeSubpath();
    // Under the odd-even rule the circle inside the outline counts as outside, so the hub stays
    // unpainted and the background shows through.
    path.addEllipse(centre, outer * 0.32, outer * 0.32);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(roundPen(color.darker(130), 1));
    p.setBrush(color);
    p.drawPath(path);
}

void bolt(QPainter &p, const QPolygonF &shape)
{
    p.setPen(roundPen(Amber.darker(150), 1.2));
    p.setBrush(Amber);
    p.drawPolygon(shape);
}

// Fits a 32 x 32 canvas only: radius 14 around (16, 16) plus half the 1.2 pen reaches 14.6 of the
// 16 available. The gradient centre lies up and left of the middle, which makes the light seem to
// come from there.
void disc(QPainter &p, const QColor &color)
{
    QRadialGradient shade(QPointF(12, 10), 18);
    shade.setColorAt(0, color.lighter(130));
    shade.setColorAt(1, color);
    p.setPen(roundPen(color.darker(140), 1.2));
    p.setBrush(shade);
    p.drawEllipse(QPointF(16, 16), 14, 14);
}

// y is the middle height and the y axis points down. With y = 10 and down set, the ends lie at 7
// and the tip at 13; otherwise d is negative and the two swap, so the tip points up.
void chevron(QPainter &p, qreal y, bool down)
{
    p.setPen(roundPen(DarkBlue, 3.5));
    p.setBrush(Qt::NoBrush);
    const qreal d = down ? 6 : -6;
    p.drawPolyline(poly({QPointF(8, y - d / 2), QPointF(16, y + d / 2), QPointF(24, y - d / 2)}));
}

// One output file: its name inside the output folder, the canvas size, and the function that
// paints onto a transparent canvas of that size. An entry in the table below is enough for main to
// write it.
struct Image {
    const char *file;
    QSize size;
    std::function<void(QPainter &)> draw;
};

const QSize Icon(32, 32);

const Image images[] = {
    {"button_add.png", Icon,
     [](QPainter &p) {
         disc(p, Green);
         p.setPen(roundPen(Qt::white, 4));
         p.drawLine(QPointF(16, 9), QPointF(16, 23));
         p.drawLine(QPointF(9, 16), QPointF(23, 16));
     }},
    {"button_delete.png", Icon,
     [](QPainter &p) {
         disc(p, Red);
         p.setPen(roundPen(Qt::white, 4));
         p.drawLine(QPointF(11, 11), QPointF(21, 21));
         p.drawLine(QPointF(21, 11), QPointF(11, 21));
     }},
    {"button_config.png", Icon, [](QPainter &p) { gear(p, QPointF(16, 16), 14, Grey); }},
    {"button_plc_globalsettings.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Grey.darker(140), 1.2));
         p.setBrush(Light);
         p.drawRoundedRect(QRectF(2.5, 5.5, 27, 18), 2, 2);
         // The modules start at x = 5.5, 13.5 and 21.5 and are 6 wide, so 2 units stay free
         // between them and the last one ends at 27.5, inside the frame that ends at 29.5.
         for (int slot = 0; slot < 3; ++slot) {
             const QRectF module(5.5 + slot * 8, 8.5, 6, 12);
             p.setBrush(Grey);
             p.drawRect(module);
             p.setPen(Qt::NoPen);
             p.setBrush(Green.lighter(120));
             p.drawEllipse(QPointF(module.center().x(), 11.5), 1.4, 1.4);
             // The lamp was drawn without a pen; the next module needs its outline again.
             p.setPen(roundPen(Grey.darker(140), 1.2));
         }
         gear(p, QPointF(24, 24), 7.5, Amber);
     }},
    {"button_edit_placeholder.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Blue, 1.5));
         p.setBrush(Light);
         p.drawRoundedRect(QRectF(2.5, 14.5, 20, 11), 3, 3);
         p.setPen(roundPen(Blue, 2));
         p.drawLine(QPointF(6, 20), QPointF(15, 20));
         // A pencil from the upper right down onto the tag.
         p.save();
         // From here the pencil is drawn along its own x axis, which the rotation points to the
         // upper right. Its tip at (-5, 0) lands at about (17.5, 20.5) on the canvas.
         p.translate(21, 17);
         p.rotate(-45);
         p.setPen(roundPen(Amber.darker(160), 1));
         p.setBrush(Amber);
         p.drawRect(QRectF(0, -3, 13, 6));
         p.setBrush(QColor(240, 210, 160));
         p.drawPolygon(poly({QPointF(0, -3), QPointF(-5, 0), QPointF(0, 3)}));
         p.setBrush(DarkBlue);
         // The lead follows the edges of the wooden cone: at x = -3.3 the cone has a half width of
         // 3 * 1.7 / 5, about 1.
         p.drawPolygon(poly({QPointF(-3.3, -1), QPointF(-5, 0), QPointF(-3.3, 1)}));
         p.restore();
     }},
    {"button_toggle.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Green.darker(140), 1.2));
         p.setBrush(Green);
         // A corner radius of half the height of 13 turns the rectangle into a pill.
         p.drawRoundedRect(QRectF(2.5, 9.5, 27, 13), 6.5, 6.5);
         p.setPen(roundPen(Grey, 1.2));
         p.setBrush(Qt::white);
         p.drawEllipse(QPointF(22.5, 16), 5, 5);
         p.setPen(roundPen(Qt::white, 2));
         p.drawLine(QPointF(8, 13), QPointF(8, 19));
     }},
    {"trigger_type.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Grey, 2.5));
         for (int line = 0; line < 3; ++line)
             p.drawLine(QPointF(3, 9 + line * 7), QPointF(10, 9 + line * 7));
         bolt(p, poly({QPointF(21, 2), QPointF(13, 18), QPointF(19, 18), QPointF(16, 30),
                           QPointF(28, 12), QPointF(21, 12), QPointF(26, 2)}));
     }},
    {"trigger_settings.png", Icon,
     [](QPainter &p) {
         bolt(p, poly({QPointF(15, 1), QPointF(6, 17), QPointF(12, 17), QPointF(9, 30),
                           QPointF(22, 11), QPointF(15, 11), QPointF(20, 1)}));
         gear(p, QPointF(23, 23), 8, Grey);
     }},
    {"button_combine.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Grey, 1.5));
         p.setBrush(Qt::white);
         p.drawRoundedRect(QRectF(14.5, 6.5, 15, 19), 2, 2);
         p.setPen(roundPen(Grey, 1.5));
         p.drawLine(QPointF(18, 12), QPointF(26, 12));
         p.drawLine(QPointF(18, 20), QPointF(26, 20));
         p.setPen(roundPen(Blue, 3.5));
         // The shaft ends inside the arrow head, which spans x 14 to 23 and is drawn afterwards,
         // so the round cap at the right end is hidden.
         p.drawLine(QPointF(3, 16), QPointF(17, 16));
         p.setPen(Qt::NoPen);
         p.setBrush(Blue);
         p.drawPolygon(poly({QPointF(14, 9.5), QPointF(23, 16), QPointF(14, 22.5)}));
     }},
    {"tree_expand_all.png", Icon,
     [](QPainter &p) {
         chevron(p, 10, true);
         chevron(p, 20, true);
     }},
    {"tree_collapse.png", Icon,
     [](QPainter &p) {
         chevron(p, 12, false);
         chevron(p, 22, false);
     }},
    {"tree_expand.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(Grey, 2));
         p.drawLine(QPointF(6, 4), QPointF(6, 26));
         p.drawLine(QPointF(6, 26), QPointF(12, 26));
         p.setPen(roundPen(DarkBlue, 3.5));
         p.drawPolyline(poly({QPointF(12, 9), QPointF(20, 17), QPointF(28, 9)}));
     }},
    {"tree_next_reference.png", Icon,
     [](QPainter &p) {
         p.setPen(roundPen(DarkBlue, 3.5));
         p.drawLine(QPointF(16, 3), QPointF(16, 17));
         p.drawPolyline(poly({QPointF(10, 12), QPointF(16, 18), QPointF(22, 12)}));
         p.setPen(roundPen(Amber.darker(150), 1.2));
         p.setBrush(Amber);
         p.drawEllipse(QPointF(16, 25), 5, 5);
     }},
    {"wizard-image-150x484.png", QSize(150, 484),
     [](QPainter &p) {
         QLinearGradient sky(0, 0, 0, 484);
         sky.setColorAt(0, DarkBlue);
         sky.setColorAt(0.35, Blue.lighter(130));
         sky.setColorAt(0.6, Light);
         sky.setColorAt(1, Qt::white);
         p.fillRect(QRect(0, 0, 150, 484), sky);
         // A small network of data points: the address space the wizard works on.
         const QPointF points[] = {{28, 40},  {76, 26},  {118, 58}, {52, 92},
                                   {104, 118}, {30, 150}, {82, 170}, {126, 196}};
         // Each pair holds two indices into points. A further point also needs the bound of the
         // loop below raised from 8.
         const int links[][2] = {{0, 1}, {1, 2}, {0, 3}, {1, 3}, {2, 4}, {3, 4},
                                 {3, 5}, {4, 6}, {5, 6}, {6, 7}, {4, 7}};
         p.setPen(roundPen(QColor(255, 255, 255, 110), 1.5));
         for (const auto &link : links)
             p.drawLine(points[link[0]], points[link[1]]);
         p.setPen(roundPen(QColor(255, 255, 255, 200), 1.5));
         for (int i = 0; i < 8; ++i) {
             // Points 0, 3 and 6 become large amber dots, the others small white ones.
             p.setBrush(i % 3 ? QColor(255, 255, 255, 90) : QColor(232, 163, 23, 200));
             p.drawEllipse(points[i], i % 3 ? 5 : 7, i % 3 ? 5 : 7);
         }
         p.setPen(QPen(QColor(28, 64, 104, 60), 1));
         p.drawLine(QPointF(149.5, 0), QPointF(149.5, 484));
     }},
};

} // namespace

int main(int argc, char *argv[])
{
    // The platform is chosen when QGuiApplication is constructed, so this has to come first. The
    // offscreen platform needs no display; a value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // The folder is not created here. If it is missing, saving the first image fails and the
    // program ends with 1.
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (const Image &image : images) {
        QImage canvas(image.size, QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds uninitialised pixels, and the drawings leave parts of the canvas
        // unpainted.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        image.draw(painter);
        painter.end();
        const QString path = folder.filePath(QString::fromLatin1(image.file));
        // Painting uses premultiplied alpha, the file gets plain ARGB. The first failure stops the
        // run; images written before it stay in the folder.
        if (!canvas.convertToFormat(QImage::Format_ARGB32).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
