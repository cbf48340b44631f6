// Draws the built-in sticker pictures: a rounded tile per sticker in its pack's colours,
// a simple face or mark, and its name, written as WebP under assets/images/stickers/.
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// `pack` is the subfolder, `file` the name without its ending, and `label` the text drawn on the
// tile. `hue` goes to fromHsv, so it must lie within 0 to 359.
struct StickerArt {
    const char* pack;
    const char* file;
    const char* label;
    int hue;
};

// The witch entry becomes assets/images/stickers/halloween/witch.webp. Pack and file together must
// be unique, or the later entry overwrites the earlier one.
const StickerArt kStickers[] = {
    {"original", "laughing", "Laughing", 45},
    {"original", "excited", "Excited", 20},
    {"original", "surprised", "Surprised", 190},
    {"original", "thinking", "Thinking", 260},
    {"original", "got_an_idea", "Got an Idea", 55},
    {"original", "got_it", "Got it", 120},
    {"original", "done", "Done", 140},
    {"original", "thank_you", "Thank You", 330},
    {"original", "paying_respects", "Paying Respects", 30},
    {"original", "observant", "Observant", 210},
    {"original", "sad", "Sad", 220},
    {"original", "disappointed", "Disappointed", 240},
    {"original", "angry", "Angry", 0},
    {"original", "glitching", "Glitching", 280},
    {"thadingyut", "happy_thadingyut", "Happy Thadingyut", 40},
    {"thadingyut", "lantern_holder", "Lantern Holder", 15},
    {"thadingyut", "offering_basket", "Offering Basket", 90},
    {"thadingyut", "sparkler", "Sparkler", 50},
    {"halloween", "happy_halloween", "Happy Halloween", 25},
    {"halloween", "spooky_jack_o_lantern", "Spooky Jack-o'-lantern", 30},
    {"halloween", "vampire", "Vampire", 350},
    {"halloween", "witch", "Witch", 275},
};

QImage drawSticker(const StickerArt& art) {
    constexpr int side = 256;
    QImage image(side, side, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it is cleared first; the margin and the rounded
    // corners then stay transparent.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Tile, face and ink share the one hue and differ only in saturation and brightness.
    p.setBrush(QColor::fromHsv(art.hue, 90, 250));
    p.drawRoundedRect(QRectF(8, 8, side - 16, side - 16), 48, 48);
    // A round face with two eyes and a mouth.
    const QColor ink = QColor::fromHsv(art.hue, 200, 110);
    p.setBrush(QColor::fromHsv(art.hue, 170, 240));
    // The face reaches from 40 to 168 down the tile, which leaves it clear of the label's box
    // starting at 178.
    p.drawEllipse(QPointF(side / 2.0, 104), 64, 64);
    p.setBrush(ink);
    p.drawEllipse(QPointF(side / 2.0 - 22, 92), 8, 10);
    p.drawEllipse(QPointF(side / 2.0 + 22, 92), 8, 10);
    p.setPen(QPen(ink, 6, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 200 the
    // sweep of 140 ends at 340, passing the bottom at 270, so the mouth is a smile.
    p.drawArc(QRectF(side / 2.0 - 26, 100, 52, 36), 200 * 16, 140 * 16);
    QFont font;
    font.setPixelSize(26);
    font.setBold(true);
    p.setFont(font);
    p.setPen(ink);
    // Wrapping lets a long name such as "Spooky Jack-o'-lantern" use a second line within the 224
    // pixel width.
    p.drawText(QRectF(16, 178, side - 32, 64), Qt::AlignCenter | Qt::TextWordWrap,
               QString::fromUtf8(art.label));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text with QPainter needs a QGuiApplication for its fonts, even though no window is
    // shown.
    QGuiApplication app(argc, argv);
    // The first argument is the folder that holds assets; without it the current folder is used.
    const QString root = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    for (const StickerArt& art : kStickers) {
        const QString dir = root + QStringLiteral("/assets/images/stickers/") + art.pack;
        QDir().mkpath(dir);
        const QString path = dir + u'/' + QString::fromLatin1(art.file) + QStringLiteral(".webp");
        // The first failure ends the run with exit code 1; stickers written before it stay on
        // disk. Saving also fails where Qt has no WebP image plugin.
        if (!drawSticker(art).save(path, "WEBP", 90)) {
            std::fprintf(stderr, "could not write %s\n", qPrintable(path));
            return 1;
        }
    }
    return 0;
}
