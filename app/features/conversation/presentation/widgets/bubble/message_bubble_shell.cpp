#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/painted_text_line.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/layout/screen_size_util.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Flags as QLabel draws a left-to-right line of plain text.
constexpr int kBoxTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight;

void collectBoxTexts(const QLayout* layout, QList<const BubbleBoxText*>& texts) {
    std::vector<MessageLayoutElement*> elements;
    collectLayoutElements(layout, elements);
    for (const MessageLayoutElement* element : elements) {
        if (const auto* text = dynamic_cast<const BubbleBoxText*>(element)) {
            texts.append(text);
        }
    }
}

std::vector<MessageLayoutElement*> layoutElements(const QLayout* layout) {
    std::vector<MessageLayoutElement*> elements;
    if (layout) {
        collectLayoutElements(layout, elements);
    }
    return elements;
}

} // namespace

BubbleBoxText::BubbleBoxText(QString id, QString text, QFont font, int dpi, QColor color,
                             int maxWidth)
    : id_(std::move(id)), text_(std::move(text)), font_(std::move(font)), color_(std::move(color)) {
    // As QLabel sizes one line: the text's box in a wide area.
    const QRect box = bubbleTextBox(font_, dpi, text_, 2000, Qt::AlignLeft);
    size_ = QSize(std::min(box.width(), maxWidth), box.height());
}

QSize BubbleBoxText::maximumSize() const {
    return QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

void BubbleBoxText::paint(QPainter& painter, const MessageRowLook&) const {
    painter.save();
    painter.setRenderHints(QPainter::TextAntialiasing);
    painter.setPen(color_);
    const QPaintDevice* device = painter.device();
    if (!PaintedTextLine::isPlainLine(text_) || !device) {
        painter.setFont(font_);
        painter.drawText(rect, kBoxTextFlags, text_);
    } else {
        // Shaped once per text, font and screen: every bubble of a window shows a time.
        const int dpi = device->logicalDpiY();
        if (line_.isNull() || lineDpi_ != dpi) {
            line_ = PaintedTextLine::shared(text_, font_, Qt::LeftToRight, device);
            lineDpi_ = dpi;
        }
        line_.draw(painter, rect);
    }
    painter.restore();
}

// The painted box of the bubble: the shell paints it so the shape and outline follow the
// shell's inputs; then the parts its layouts place (the footer's chips, marks and time).
class MessageBubbleShellBox : public QWidget {
    Q_OBJECT
public:
    MessageBubbleShellBox(MessageBubbleShell* shell)
        : QWidget(shell), shell_(shell),
          elements_(this, [this] { return layoutElements(layout()); }) {
        static const bool registered = [] {
            MessageElementHost::registerHostClass("MessageBubbleShellBox", [](QWidget* widget) {
                return &static_cast<MessageBubbleShellBox*>(widget)->elements_;
            });
            return true;
        }();
        Q_UNUSED(registered);
    }

    QList<const BubbleBoxText*> texts() const {
        QList<const BubbleBoxText*> found;
        if (layout()) {
            collectBoxTexts(layout(), found);
        }
        return found;
    }
    MessageElementHost& elementHost() { return elements_; }

protected:
    bool event(QEvent* event) override {
        if (event->type() == QEvent::LayoutRequest) {
            // The layout places its parts anew after this: their tab stops follow.
            const bool handled = QWidget::event(event);
            elements_.relaidOut();
            return handled;
        }
        return elements_.handle(event) || QWidget::event(event);
    }
    bool focusNextPrevChild(bool next) override {
        return elements_.focusNext(next) || QWidget::focusNextPrevChild(next);
    }
    void paintEvent(QPaintEvent* event) override {
        // One painter for the box and its parts: a box is painted once per frame slice, and
        // beginning a painter on a widget costs about what filling the box does.
        QPainter painter(this);
        painter.save();
        shell_->paintBubble(painter);
        painter.restore();
        elements_.paint(painter, event->rect(), MessageRowLook::of(this));
    }
    void resizeEvent(QResizeEvent*) override { shell_->placeBadge(); }

private:
    MessageBubbleShell* shell_;
    MessageElementHost elements_;
};

MessageElementPane::MessageElementPane(QWidget* parent)
    : QWidget(parent), elements_(this, [this] { return elements(); }) {
    static const bool registered = [] {
        MessageElementHost::registerHostClass("MessageElementPane", [](QWidget* widget) {
            return &static_cast<MessageElementPane*>(widget)->elements_;
        });
        return true;
    }();
    Q_UNUSED(registered);
}

std::vector<MessageLayoutElement*> MessageElementPane::elements() const {
    return layoutElements(layout());
}

bool MessageElementPane::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(event);
        elements_.relaidOut();
        return handled;
    }
    return elements_.handle(event) || QWidget::event(event);
}

bool MessageElementPane::focusNextPrevChild(bool next) {
    return elements_.focusNext(next) || QWidget::focusNextPrevChild(next);
}

void MessageElementPane::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    elements_.paint(painter, event->rect(), MessageRowLook::of(this));
}

MessageBubbleShell::MessageBubbleShell(Inputs inputs, QWidget* parent)
    : QWidget(parent), isMe_(inputs.isMe), color_(inputs.color), constraints_(inputs.constraints),
      shape_(inputs.shape), border_(inputs.border), gutter_(inputs.badge ? inputs.badgeGutter : 0),
      onLongPress_(std::move(inputs.onLongPress)), onTap_(std::move(inputs.onTap)),
      elements_(this, [this] { return footerElements(); }) {
    static const bool registered = [] {
        MessageElementHost::registerHostClass("MessageBubbleShell", [](QWidget* widget) {
            return &static_cast<MessageBubbleShell*>(widget)->elements_;
        });
        return true;
    }();
    Q_UNUSED(registered);
    auto* column = new QVBoxLayout(this);
    column_ = column;
    column->setContentsMargins(inputs.outerPadding);
    column->setSpacing(0);
    const Qt::Alignment side = isMe_ ? Qt::AlignRight : Qt::AlignLeft;

    auto* row = new QHBoxLayout;
    row_ = row;
    row->setContentsMargins(inputs.margin);
    row->setSpacing(0);
    if (isMe_) {
        row->addStretch(1);
    }
    if (inputs.leading) {
        row->addWidget(inputs.leading, 0, Qt::AlignVCenter);
    }
    bubble_ = new MessageBubbleShellBox(this);
    bubble_->setObjectName(QStringLiteral("messageBubbleBox"));
    auto* inner = new QVBoxLayout(bubble_);
    inner_ = inner;
    QMargins padding = inputs.padding;
    // The gutter sits on the outer side: right of others' bubbles, left of own.
    if (isMe_) {
        padding.setLeft(padding.left() + int(gutter_));
    } else {
        padding.setRight(padding.right() + int(gutter_));
    }
    inner->setContentsMargins(padding);
    inner->setSpacing(0);
    if (inputs.child) {
        inner->addWidget(inputs.child);
    }
    row->addWidget(bubble_, 0, Qt::AlignVCenter);
    if (inputs.trailing) {
        row->addWidget(inputs.trailing, 0, Qt::AlignVCenter);
    }
    if (!isMe_) {
        row->addStretch(1);
    }
    column->addLayout(row);
    if (inputs.footer) {
        column->addWidget(inputs.footer, 0, side);
    }
    if (inputs.badge) {
        badge_ = inputs.badge;
        badge_->setParent(bubble_);
        badge_->show();
    }
    if (onTap_ || onLongPress_) {
        bubble_->installEventFilter(this);
        if (badge_) {
            badge_->installEventFilter(this);
        }
    }
    applyWidth();
}

MessageBubbleShell::~MessageBubbleShell() = default;

QVBoxLayout* MessageBubbleShell::contentColumn() {
    if (!contentColumn_ && inner_->count() == 0) {
        // A box holding nothing else takes the controls itself: a nested column would be
        // one more layout per row to make, activate and size.
        contentColumn_ = inner_;
    }
    if (!contentColumn_) {
        contentColumn_ = new QVBoxLayout;
        contentColumn_->setContentsMargins(0, 0, 0, 0);
        contentColumn_->setSpacing(0);
        inner_->addLayout(contentColumn_);
    }
    return contentColumn_;
}

QList<const BubbleBoxText*> MessageBubbleShell::footerTexts() const {
    QList<const BubbleBoxText*> found;
    collectBoxTexts(column_, found);
    return found;
}

std::vector<MessageLayoutElement*> MessageBubbleShell::footerElements() const {
    return layoutElements(column_);
}

std::vector<MessageLayoutElement*> MessageBubbleShell::boxElements() const {
    return layoutElements(bubble_->layout());
}

const MessageLayoutElement* MessageBubbleShell::boxFocus() const {
    return static_cast<MessageBubbleShellBox*>(bubble_)->elementHost().focused();
}

bool MessageBubbleShell::event(QEvent* event) {
    if (event->type() == QEvent::LayoutRequest) {
        const bool handled = QWidget::event(event);
        elements_.relaidOut();
        return handled;
    }
    return elements_.handle(event) || QWidget::event(event);
}

bool MessageBubbleShell::focusNextPrevChild(bool next) {
    return elements_.focusNext(next) || QWidget::focusNextPrevChild(next);
}

void MessageBubbleShell::paintEvent(QPaintEvent* event) {
    const std::vector<MessageLayoutElement*> parts = footerElements();
    if (parts.empty()) {
        return;
    }
    QPainter painter(this);
    elements_.paint(painter, event->rect(), MessageRowLook::of(this), parts);
}

QList<const BubbleBoxText*> MessageBubbleShell::boxTexts() const {
    return static_cast<const MessageBubbleShellBox*>(bubble_)->texts();
}

const BubbleBoxText* MessageBubbleShell::boxText(const QString& id) const {
    for (const BubbleBoxText* text : boxTexts()) {
        if (text->id() == id) {
            return text;
        }
    }
    return nullptr;
}

void MessageBubbleShell::addFooterItem(QLayoutItem* item) {
    column_->addItem(item);
}

MessageElementHost& MessageBubbleShell::boxElementHost() {
    return static_cast<MessageBubbleShellBox*>(bubble_)->elementHost();
}

BubbleCornerRadii MessageBubbleShell::cornersFor(bool isMe) {
    return isMe ? BubbleCornerRadii::circular(15, 15, 4, 15)
                : BubbleCornerRadii::circular(15, 15, 15, 4);
}

int MessageBubbleShell::maximumBubbleWidth() const {
    if (constraints_) {
        return *constraints_;
    }
    const double width = ScreenSizeUtil::getScreenWidth(this);
    return int(width * (ScreenSizeUtil::isDesktopSize(this) ? 0.4 : 0.85));
}

void MessageBubbleShell::addSideWidget(QWidget* widget, bool leading) {
    const int at = row_->indexOf(bubble_);
    row_->insertWidget(leading ? at : at + 1, widget, 0, Qt::AlignVCenter);
    widget->show();
}

void MessageBubbleShell::applyWidth() {
    bubble_->setMaximumWidth(std::max(1, maximumBubbleWidth() + int(gutter_)));
}

QColor MessageBubbleShell::fill() const {
    return color_.value_or(appColors(this).brandTintBg);
}

QRectF MessageBubbleShell::bubbleRect() const {
    QRectF rect = bubble_->rect();
    if (isMe_) {
        rect.setLeft(rect.left() + gutter_);
    } else {
        rect.setRight(rect.right() - gutter_);
    }
    return rect;
}

void MessageBubbleShell::paintBubble(QPainter& painter) {
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = bubbleRect();
    if (shape_) {
        // The lobe shape carries no outline of its own.
        painter.fillPath(shape_->outerPath(rect), fill());
        shape_->paint(painter, rect);
        return;
    }
    const BubbleCornerRadii corners = cornersFor(isMe_);
    // A window paints dozens of bubbles of a few looks: their corners are kept.
    if (!border_ && corners.fillKept(painter, rect, fill())) {
        return;
    }
    const QPainterPath path =
        corners.roundedRect(border_ ? rect.adjusted(border_->width / 2, border_->width / 2,
                                                    -border_->width / 2, -border_->width / 2)
                                    : rect);
    painter.fillPath(path, fill());
    if (border_) {
        painter.strokePath(path, QPen(border_->color, border_->width));
    }
}

void MessageBubbleShell::placeBadge() {
    if (!badge_) {
        return;
    }
    const QSize size = badge_->sizeHint().isValid() ? badge_->sizeHint() : QSize(44, 44);
    badge_->resize(size);
    const int x = isMe_ ? 0 : bubble_->width() - size.width();
    badge_->move(x, (bubble_->height() - size.height()) / 2);
    badge_->raise();
}

void MessageBubbleShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void MessageBubbleShell::handleLongPress() {
    // Callers anchor a sheet or menu to the box, so a box not laid out yet gives nothing.
    if (!onLongPress_ || bubble_->size().isEmpty()) {
        return;
    }
    onLongPress_(bubble_->mapToGlobal(QPoint(0, 0)), bubble_->size());
}

bool MessageBubbleShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched != bubble_ && watched != badge_.data()) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressed_ = true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (pressed_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressed_ = false;
            if (onTap_ && watched == bubble_) {
                onTap_();
                return true;
            }
        }
        break;
    case QEvent::ContextMenu:
        // A secondary click stands for the long press of touch layouts.
        if (onLongPress_) {
            handleLongPress();
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

#include "message_bubble_shell.moc"
