/*
 * Breaks a text into lines once and lets many owners draw the result. The constructor shapes lines
 * from the top down until the text or the height runs out, then stores them behind a shared
 * pointer to const, which the getters, boxHeight and draw only read. The shared function puts a
 * bounded cache in front of the constructor. A default-constructed object holds no state, so its
 * getters answer zero or empty and draw returns at once.
 */
#include "features/conversation/presentation/widgets/bubble/shaped_text_lines.h"

#include "common_widget/kept_cache.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

// Filled in by the constructor alone and const from then on, which is what lets copies and the
// cache hold one instance.
struct ShapedTextLines::Shaped {
    std::unique_ptr<QTextLayout> layout;
    QString text;
    qreal height = 0;
    qreal naturalWidth = 0;
    bool cut = false;
};

ShapedTextLines::ShapedTextLines(const QString& text, const QFont& font, qreal lineWidth,
                                 qreal maxHeight) {
    auto shaped = std::make_shared<Shaped>();
    shaped->text = text;
    shaped->layout = labelTextLayout(text, font);
    const QFontMetricsF metrics(font);
    if (text.isEmpty()) {
        shaped->height = metrics.height();
    } else {
        const qreal leading = metrics.leading();
        qreal height = -leading;
        QTextLayout& layout = *shaped->layout;
        layout.beginLayout();
        for (;;) {
            const qreal top = std::ceil(height + leading);
            // The first line is shaped whatever maxHeight is.
            if (layout.lineCount() > 0 && top >= maxHeight) {
                shaped->cut = true;
                break;
            }
            QTextLine line = layout.createLine();
            if (!line.isValid()) {
                break;
            }
            line.setLineWidth(lineWidth);
            line.setPosition(QPointF(0, top));
            height = top + line.ascent() + line.descent();
            shaped->naturalWidth = std::max(shaped->naturalWidth, line.naturalTextWidth());
        }
        layout.endLayout();
        shaped->height = height;
    }
    shaped_ = std::move(shaped);
}

namespace {

// Widths compare exactly, so one text at 200 and at 200.5 takes two entries.
struct ShapedKey {
    QString text;
    QFont font;
    qreal lineWidth = 0;
    qreal maxHeight = 0;
    bool operator==(const ShapedKey&) const = default;
};

// Must not hash anything operator== ignores, or equal keys could miss each other.
size_t qHash(const ShapedKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.lineWidth, key.maxHeight);
}

} // namespace

ShapedTextLines ShapedTextLines::shared(const QString& text, const QFont& font, qreal lineWidth,
                                        qreal maxHeight) {
    // Bounded: a long session's texts are not kept forever.
    static KeptCache<ShapedKey, ShapedTextLines> known(2048);
    const ShapedKey key{text, font, lineWidth, maxHeight};
    if (const ShapedTextLines* kept = known.find(key)) {
        return *kept;
    }
    return known.keep(key, ShapedTextLines(text, font, lineWidth, maxHeight));
}

QString ShapedTextLines::text() const {
    return shaped_ ? shaped_->text : QString();
}

qreal ShapedTextLines::height() const {
    return shaped_ ? shaped_->height : 0;
}

qreal ShapedTextLines::naturalWidth() const {
    return shaped_ ? shaped_->naturalWidth : 0;
}

bool ShapedTextLines::cut() const {
    return shaped_ && shaped_->cut;
}

int ShapedTextLines::lineCount() const {
    return shaped_ ? shaped_->layout->lineCount() : 0;
}

// Rounds up to keep the last line's partial pixel row: 30.25 gives 31. maxHeight must not be
// negative, since std::clamp needs its bounds in order.
int ShapedTextLines::boxHeight(int maxHeight) const {
    if (cut()) {
        return maxHeight;
    }
    return std::clamp(int(std::ceil(height())), 0, maxHeight);
}

void ShapedTextLines::draw(QPainter& painter, const QRect& box, bool centred) const {
    if (!shaped_ || shaped_->text.isEmpty() || !box.isValid()) {
        return;
    }
    painter.save();
    painter.setClipRect(box, Qt::IntersectClip);
    const QTextLayout& layout = *shaped_->layout;
    const bool rightToLeft = shaped_->text.isRightToLeft();
    const qreal top = box.top() + (centred ? (box.height() - shaped_->height) / 2 : 0.0);
    for (int i = 0; i < layout.lineCount(); ++i) {
        const QTextLine line = layout.lineAt(i);
        if (line.y() >= box.height()) {
            break;
        }
        // The direction comes from the whole text, so its lines share one edge: right-to-left, a
        // 150 px line in a 200 px box starts 50 px in.
        const qreal left =
            box.left() + (rightToLeft ? box.width() - line.horizontalAdvance() : 0.0);
        // QTextLine::draw adds the line's own position to this point, so top stays the same for
        // each line.
        line.draw(&painter, QPointF(left, top));
    }
    painter.restore();
}
