// Draws the plug-in's images into the folder given as argument. The PNG files are committed;
// run this (target zav_plugin_images) after changing a drawing.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>
#include <functional>

namespace {

const QColor PageBackground(0xde, 0xea, 0xf2); // the title label's background
const QColor Navy(24, 58, 99);
const QColor Steel(52, 101, 164);
const QColor Sky(120, 170, 220);
const QColor Paper(252, 252, 248);
const QColor Ink(70, 78, 88);
const QColor Orange(236, 133, 32);

// A rounded tile with a soft top light, the ground of the engine icon.
void tile(QPainter &p, const QRectF &rect, qreal radius)
{
    // Only the vertical distance matters here, since both gradient points share the left edge: the
    // light colour sits at the top and Navy at the bottom.
    QLinearGradient fill(rect.topLeft(), rect.bottomLeft());
    fill.setColorAt(0, Steel.lighter(125));
    fill.setColorAt(1, Navy);
    // The stroke is centred on the outline, so half of its width falls outside the rect. The
    // caller has to leave room for that.
    p.setPen(QPen(Navy.darker(130), rect.width() / 40));
    p.setBrush(fill);
    p.drawRoundedRect(rect, radius, radius);
}

// The engine's sign: "f(x)" over an arrow that leads into a result bar.
void engineSign(QPainter &p, const QRectF &box, const QColor &text, const QColor &accent)
{
    // The glyphs come from the fonts of the machine that runs this. Without DejaVu Serif, Qt
    // substitutes another family and the committed images change their look.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setItalic(true);
    font.setBold(true);
    // For the 64 pixel icon the box is 51.2 high, and 51.2 * 0.42 = 21.5 rounds to 22 pixels.
    font.setPixelSize(qRound(box.height() * 0.42));
    p.setFont(font);
    p.setPen(text);
    p.drawText(QRectF(box.left(), box.top(), box.width(), box.height() * 0.58), Qt::AlignCenter,
               QStringLiteral("f(x)"));

    // Centre line shared by shaft, head and bar. The head reaches up to 0.66 of the box height, so
    // it stays below the text, which ends at 0.58.
    const qreal y = box.top() + box.height() * 0.76;
    const qreal w = box.width();
    p.setPen(QPen(accent, box.height() * 0.07, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The shaft stops at 0.62 of the width, between the back of the head (0.56) and its tip
    // (0.70), so the tip stays pointed.
    p.drawLine(QPointF(box.left() + w * 0.16, y), QPointF(box.left() + w * 0.62, y));
    QPainterPath head;
    head.moveTo(box.left() + w * 0.56, y - box.height() * 0.1);
    head.lineTo(box.left() + w * 0.70, y);
    head.lineTo(box.left() + w * 0.56, y + box.height() * 0.1);
    p.drawPath(head);
    p.setBrush(accent);
    p.setPen(Qt::NoPen);
    // The bar starts just past the arrow's tip and is as high as the head. Font, pen and brush
    // stay changed on return, so callers set their own before drawing on.
    p.drawRoundedRect(QRectF(box.left() + w * 0.74, y - box.height() * 0.1, w * 0.12, box.height() * 0.2),
                      box.height() * 0.03, box.height() * 0.03);
}

void engineIcon(QPainter &p, int size)
{
    // At size 64 the tile is 61 wide and its stroke about 1.5, of which some 0.8 lies outside. The
    // inset of 1.5 keeps the stroke from being cut off at the image's edge.
    tile(p, QRectF(1.5, 1.5, size - 3, size - 3), size / 6.0);
    engineSign(p, QRectF(size * 0.08, size * 0.1, size * 0.84, size * 0.8), Qt::white, Orange);
}

// Fades from the page's background on the left into the drawing on the right, so the label's
// background colour carries on where the image ends.
void banner(QPainter &p, const QSize &size)
{
    const QRectF all(QPointF(0, 0), size);
    QLinearGradient fade(all.topLeft(), all.topRight());
    fade.setColorAt(0, PageBackground);
    // A second stop with the same colour keeps the left 45 percent flat, which is 189 of 420
    // pixels. The blend into Sky starts only there.
    fade.setColorAt(0.45, PageBackground);
    fade.setColorAt(1, Sky);
    p.fillRect(all, fade);

    // Rows of data points flowing right and turning into one result.
    const qreal h = size.height();
    for (int row = 0; row < 3; ++row) {
        // The rows lie at 0.28, 0.50 and 0.72 of the height, evenly around the middle.
        const qreal y = h * (0.28 + 0.22 * row);
        for (int i = 0; i < 7; ++i) {
            const qreal x = size.width() * (0.48 + 0.045 * i);
            QColor dot = Steel;
            // Opacity grows from 0.25 to 0.85 along the row. It must not pass 1, so a row of more
            // than eight dots needs a smaller step.
            dot.setAlphaF(0.25 + 0.1 * i);
            p.setPen(Qt::NoPen);
            p.setBrush(dot);
            p.drawEllipse(QPointF(x, y), h * 0.045, h * 0.045);
        }
    }
    // Measured from the right edge and scaled by the height, so the sign is equally large in
    // banners of different width. At 420 x 60 it spans x = 333 to 411, clear of the last dot
    // centred at 315.
    const QRectF sign(size.width() - h * 1.45, h * 0.08, h * 1.3, h * 0.84);
    QRadialGradient glow(sign.center(), sign.width() * 0.7);
    glow.setColorAt(0, QColor(255, 255, 255, 170));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.setBrush(glow);
    // The dots' NoPen is still set, so the glow gets no outline.
    p.drawEllipse(sign.adjusted(-h * 0.2, -h * 0.1, h * 0.2, h * 0.1));
    engineSign(p, sign, Navy, Orange);
}

// A sheet with a folded corner.
void sheet(QPainter &p, const QRectF &rect)
{
    // The fold is a square of this side: 3.85 pixels for a sheet 11 wide.
    const qreal fold = rect.width() * 0.35;
    QPainterPath outline;
    outline.moveTo(rect.topLeft());
    outline.lineTo(rect.right() - fold, rect.top());
    outline.lineTo(rect.right(), rect.top() + fold);
    outline.lineTo(rect.bottomRight());
    outline.lineTo(rect.bottomLeft());
    outline.closeSubpath();
    p.setPen(QPen(Ink, 1));
    p.setBrush(Paper);
    p.drawPath(outline);
    // The path stays open on purpose of its shape: filling closes it along the diagonal, which the
    // outline above has already stroked.
    QPainterPath corner;
    corner.moveTo(rect.right() - fold, rect.top());
    corner.lineTo(rect.right() - fold, rect.top() + fold);
    corner.lineTo(rect.right(), rect.top() + fold);
    p.setBrush(PageBackground);
    p.drawPath(corner);
    p.setPen(QPen(Sky.darker(120), 1));
    // The text lines start below the fold. For the sheet of fileIcon they lie at y = 6.35, 8.85,
    // 11.35 and 13.85, the last just inside the limit of 14.
    for (qreal y = rect.top() + fold + 2; y < rect.bottom() - 1.5; y += 2.5)
        p.drawLine(QPointF(rect.left() + 2, y), QPointF(rect.right() - 2, y));
}

void fileIcon(QPainter &p)
{
    // With edges on half pixels, the 1 pixel pen covers whole pixels and stays crisp despite
    // antialiasing.
    sheet(p, QRectF(2.5, 0.5, 11, 15));
}

void fileActionIcon(QPainter &p)
{
    sheet(p, QRectF(1.5, 0.5, 10, 14));
    p.setPen(Qt::NoPen);
    p.setBrush(Orange);
    // The badge reaches to 15.7 on the right and at the bottom, just inside the 16 pixel image.
    p.drawEllipse(QPointF(11.5, 11.5), 4.2, 4.2);
    p.setPen(QPen(Qt::white, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(9.5, 11.5), QPointF(13, 11.5));
    p.drawLine(QPointF(11.8, 10), QPointF(13.3, 11.5));
    p.drawLine(QPointF(11.8, 13), QPointF(13.3, 11.5));
}

void filesIcon(QPainter &p)
{
    // Back to front: each sheet is opaque and covers part of the one drawn before it.
    sheet(p, QRectF(4.5, 0.5, 10, 12));
    sheet(p, QRectF(2.5, 2.0, 10, 12));
    sheet(p, QRectF(0.5, 3.5, 10, 12));
}

bool draw(const QString &path, const QSize &size, const std::function<void(QPainter &)> &painter)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents, so it has to be cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    painter(p);
    // Painting must be finished before the image is saved.
    p.end();
    // The file format follows from the suffix of the path. A folder that does not exist is not
    // created, so saving then fails.
    if (!image.save(path)) {
        std::fprintf(stderr, "Cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    // Drawing text needs the application object. It also removes Qt's own options from argc, so
    // the check below sees only the remaining arguments.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <images folder>\n", argv[0]);
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    const QSize bannerSize(420, 60);
    const QSize wizardBannerSize(500, 60);
    bool ok = draw(dir.filePath(QStringLiteral("calculationengineicon.png")), QSize(64, 64),
                   [](QPainter &p) { engineIcon(p, 64); });
    // The &= does not short-circuit: after a failed image the others are still written, and the
    // exit code tells of the failure.
    ok &= draw(dir.filePath(QStringLiteral("dpcalculationenginebanner.png")), bannerSize,
               [&](QPainter &p) { banner(p, bannerSize); });
    ok &= draw(dir.filePath(QStringLiteral("calculationenginewizardbanner.png")), wizardBannerSize,
               [&](QPainter &p) { banner(p, wizardBannerSize); });
    ok &= draw(dir.filePath(QStringLiteral("file.png")), QSize(16, 16), fileIcon);
    ok &= draw(dir.filePath(QStringLiteral("file_action.png")), QSize(16, 16), fileActionIcon);
    ok &= draw(dir.filePath(QStringLiteral("files.png")), QSize(16, 16), filesIcon);
    return ok ? 0 : 1;
}
