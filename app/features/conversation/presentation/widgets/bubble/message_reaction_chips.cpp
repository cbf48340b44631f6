#include "features/conversation/presentation/widgets/bubble/message_reaction_chips.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QAccessible>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kChipSpacing = 4;
constexpr int kChipRowTop = 4;

} // namespace

// A push button as a chip is styled, measured and drawn: the row's style sheet applies to
// it as it did to each chip's own button.
class ReactionChipLook final : public QPushButton {
public:
    explicit ReactionChipLook(QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("reactionChip"));
        setFlat(true);
        setAttribute(Qt::WA_DontShowOnScreen);
        hide();
    }

    QSize sizeFor(const QString& text) {
        setText(text);
        return sizeHint();
    }

    // Draws the chip of `text` at `box` as the button's own paint would at that place.
    void draw(QPainter& painter, const QRect& box, const QString& text, bool sunken) {
        QStyleOptionButton option;
        initStyleOption(&option);
        option.rect = QRect(QPoint(0, 0), box.size());
        option.text = text;
        if (sunken) {
            option.state |= QStyle::State_Sunken;
        }
        painter.save();
        painter.translate(box.topLeft());
        painter.setClipRect(option.rect, Qt::IntersectClip);
        // The button's own painter begins with its font, text colour and background.
        painter.setFont(font());
        painter.setPen(QPen(palette().brush(QPalette::WindowText), 1));
        painter.setBackground(palette().brush(QPalette::Window));
        painter.setLayoutDirection(layoutDirection());
        style()->drawControl(QStyle::CE_PushButton, &option, &painter, this);
        painter.restore();
    }
};

namespace {

// One chip, as the push button it is drawn as.
class ReactionChipAccessible final : public ActionablePaintedItemAccessible {
public:
    ReactionChipAccessible(MessageReactionChips* row, int index)
        : ActionablePaintedItemAccessible(row), row_(row), index_(index) {}

    bool isValid() const override { return row_ && index_ < row_->chipCount(); }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        if (kind == QAccessible::Name) {
            return row_->chipTexts().at(index_);
        }
        if (kind == QAccessible::Description) {
            return row_->namesFor(row_->emojiAt(index_));
        }
        return {};
    }
    QRect rect() const override { return isValid() ? onScreen(row_->chipRect(index_)) : QRect(); }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.invisible = !row_->isVisible();
        return state;
    }

private:
    void press() override { row_->pressChip(index_); }

    QPointer<MessageReactionChips> row_;
    int index_;
};

class ReactionChipsAccessible final : public PaintedItemsAccessible {
public:
    explicit ReactionChipsAccessible(MessageReactionChips* row)
        : PaintedItemsAccessible(row, QAccessible::Grouping) {}

    MessageReactionChips* row() const { return static_cast<MessageReactionChips*>(widget()); }
    int childCount() const override { return row()->chipCount(); }

protected:
    QAccessibleInterface* createItem(int slot) const override {
        return new ReactionChipAccessible(row(), slot);
    }
};

QAccessibleInterface* reactionChipsFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MessageReactionChips") && object && object->isWidgetType()) {
        return new ReactionChipsAccessible(static_cast<MessageReactionChips*>(object));
    }
    return nullptr;
}

} // namespace

MessageReactionChips::MessageReactionChips(QList<std::pair<QString, int>> reactions,
                                           std::function<void(QString emoji)> onTap, bool isMe,
                                           QHash<QString, QStringList> reactionUsers,
                                           QWidget* parent)
    : QWidget(parent), reactions_(std::move(reactions)), onTap_(std::move(onTap)), isMe_(isMe),
      users_(std::move(reactionUsers)) {
    static const bool accessible = [] {
        QAccessible::installFactory(reactionChipsFactory);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("reactionChips"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // One style for the row rather than one per chip: each style sheet costs a style of
    // its own when the bubble builds.
    setStyleSheet(QStringLiteral("QPushButton#reactionChip{border:1px solid %1;border-radius:10px;"
                                 "padding:1px 6px;background:%2;}")
                      .arg(appColors(this).fieldBorder.name(), appColors(this).panelBg.name()));
    for (const auto& [emoji, count] : reactions_) {
        texts_ << (count > 1 ? QStringLiteral("%1 %2").arg(emoji).arg(count) : emoji);
    }
    if (!reactions_.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
    }
    look_ = new ReactionChipLook(this);
}

MessageReactionChips::~MessageReactionChips() = default;

QStringList MessageReactionChips::chipTexts() const {
    return texts_;
}

QString MessageReactionChips::namesFor(const QString& emoji) const {
    return users_.value(emoji).join(QStringLiteral(", "));
}

const std::vector<QSize>& MessageReactionChips::chipSizes() const {
    if (sizes_.size() != size_t(texts_.size())) {
        sizes_.clear();
        for (const QString& text : texts_) {
            sizes_.push_back(look_->sizeFor(text));
        }
    }
    return sizes_;
}

QSize MessageReactionChips::sizeHint() const {
    const std::vector<QSize>& sizes = chipSizes();
    int width = 0;
    int height = 0;
    for (const QSize& size : sizes) {
        width += size.width();
        height = std::max(height, size.height());
    }
    width += kChipSpacing * std::max(0, int(sizes.size()) - 1);
    return {width, kChipRowTop + height};
}

QRect MessageReactionChips::chipRect(int index) const {
    const std::vector<QSize>& sizes = chipSizes();
    if (index < 0 || index >= int(sizes.size())) {
        return {};
    }
    // As a row of the chips' own buttons placed them: own messages' chips at the end, the
    // spare room before them.
    const int spare = std::max(0, width() - sizeHint().width());
    int x = isMe_ ? spare : 0;
    for (int i = 0; i < index; ++i) {
        x += sizes[size_t(i)].width() + kChipSpacing;
    }
    // Each chip in the middle of the row's height, as a row of fixed-height buttons sets them.
    const QSize& size = sizes[size_t(index)];
    const int room = std::max(0, height() - kChipRowTop);
    const int shown = std::min(size.height(), room);
    return {x, kChipRowTop + (room - shown) / 2, size.width(), shown};
}

int MessageReactionChips::chipAt(const QPoint& point) const {
    for (int i = 0; i < chipCount(); ++i) {
        if (chipRect(i).contains(point)) {
            return i;
        }
    }
    return -1;
}

void MessageReactionChips::pressChip(int index) {
    if (onTap_ && index >= 0 && index < chipCount()) {
        // The callback may rebuild the bubble and this row with it.
        const std::function<void(QString)> tap = onTap_;
        tap(reactions_[index].first);
    }
}

void MessageReactionChips::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    for (int i = 0; i < chipCount(); ++i) {
        const QRect box = chipRect(i);
        if (box.intersects(event->rect())) {
            look_->draw(painter, box, texts_[i], i == pressed_);
        }
    }
}

bool MessageReactionChips::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int index = chipAt(help->pos());
        const QString names = index >= 0 ? namesFor(reactions_[index].first) : QString();
        if (names.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
        } else {
            QToolTip::showText(help->globalPos(), names, this, chipRect(index));
        }
        return true;
    }
    return QWidget::event(event);
}

void MessageReactionChips::mousePressEvent(QMouseEvent* event) {
    const int index = event->button() == Qt::LeftButton ? chipAt(event->position().toPoint()) : -1;
    if (index < 0) {
        QWidget::mousePressEvent(event);
        return;
    }
    pressed_ = index;
    update(chipRect(index));
    event->accept();
}

void MessageReactionChips::mouseReleaseEvent(QMouseEvent* event) {
    const int pressed = pressed_;
    if (pressed < 0 || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    pressed_ = -1;
    update(chipRect(pressed));
    event->accept();
    // A click is a release on the chip that was pressed.
    if (chipRect(pressed).contains(event->position().toPoint())) {
        pressChip(pressed);
    }
}

void MessageReactionChips::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::PaletteChange:
        sizes_.clear();
        updateGeometry();
        update();
        break;
    default:
        break;
    }
}
