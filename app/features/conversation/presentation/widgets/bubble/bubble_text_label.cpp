#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"

#include <QFontMetrics>
#include <QTextDocument>

BubbleTextLabel::BubbleTextLabel(QWidget* parent) : QLabel(parent) {}

BubbleTextLabel::BubbleTextLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {}

bool BubbleTextLabel::measuresAsOneLine() const {
    // QLabel gives an empty label a character's room.
    if (text().isEmpty() || wordWrap() || indent() > 0 || frameWidth() > 0 ||
        !pixmap().isNull()) {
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
    const QRect box = fontMetrics().boundingRect(0, 0, 2000 - extra - horizontal, 2000, flags,
                                                 shown);
    const QSize size = QSize(box.width() + extra + horizontal, box.height() + extra + vertical)
                           .expandedTo(minimumSize());
    measured_ = Measured{shown, font(), contents, margin(), minimumSize(), size};
    return size;
}

QSize BubbleTextLabel::minimumSizeHint() const {
    // One line is as narrow as it is wide.
    return measuresAsOneLine() ? sizeHint() : QLabel::minimumSizeHint();
}
