#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include <QFontMetrics>
#include <QHash>
#include <QLayout>
#include <QTextDocument>
#include <QTextLayout>

#include <vector>

BubbleTextLabel::BubbleTextLabel(QWidget* parent) : QLabel(parent) {
}

BubbleTextLabel::BubbleTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
}

QRect bubbleTextBox(const QFont& font, int dpi, const QString& text, int width, int flags) {
    // A window of bubbles shows the same names, marks and minutes many times over, and laying a
    // text out to measure it costs more than looking up an earlier measure of it.
    struct Known {
        QFont font;
        int dpi;
        int width;
        int flags;
        QRect box;
    };
    static QHash<QString, std::vector<Known>> known;
    std::vector<Known>& same = known[text];
    for (const Known& each : same) {
        if (each.dpi == dpi && each.width == width && each.flags == flags && each.font == font) {
            return each.box;
        }
    }
    const QRect box = QFontMetrics(font).boundingRect(0, 0, width, 2000, flags, text);
    // Bounded: a long session's texts are not kept forever.
    if (known.size() > 2048) {
        known.clear();
        known[text].push_back(Known{font, dpi, width, flags, box});
    } else {
        same.push_back(Known{font, dpi, width, flags, box});
    }
    return box;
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
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout* nested = layout->itemAt(i)->layout()) {
            invalidateNestedLayouts(nested);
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
