/*
 * Turns a text run into a PDF element: plain text normally, or a PNG picture when it holds Myanmar
 * characters. For a picture the fonts are loaded, the text is laid out twice at 4x size (once to
 * measure, once to wrap), painted on the application's thread, and encoded in the background. The
 * pixel size is divided by the scale again at the end, so the element has its intended size in
 * points.
 */
#include "utils/pdf/pdf_shaped_text.h"

#include "core/logging/dev_log.h"
#include "shared/assets/asset_resolver.h"
#include "shared/theme/app_fonts.h"
#include "utils/background/background_task.h"
#include "utils/pdf/pdf_element.h"
#include "utils/pdf/pdf_shaped_style.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <QThread>

#include <cmath>
#include <stdexcept>

namespace {

const char* const kFontAssets[] = {"assets/fonts/NotoSans-Regular.ttf",
                                   "assets/fonts/NotoSans-Bold.ttf"};

// 72 dots per inch: a font's point size is then its size in pixels.
constexpr int kDotsPerMeterAt72Dpi = 2835;

// Within Qt's fixed-point range.
constexpr double kUnlimitedWidth = 1e7;

// A plain flag without a lock: image() asserts that it runs on the application's thread before it
// gets here.
bool fontsLoaded = false;

// The ranges lie below U+10000, so one UTF-16 unit decides and no surrogate pairs need joining.
bool isMyanmarUnit(char16_t c) {
    return (c >= 0x1000 && c <= 0x109F) || (c >= 0xAA60 && c <= 0xAA7F) ||
           (c >= 0xA9E0 && c <= 0xA9FF);
}

QImage canvas(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(kDotsPerMeterAt72Dpi);
    image.setDotsPerMeterY(kDotsPerMeterAt72Dpi);
    // A new QImage holds uninitialised pixels, so it must be cleared before text is painted over
    // it.
    image.fill(Qt::transparent);
    return image;
}

} // namespace

// Lengths are multiplied by kScale: 12 pt with 0.5 letter spacing becomes 48 pt with 2. The lower
// bound of 0.01 is there because Qt rejects a point size of zero or less.
QFont PdfShapedText::scaledFont(const PdfShapedStyle& style) {
    constexpr int scale = kScale;
    QFont font;
    font.setFamilies(
        {PdfShapedText::fontFamily(), AppFonts::myanmarFamily(), AppFonts::myanmarStandInFamily()});
    font.setPointSizeF(std::max(0.01, style.fontSize * scale));
    font.setWeight(style.bold ? QFont::Bold : QFont::Normal);
    font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing * scale);
    font.setStrikeOut(style.strikethrough);
    return font;
}

namespace {

// Lays the text out at `width` (unlimited: one unwrapped line per paragraph);
// returns the widest line and the total height.
QSizeF layOut(QTextLayout& layout, std::optional<double> width, bool singleLine) {
    QTextOption option;
    option.setWrapMode(width ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    double widest = 0;
    double height = 0;
    layout.beginLayout();
    for (;;) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) {
            break;
        }
        // A line holds only what fits its width: "unlimited" is a huge one.
        line.setLineWidth(width ? *width : kUnlimitedWidth);
        line.setPosition(QPointF(0, height));
        height += line.height();
        widest = std::max(widest, line.naturalTextWidth());
        if (singleLine) {
            break;
        }
    }
    layout.endLayout();
    return {widest, height};
}

} // namespace

const QString& PdfShapedText::fontFamily() {
    static const QString family = QStringLiteral("PdfNotoSans");
    return family;
}

bool PdfShapedText::containsMyanmar(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(),
                       [](QChar c) { return isMyanmarUnit(c.unicode()); });
}

void PdfShapedText::ensureFontsLoaded() {
    if (fontsLoaded) {
        return;
    }
    AppFonts::registerBundled();
    QString family;
    for (const char* asset : kFontAssets) {
        const QString name = QString::fromLatin1(asset);
        const QString path = AssetResolver::resolve(name);
        // An unresolved asset and a font Qt refuses both end as -1, so one check covers them.
        const int id = path.isEmpty() ? -1 : QFontDatabase::addApplicationFont(path);
        if (id < 0) {
            throw std::runtime_error(("cannot load the PDF font " + name).toStdString());
        }
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (!families.isEmpty()) {
            family = families.first();
        }
    }
    // The files do not carry the name fontFamily() returns; the substitution makes Qt look up the
    // loaded family instead. The flag is set last, so a throw above leaves it false.
    QFont::insertSubstitution(fontFamily(), family);
    fontsLoaded = true;
}

QCoro::Task<PdfElement> PdfShapedText::build(QString text, PdfShapedStyle style) {
    if (containsMyanmar(text)) {
        auto rendered = image(text, style);
        co_return co_await rendered;
    }
    co_return PdfElement::text(text, style.toPdf());
}

QCoro::Task<PdfElement> PdfShapedText::image(QString text, PdfShapedStyle style) {
    Q_ASSERT(QThread::currentThread() == qApp->thread());
    ensureFontsLoaded();

    // Lends its 72 dpi to the layout, so text is measured at the same resolution as the final
    // canvas.
    const QImage probe = canvas(1, 1);
    QTextLayout layout(text, scaledFont(style), &probe);
    const bool singleLine = !style.maxWidth.has_value();
    const QSizeF natural = layOut(layout, std::nullopt, singleLine);
    // Rounded up so that the unwrapped text still fits. With maxWidth 100 the limit is 400 pixels:
    // a natural width of 250.3 gives 251 and does not wrap, while 900 gives 400 and wraps.
    double width = std::ceil(natural.width());
    if (style.maxWidth) {
        width = std::min(width, *style.maxWidth * kScale);
    }
    const std::optional<double> wrapWidth =
        style.maxWidth ? std::optional<double>(width) : std::nullopt;
    const QSizeF laidOut = layOut(layout, wrapWidth, singleLine);
    // At least one pixel each way, because a QImage with a zero side is null and can be neither
    // painted nor saved.
    const int w = std::max(1, static_cast<int>(width));
    const int h = std::max(1, static_cast<int>(std::ceil(laidOut.height())));

    QImage picture = canvas(w, h);
    {
        // The inner scope ends the painter before the picture is shared with the encoder.
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setPen(style.color);
        layout.draw(&painter, QPointF(0, 0));
    }
    // The copied QImage shares its pixels and keeps them alive for the worker; nothing paints on
    // it from here on.
    auto encode = runInBackground<QByteArray>([picture] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!picture.save(&buffer, "PNG")) {
            // Empty bytes are the failure signal; the coroutine turns them into an exception after
            // the await.
            png.clear();
        }
        return png;
    });
    const QByteArray png = co_await encode;
    if (png.isEmpty()) {
        throw std::runtime_error(QStringLiteral("PdfShapedText: could not encode a %1-char run")
                                     .arg(text.size())
                                     .toStdString());
    }
    // Back to points: 251 by 136 pixels become 62.75 by 34.
    co_return PdfElement::image(png, QSizeF(double(w) / kScale, double(h) / kScale));
}
