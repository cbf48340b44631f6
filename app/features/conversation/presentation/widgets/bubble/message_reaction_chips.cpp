#include "features/conversation/presentation/widgets/bubble/message_reaction_chips.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/kept_pixels.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QToolTip>

#include <algorithm>
#include <optional>

namespace {

constexpr int kChipSpacing = 4;
constexpr int kChipRowTop = 4;

} // namespace

// A push button as a chip is styled, measured and drawn: made in a row, it takes the style
// sheets above that row as each chip's own button did.
class ReactionChipLook final : public QPushButton {
public:
    ReactionChipLook(const QString& styleSheet, QWidget* parent) : QPushButton(parent) {
        setObjectName(QStringLiteral("reactionChip"));
        setStyleSheet(styleSheet);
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
        // A look made again after the chips' sizes were known has never been measured, which
        // is what polished it.
        ensurePolished();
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

// What decides how a row's chips look: their own style, the style sheets above the row, the
// font, palette and direction it passes down, and its window (whose being active picks the
// palette's colours).
struct ChipLookKey {
    QString chipStyle;
    QStringList sheets;
    QString font;
    QPalette palette;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    bool enabled = true;
    const QWidget* window = nullptr;

    static ChipLookKey of(const MessageReactionChips* row, const QString& chipStyle) {
        ChipLookKey key;
        key.chipStyle = chipStyle;
        for (const QWidget* above = row; above; above = above->parentWidget()) {
            const QString sheet = above->styleSheet();
            if (!sheet.isEmpty()) {
                key.sheets << sheet;
            }
        }
        key.sheets << qApp->styleSheet();
        key.font = row->font().key();
        key.palette = row->palette();
        key.direction = row->layoutDirection();
        key.enabled = row->isEnabled();
        key.window = row->window();
        return key;
    }
    bool operator==(const ChipLookKey& other) const {
        return window == other.window && enabled == other.enabled && direction == other.direction &&
               font == other.font && chipStyle == other.chipStyle && palette == other.palette &&
               sheets == other.sheets;
    }
};

// A window's reaction rows share a few looks: polishing one button under its style sheets
// costs more than painting every chip of a window.
struct SharedChipLook {
    ChipLookKey key;
    // Made in the first row that needed it; gone with that row, and made again on demand.
    QPointer<ReactionChipLook> look;
    QHash<QString, QSize> sizes;
    // Chips drawn over nothing, by text, size, pressed state and device pixel ratio.
    struct Drawn {
        QString text;
        QSize size;
        bool sunken;
        int ratio;
        bool operator==(const Drawn&) const = default;
        friend size_t qHash(const Drawn& key, size_t seed = 0) {
            return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.sunken,
                              key.ratio);
        }
    };
    QHash<Drawn, QPixmap> drawn;
};

namespace {

std::vector<SharedChipLook>& sharedChipLooks() {
    static std::vector<SharedChipLook> looks;
    return looks;
}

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
    // No style sheet of the row's own: a sheet costs a style to polish for each row.
    chipStyle_ = chipStyleSheet(this);
    for (const auto& [emoji, count] : reactions_) {
        texts_ << (count > 1 ? QStringLiteral("%1 %2").arg(emoji).arg(count) : emoji);
    }
    if (!reactions_.isEmpty()) {
        setCursor(Qt::PointingHandCursor);
    }
}

MessageReactionChips::~MessageReactionChips() = default;

QString MessageReactionChips::chipStyleSheet(const QWidget* context) {
    const AppSemanticColors& colors = appColors(context);
    return QStringLiteral("QPushButton#reactionChip{border:1px solid %1;border-radius:10px;"
                          "padding:1px 6px;background:%2;}")
        .arg(colors.fieldBorder.name(), colors.panelBg.name());
}

SharedChipLook& MessageReactionChips::sharedLook() const {
    std::vector<SharedChipLook>& looks = sharedChipLooks();
    ChipLookKey key = ChipLookKey::of(this, chipStyle_);
    if (lookSlot_ >= 0 && lookSlot_ < int(looks.size()) && looks[size_t(lookSlot_)].key == key) {
        return looks[size_t(lookSlot_)];
    }
    const auto found = std::find_if(looks.begin(), looks.end(),
                                    [&key](const SharedChipLook& look) { return look.key == key; });
    if (found != looks.end()) {
        lookSlot_ = int(found - looks.begin());
    } else {
        // Themes, windows and places with sheets of their own are few; bounded anyway.
        if (looks.size() >= 16) {
            looks.erase(looks.begin());
        }
        looks.push_back(SharedChipLook{std::move(key), {}, {}, {}});
        lookSlot_ = int(looks.size()) - 1;
    }
    return looks[size_t(lookSlot_)];
}

ReactionChipLook* MessageReactionChips::lookOf(SharedChipLook& shared) const {
    if (!shared.look) {
        shared.look = new ReactionChipLook(chipStyle_, const_cast<MessageReactionChips*>(this));
    }
    return shared.look;
}

QStringList MessageReactionChips::chipTexts() const {
    return texts_;
}

QString MessageReactionChips::namesFor(const QString& emoji) const {
    return users_.value(emoji).join(QStringLiteral(", "));
}

const std::vector<QSize>& MessageReactionChips::chipSizes() const {
    if (sizes_.size() != size_t(texts_.size())) {
        sizes_.clear();
        SharedChipLook& shared = sharedLook();
        for (const QString& text : texts_) {
            auto found = shared.sizes.constFind(text);
            if (found == shared.sizes.cend()) {
                found = shared.sizes.insert(text, lookOf(shared)->sizeFor(text));
            }
            sizes_.push_back(*found);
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
    const std::optional<int> ratio = keptPixelRatio(painter);
    SharedChipLook& shared = sharedLook();
    for (int i = 0; i < chipCount(); ++i) {
        const QRect box = chipRect(i);
        if (!box.intersects(event->rect())) {
            continue;
        }
        if (!ratio) {
            lookOf(shared)->draw(painter, box, texts_[i], i == pressed_);
            continue;
        }
        // A window shows the same few chips many times: each is drawn once, over nothing,
        // and blended where it stands.
        const SharedChipLook::Drawn key{texts_[i], box.size(), i == pressed_, *ratio};
        auto found = shared.drawn.constFind(key);
        if (found == shared.drawn.cend()) {
            if (shared.drawn.size() >= 256) {
                shared.drawn.clear();
            }
            QImage chip(box.size() * *ratio, QImage::Format_ARGB32_Premultiplied);
            chip.setDevicePixelRatio(*ratio);
            chip.fill(Qt::transparent);
            {
                QPainter onChip(&chip);
                lookOf(shared)->draw(onChip, QRect(QPoint(0, 0), box.size()), texts_[i],
                                     i == pressed_);
            }
            found = shared.drawn.insert(key, QPixmap::fromImage(std::move(chip)));
        }
        painter.drawPixmap(box.topLeft(), *found);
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
    case QEvent::ParentChange:
    case QEvent::EnabledChange:
    case QEvent::LayoutDirectionChange:
        sizes_.clear();
        lookSlot_ = -1;
        updateGeometry();
        update();
        break;
    default:
        break;
    }
}
