#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include "common_widget/kept_cache.h"

#include <QFontMetrics>
#include <QHash>
#include <QLayout>
#include <QTextDocument>
#include <QTextLayout>

BubbleTextLabel::BubbleTextLabel(QWidget* parent) : QLabel(parent) {
}

BubbleTextLabel::BubbleTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
}

namespace {

struct BubbleTextKey {
    QString text;
    QFont font;
    int dpi = 0;
    int width = 0;
    int flags = 0;
    bool operator==(const BubbleTextKey&) const = default;
};

size_t qHash(const BubbleTextKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.text, key.font, key.dpi, key.width, key.flags);
}

} // namespace

QRect bubbleTextBox(const QFont& font, int dpi, const QString& text, int width, int flags) {
    // A window of bubbles shows the same names, marks and minutes many times over, and laying a
    // text out to measure it costs more than looking up an earlier measure of it. Bounded: a
    // long session's texts are not kept forever.
    static KeptCache<BubbleTextKey, QRect> known(4096);
    const BubbleTextKey key{text, font, dpi, width, flags};
    if (const QRect* box = known.find(key)) {
        return *box;
    }
    return known.keep(key, QFontMetrics(font).boundingRect(0, 0, width, 2000, flags, text));
}

std::unique_ptr<QTextLayout> labelTextLayout(const QString& text, const QFont& font) {
    QString shown = text;
    for (QChar& c : shown) {
        if (c == u'\r') {
            c = u' ';
        } else if (c == u'\n') {
            c = QChar::LineSeparator;
        }
    }
    auto layout = std::make_unique<QTextLayout>(shown, font);
    QTextOption option;
    option.setTextDirection(text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
    option.setAlignment(Qt::AlignLeft);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    return layout;
}

void invalidateNestedLayouts(QLayout* layout) {
    for (int i = 0; QLayoutItem* item = layout->itemAt(i); ++i) {
        if (QLayout* nested = item->layout()) {
            invalidateNestedLayouts(nested);
        } else {
            item->invalidate();
        }
    }
    layout->invalidate();
}

QRect BubbleTextLabel::textBox(const QString& shown, int width, int flags) const {
    return bubbleTextBox(font(), logicalDpiY(), shown, width, flags);
}

bool BubbleTextLabel::measuresAsOneLine() const {
    // QLabel gives an empty label a character's room.
    if (text().isEmpty() || wordWrap() || indent() > 0 || frameWidth() > 0 || !pixmap().isNull()) {
        return false;
    }
    return textFormat() == Qt::PlainText ||
           (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
}

QSize BubbleTextLabel::sizeHint() const {
    if (!measuresAsOneLine()) {
        return QLabel::sizeHint();
    }
    ensurePolished();
    const QString shown = text();
    const QMargins contents = contentsMargins();
    if (measured_ && measured_->text == shown && measured_->font == font() &&
        measured_->contents == contents && measured_->margin == margin() &&
        measured_->minimum == minimumSize()) {
        return measured_->size;
    }
    // As QLabel measures plain text: the text's box in a wide area, its margin on each
    // side, then the contents margins, never under the minimum size.
    const int extra = 2 * margin();
    const int horizontal = contents.left() + contents.right();
    const int vertical = contents.top() + contents.bottom();
    const int flags = int(alignment() & ~(Qt::AlignVCenter | Qt::AlignHCenter));
    const QRect box = textBox(shown, 2000 - extra - horizontal, flags);
    const QSize size = QSize(box.width() + extra + horizontal, box.height() + extra + vertical)
                           .expandedTo(minimumSize());
    measured_ = Measured{shown, font(), contents, margin(), minimumSize(), size};
    return size;
}

QSize BubbleTextLabel::minimumSizeHint() const {
    // One line is as narrow as it is wide.
    return measuresAsOneLine() ? sizeHint() : QLabel::minimumSizeHint();
}
