#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/painted_text_line.h"
#include "features/conversation/presentation/widgets/bubble/bubble_text_label.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "utils/layout/layout_before_show.h"
#include "utils/layout/screen_size_util.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Flags as QLabel draws a left-to-right line of plain text.
constexpr int kBoxTextFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextForceLeftToRight;

QList<const BubbleBoxText*> textsOf(const std::vector<MessageLayoutElement*>& elements) {
    QList<const BubbleBoxText*> texts;
    for (const MessageLayoutElement* element : elements) {
        if (const auto* text = dynamic_cast<const BubbleBoxText*>(element)) {
            texts.append(text);
        }
    }
    return texts;
}

std::vector<MessageLayoutElement*> layoutElements(const QLayout* layout) {
    std::vector<MessageLayoutElement*> elements;
    if (layout) {
        // Room for a row's parts at once: walked several times while a row is built.
        elements.reserve(32);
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

// The bubble's box in the shell's row: its column of content and footer inside the
// padding, as wide as the row lets it be up to the bubble's maximum width, as tall as its
// content at that width, centred in the row's height. It measures and places itself as a
// control of that maximum width holding the column did: one control and one layout fewer
// per message row to make, polish, show, lay out and paint.
class MessageBubbleShell::BoxLayout final : public QVBoxLayout {
public:
    explicit BoxLayout(MessageBubbleShell* shell) : shell_(shell) {}

    void setMaximumWidth(int width) {
        if (width != maxWidth_) {
            maxWidth_ = width;
            invalidate();
        }
    }
    QRect box() const { return box_; }

    // Shown whether or not anything in it is: the padding stays.
    bool isEmpty() const override { return false; }

    QSize sizeHint() const override {
        // The control's hint is its layout's at that hint's width, at least its minimum,
        // and within its maximum.
        QSize hint = QVBoxLayout::sizeHint();
        if (QVBoxLayout::hasHeightForWidth()) {
            hint.setHeight(QVBoxLayout::heightForWidth(hint.width()));
        }
        return hint.expandedTo(QVBoxLayout::minimumSize())
            .boundedTo(maximum())
            .expandedTo(QSize(0, 0));
    }
    QSize minimumSize() const override {
        return QVBoxLayout::minimumSize().boundedTo(maximum()).expandedTo(QSize(0, 0));
    }
    QSize maximumSize() const override { return {maxWidth_, QLAYOUTSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override {
        // Centred in the row: it never takes more height than its content.
        return QVBoxLayout::expandingDirections() & Qt::Horizontal;
    }
    int heightForWidth(int width) const override {
        return QVBoxLayout::hasHeightForWidth() ? std::max(0, QVBoxLayout::heightForWidth(width))
                                                : -1;
    }
    int minimumHeightForWidth(int width) const override { return heightForWidth(width); }

    void setGeometry(const QRect& rect) override {
        QSize size = rect.size().boundedTo(maximumSize());
        size.setHeight(std::min(size.height(), hasHeightForWidth() ? heightForWidth(size.width())
                                                                   : sizeHint().height()));
        // As a control's item places it: centred in the row, kept inside the parent.
        int y = rect.y() + (rect.height() - size.height()) / 2;
        int x = rect.x();
        if (x < 0) {
            size.rwidth() += x;
            x = 0;
        }
        if (y < 0) {
            size.rheight() += y;
            y = 0;
        }
        const QRect box(QPoint(x, y), size);
        const bool moved = box != box_;
        box_ = box;
        QVBoxLayout::setGeometry(box);
        if (moved) {
            shell_->placeBadge();
            shell_->update();
        }
    }

private:
    QSize maximum() const { return {maxWidth_, QWIDGETSIZE_MAX}; }

    MessageBubbleShell* shell_;
    int maxWidth_ = QWIDGETSIZE_MAX;
    QRect box_;
};

MessageBubbleShell::MessageBubbleShell(Inputs inputs, QWidget* parent)
    : MessageBubbleShell(parent) {
    setFrame(std::move(inputs));
}

MessageBubbleShell::MessageBubbleShell(QWidget* parent)
    : QWidget(parent), elements_(this, [this] { return elements(); }) {
    static const bool registered = [] {
        MessageElementHost::registerHostClass("MessageBubbleShell", [](QWidget* widget) {
            return &static_cast<MessageBubbleShell*>(widget)->elements_;
        });
        return true;
    }();
    Q_UNUSED(registered);
}

void MessageBubbleShell::dropFrame() {
    if (!layout()) {
        return;
    }
    if (badge_) {
        badge_->removeEventFilter(this);
    }
    // Deleted later with the old frame's controls: the change may come from a click inside
    // it. Out of the shell at once, so nothing finds the old controls meanwhile.
    auto* old = new QWidget;
    old->setLayout(layout());
    const QObjectList children = this->children();
    for (QObject* child : children) {
        // Windows opened from the frame (cards, menus) close on their own.
        if (auto* control = qobject_cast<QWidget*>(child); control && !control->isWindow()) {
            control->setParent(old);
        }
    }
    old->deleteLater();
    column_ = nullptr;
    row_ = nullptr;
    box_ = nullptr;
    contentColumn_ = nullptr;
    badge_.clear();
    pressed_ = false;
    color_.reset();
    constraints_.reset();
    shape_.reset();
    border_.reset();
    gutter_ = 0;
    onLongPress_ = {};
    onTap_ = {};
}

void MessageBubbleShell::showPlaced() {
    // Showing a control in a shown row (the quick-react badge) lays the row out at once,
    // while its frame is still being filled; the layouts above the box keep what they
    // measured then until the row is laid out again, after the event loop turns. The list
    // measures the row before that, so everything is measured afresh.
    if (QLayout* frame = layout()) {
        invalidateNestedLayouts(frame);
    }
    if (!isVisible()) {
        return;
    }
    const QObjectList children = this->children();
    for (QObject* child : children) {
        auto* control = qobject_cast<QWidget*>(child);
        if (control && !control->isWindow() && control->isHidden() &&
            !control->testAttribute(Qt::WA_WState_ExplicitShowHide)) {
            control->show();
        }
    }
}

void MessageBubbleShell::setBare(QWidget* child) {
    dropFrame();
    auto* column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(child);
    setLayoutBeforeShow(this, column);
    column_ = column;
    elements_.relaidOut();
}

void MessageBubbleShell::setFrame(Inputs inputs) {
    dropFrame();
    isMe_ = inputs.isMe;
    color_ = inputs.color;
    constraints_ = inputs.constraints;
    shape_ = inputs.shape;
    border_ = inputs.border;
    gutter_ = inputs.badge ? inputs.badgeGutter : 0;
    onLongPress_ = std::move(inputs.onLongPress);
    onTap_ = std::move(inputs.onTap);
    auto* column = new QVBoxLayout;
    setLayoutBeforeShow(this, column);
    column_ = column;
    column->setContentsMargins(inputs.outerPadding);
    column->setSpacing(0);
    const Qt::Alignment side = isMe_ ? Qt::AlignRight : Qt::AlignLeft;

    auto* row = new QHBoxLayout;
    row_ = row;
    row->setContentsMargins(inputs.margin);
    row->setSpacing(0);
    column->addLayout(row);
    if (isMe_) {
        row->addStretch(1);
    }
    if (inputs.leading) {
        row->addWidget(inputs.leading, 0, Qt::AlignVCenter);
    }
    box_ = new BoxLayout(this);
    box_->setObjectName(QStringLiteral("messageBubbleBox"));
    row->addLayout(box_);
    QMargins padding = inputs.padding;
    // The gutter sits on the outer side: right of others' bubbles, left of own.
    if (isMe_) {
        padding.setLeft(padding.left() + int(gutter_));
    } else {
        padding.setRight(padding.right() + int(gutter_));
    }
    box_->setContentsMargins(padding);
    box_->setSpacing(0);
    if (inputs.child) {
        box_->addWidget(inputs.child);
    }
    if (inputs.trailing) {
        row->addWidget(inputs.trailing, 0, Qt::AlignVCenter);
    }
    if (!isMe_) {
        row->addStretch(1);
    }
    if (inputs.footer) {
        column->addWidget(inputs.footer, 0, side);
    }
    if (inputs.badge) {
        badge_ = inputs.badge;
        badge_->setParent(this);
        badge_->show();
        if (onTap_ || onLongPress_) {
            badge_->installEventFilter(this);
        }
    }
    applyWidth();
    elements_.relaidOut();
    update();
}

MessageBubbleShell::~MessageBubbleShell() = default;

QVBoxLayout* MessageBubbleShell::contentColumn() {
    if (!box_) {
        return nullptr;
    }
    if (!contentColumn_ && box_->count() == 0) {
        // A box holding nothing else takes the controls itself: a nested column would be
        // one more layout per row to make, activate and size.
        contentColumn_ = box_;
    }
    if (!contentColumn_) {
        contentColumn_ = new QVBoxLayout;
        contentColumn_->setContentsMargins(0, 0, 0, 0);
        contentColumn_->setSpacing(0);
        box_->addLayout(contentColumn_);
    }
    return contentColumn_;
}

QRect MessageBubbleShell::boxRect() const {
    return box_ ? box_->box() : QRect();
}

QList<const BubbleBoxText*> MessageBubbleShell::footerTexts() const {
    return textsOf(footerElements());
}

std::vector<MessageLayoutElement*> MessageBubbleShell::elements() const {
    return layoutElements(column_);
}

std::vector<MessageLayoutElement*> MessageBubbleShell::footerElements() const {
    std::vector<MessageLayoutElement*> all = elements();
    const std::vector<MessageLayoutElement*> box = boxElements();
    std::erase_if(all, [&box](MessageLayoutElement* element) {
        return std::find(box.begin(), box.end(), element) != box.end();
    });
    return all;
}

std::vector<MessageLayoutElement*> MessageBubbleShell::boxElements() const {
    return layoutElements(box_);
}

bool MessageBubbleShell::framed() const {
    return box_ != nullptr;
}

bool MessageBubbleShell::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::LayoutRequest: {
        // The layout places its parts anew after this: their tab stops follow.
        const bool handled = QWidget::event(event);
        elements_.relaidOut();
        return handled;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::ContextMenu:
        if (handleBoxPointer(event, false)) {
            return true;
        }
        break;
    default:
        break;
    }
    return elements_.handle(event) || QWidget::event(event);
}

bool MessageBubbleShell::focusNextPrevChild(bool next) {
    return elements_.focusNext(next) || QWidget::focusNextPrevChild(next);
}

void MessageBubbleShell::paintEvent(QPaintEvent* event) {
    // One painter for the bubble and every part: a row is painted once per frame slice,
    // and beginning a painter costs about what filling the bubble does.
    QPainter painter(this);
    const QRect box = boxRect();
    if (!box.isEmpty() && box.intersects(event->rect())) {
        painter.save();
        painter.setClipRect(box);
        paintBubble(painter);
        painter.restore();
    }
    elements_.paint(painter, event->rect(), MessageRowLook::of(this));
}

QList<const BubbleBoxText*> MessageBubbleShell::boxTexts() const {
    return textsOf(boxElements());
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
    Q_ASSERT(column_);
    column_->addItem(item);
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
    if (!row_ || !box_) {
        delete widget;
        return;
    }
    const int at = row_->indexOf(box_);
    row_->insertWidget(leading ? at : at + 1, widget, 0, Qt::AlignVCenter);
    widget->show();
}

void MessageBubbleShell::applyWidth() {
    if (!box_) {
        return;
    }
    box_->setMaximumWidth(std::max(1, maximumBubbleWidth() + int(gutter_)));
}

QColor MessageBubbleShell::fill() const {
    return color_.value_or(appColors(this).brandTintBg);
}

QRectF MessageBubbleShell::bubbleRect() const {
    QRectF rect = boxRect();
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
    const QRect box = boxRect();
    const QSize size = badge_->sizeHint().isValid() ? badge_->sizeHint() : QSize(44, 44);
    badge_->resize(size);
    const int x = isMe_ ? box.x() : box.x() + box.width() - size.width();
    badge_->move(x, box.y() + (box.height() - size.height()) / 2);
    badge_->raise();
}

void MessageBubbleShell::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void MessageBubbleShell::handleLongPress() {
    // Callers anchor a sheet or menu to the box, so a box not laid out yet gives nothing.
    const QRect box = boxRect();
    if (!onLongPress_ || box.size().isEmpty()) {
        return;
    }
    onLongPress_(mapToGlobal(box.topLeft()), box.size());
}

bool MessageBubbleShell::handleBoxPointer(QEvent* event, bool onBadge) {
    if (!onTap_ && !onLongPress_) {
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton &&
            (onBadge || boxRect().contains(press->position().toPoint()))) {
            pressed_ = true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        // The press's control hears the release wherever it ends, as a grab does.
        if (pressed_ && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            pressed_ = false;
            if (onTap_ && !onBadge) {
                onTap_();
                return true;
            }
        }
        break;
    case QEvent::ContextMenu:
        // A secondary click stands for the long press of touch layouts.
        if (onLongPress_ &&
            (onBadge || boxRect().contains(static_cast<QContextMenuEvent*>(event)->pos()))) {
            handleLongPress();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

bool MessageBubbleShell::eventFilter(QObject* watched, QEvent* event) {
    if (watched == badge_.data() && handleBoxPointer(event, true)) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
