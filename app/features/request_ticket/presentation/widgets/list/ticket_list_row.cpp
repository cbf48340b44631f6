/*
 * Lays out and paints ticket rows, and runs the list view that shows them. lay() does all
 * measuring and wrapping once and returns a layout in row coordinates; paint() then draws from
 * that layout without measuring text again. The view's delegate asks for a layout to learn a row's
 * height, keeps it under the ticket's address in the model, and reuses it for painting. Those
 * addresses hold only while the model's list stays the same, so the kept layouts must be dropped
 * before new tickets go in.
 */
#include "features/request_ticket/presentation/widgets/list/ticket_list_row.h"

#include "features/request_ticket/presentation/pages/request_ticket_review_page.h"
#include "features/request_ticket/presentation/widgets/board/ticket_chips.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "l10n/app_localizations.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/util_date_time_parser.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace {

constexpr int kRowMetaIcon = 16;
constexpr int kRowAvatar = 20;
constexpr int kRowCompactAvatar = 23;

// Text made only of spaces counts as absent, so it gets no icon with nothing beside it.
bool hasText(const std::optional<QString>& text) {
    return text && !text->trimmed().isEmpty();
}

} // namespace

TicketListRow::Style TicketListRow::styleFor(const AppThemeData& theme) {
    return Style{painted_pill::chipFont(theme), AppTheme::font(theme, AppTextStyle{15, 600}),
                 AppTheme::font(theme, AppTextStyle{12, 400})};
}

// The order here is the order on the meta line.
QList<std::pair<QString, QString>> TicketListRow::metaItems(const WorkRequest& ticket) {
    QList<std::pair<QString, QString>> items;
    if (hasText(ticket.requesterPosition)) {
        items.append(
            {QStringLiteral("assets/svgs/briefcase_person_icon.svg"), *ticket.requesterPosition});
    }
    if (hasText(ticket.departmentName)) {
        items.append(
            {QStringLiteral("assets/svgs/nav/loft_building_icon.svg"), *ticket.departmentName});
    }
    if (hasText(ticket.clientName)) {
        items.append({QStringLiteral("assets/svgs/briefcase_icon.svg"), *ticket.clientName});
    }
    return items;
}

// Works from top to bottom with `y` as the top of the next line, so the blocks must stay in this
// order. At width 600 on desktop, left is 16, right is 600 - 16 - 48 = 536 and inner is 520;
// compact has no affordance, so right is 584. The height is known only at the end.
std::shared_ptr<const TicketListRow::Layout>
TicketListRow::lay(const WorkRequest& ticket, int width, bool compact, const Style& style,
                   const AppThemeData& theme, const AppLocalizations& texts, const QDateTime& now) {
    auto layout = std::make_shared<Layout>();
    layout->width = width;
    layout->compact = compact;
    const qreal left = kPadding;
    const qreal right = width - kPadding - (compact ? 0 : kAffordance + kGap);
    const qreal inner = std::max<qreal>(0, right - left);
    qreal y = kPadding;

    // The title, two lines at most.
    if (!ticket.title.isEmpty()) {
        // This layout only finds where the first line breaks. The rest of the title is then cut to
        // one line with an ellipsis, which a second wrapped line would not give.
        QTextLayout text(ticket.title, style.title);
        text.beginLayout();
        QTextLine first = text.createLine();
        first.setLineWidth(inner);
        text.endLayout();
        const int cut = first.textLength();
        layout->titleLines[0] = PaintedTextLine(ticket.title.left(cut).trimmed(), style.title);
        layout->titleBoxes[0] = QRectF(left, y, inner, kTitleLineHeight);
        y += kTitleLineHeight;
        // Without this check a title that fits on one line would still take the height of two.
        if (cut < ticket.title.size()) {
            layout->titleLines[1] = PaintedTextLine(
                QFontMetricsF(style.title)
                    .elidedText(ticket.title.mid(cut).trimmed(), Qt::ElideRight, inner),
                style.title);
            layout->titleBoxes[1] = QRectF(left, y, inner, kTitleLineHeight);
            y += kTitleLineHeight;
        }
        y += kGap;
    }

    // The chips, wrapping.
    QList<PaintedPillLook> looks{TicketReferenceChip::look(ticket, theme),
                                 RequestTicketPriorityChip::look(ticket, theme, texts)};
    if (ticket.dueDate) {
        looks.append(TicketDuePill::look(ticket, now, theme));
    }
    if (!compact) {
        looks.append(RequestTicketStatusChip::look(ticket.boardStatus, texts));
    }
    const qreal chip = painted_pill::kChipHeight;
    qreal x = left;
    for (int i = 0; i < looks.size(); ++i) {
        const bool status = !compact && i == looks.size() - 1;
        const qreal natural = status ? statusChipWidth(looks[i], style.chip)
                                     : painted_pill::naturalWidth(looks[i], style.chip);
        const qreal w = std::min(inner, natural);
        // `x > left` keeps the first chip of a line from wrapping, so a chip as wide as the row
        // leaves no empty line above it. With left 16 and right 536, chips of 200, 200 and 150
        // start at 16 and 224, and the third, which would run from 432 to 582, moves to the next
        // line.
        if (x > left && x + w > right) {
            x = left;
            y += chip + kGap;
        }
        const QRectF box(x, y, w, chip);
        layout->chips.append(status ? layStatusChip(looks[i], box, style.chip)
                                    : painted_pill::lay(looks[i], box, style.chip));
        if (status) {
            layout->statusChip = int(layout->chips.size()) - 1;
        }
        x += w + kGap;
    }
    y += chip + kGap;

    // The meta line, wrapping; each item at most the row's width.
    const QString created = UtilDateTimeParser::formatDateWithAmPm(ticket.createdAt);
    const qreal lineHeight = compact ? kRowCompactAvatar : kRowAvatar;
    x = left;
    // Reserves `w` on the meta line, wrapping if needed, and returns the item's left edge. It may
    // change `y`, so call it before anything that reads `y` for the same item. An item 100 wide
    // placed at 16 returns 16 and leaves `x` at 132.
    const auto place = [&](qreal w) {
        if (x > left && x + w > right) {
            x = left;
            y += lineHeight + kGap;
        }
        const qreal at = x;
        x += w + 16;
        return at;
    };
    // Adds an item at `at` on the current line; `room` covers the icon, the 4 after it and the
    // text. An entry is added even when no text fits, which keeps the requester at index 0, where
    // paint() looks for it.
    const auto addItem = [&](const QString& icon, const QString& text, qreal at, qreal room) {
        Meta meta;
        meta.icon = icon;
        qreal textLeft = at;
        if (!icon.isEmpty()) {
            // Centres the icon in the line: 2 from the top of a 20-high desktop line, 3.5 in the
            // 23-high compact one.
            meta.iconBox =
                QRectF(at, y + (lineHeight - kRowMetaIcon) / 2, kRowMetaIcon, kRowMetaIcon);
            textLeft += kRowMetaIcon + 4;
        }
        const qreal textRoom = std::max<qreal>(0, at + room - textLeft);
        const QString shown = painted_pill::fitted(text, style.meta, textRoom);
        if (!shown.isEmpty()) {
            meta.text = painted_pill::line(shown, style.meta);
        }
        meta.textBox = QRectF(textLeft, y, textRoom + 1, lineHeight);
        layout->meta.append(meta);
    };
    const auto itemWidth = [&](const QString& icon, const QString& text) {
        // Rounded up so that an item is not given less room than its text needs, then capped at
        // the row so that a long name is shortened and cannot run under the affordance.
        return std::min(inner, (icon.isEmpty() ? 0 : kRowMetaIcon + 4) +
                                   std::ceil(painted_pill::advance(text, style.meta)));
    };
    // Compact has only the disc and the date, side by side, so nothing wraps and the date takes at
    // most what is left of the line.
    if (compact) {
        layout->avatar = QRectF(left, y, kRowCompactAvatar, kRowCompactAvatar);
        x = left + kRowCompactAvatar + kGap;
        const QString icon = QStringLiteral("assets/svgs/calendar_date.svg");
        addItem(icon, created, x, std::min(right - x, itemWidth(icon, created)));
    } else {
        // The disc, the 6 after it and the name are placed as one item, so a wrap can't part them.
        // A name of width 80 makes an item of 106; when the cap applies, only the name gives way.
        const qreal requester =
            std::min(inner, kRowAvatar + 6 +
                                std::ceil(painted_pill::advance(ticket.requesterName, style.meta)));
        const qreal at = place(requester);
        layout->avatar = QRectF(at, y, kRowAvatar, kRowAvatar);
        addItem(QString(), ticket.requesterName, at + kRowAvatar + 6, requester - kRowAvatar - 6);
        for (const auto& [icon, text] : metaItems(ticket)) {
            const qreal w = itemWidth(icon, text);
            const qreal itemAt = place(w);
            addItem(icon, text, itemAt, w);
        }
        const QString icon = QStringLiteral("assets/svgs/calendar_date.svg");
        const qreal w = itemWidth(icon, created);
        const qreal itemAt = place(w);
        addItem(icon, created, itemAt, w);
    }
    y += lineHeight;
    layout->height = int(std::ceil(y)) + kPadding;
    if (!compact) {
        // Centred on the finished height, so this has to follow the line that sets it. A row 600
        // wide and 100 high gets the square at 544, 30.
        layout->affordance = QRectF(width - kPadding - kAffordance,
                                    (layout->height - kAffordance) / 2.0, kAffordance, kAffordance);
    }
    return layout;
}

// Everything is placed relative to the row's own corner, hence the translate; save and restore
// keep it and the pen, brush and hints from leaking into the next row. `ticket` must be the one
// the layout was made from, as the avatar is drawn from its name and profile.
void TicketListRow::paint(QPainter& painter, const QPointF& origin, const WorkRequest& ticket,
                          const Layout& layout, const AppThemeData& theme,
                          RequestTicketAvatarImages* images) {
    painter.save();
    painter.translate(origin);
    painter.setRenderHint(QPainter::Antialiasing);
    // The outline as a filled ring: filling is much cheaper than an anti-aliased stroke.
    const QRectF frame(0, 0, layout.width, layout.height);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colors.divider);
    painter.drawRoundedRect(frame, kRadius, kRadius);
    // The surface is drawn 1 in from each edge over the divider colour, with a radius of 7 inside
    // 8, and what stays visible is the outline.
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(frame.adjusted(1, 1, -1, -1), kRadius - 1, kRadius - 1);
    painter.setPen(theme.colorScheme.onSurface);
    for (int line = 0; line < 2; ++line) {
        if (!layout.titleLines[line].isNull()) {
            layout.titleLines[line].draw(painter, layout.titleBoxes[line]);
        }
    }
    // In compact rows statusChip is -1, so every chip takes the ordinary path.
    for (int i = 0; i < layout.chips.size(); ++i) {
        if (i == layout.statusChip) {
            paintStatusChip(painter, layout.chips[i]);
        } else {
            painted_pill::paint(painter, layout.chips[i]);
        }
    }
    // The disc is requested at the size laid out, 20 or 23, and at the device's pixel ratio.
    // Without an image source an empty image is passed.
    const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const int disc = int(layout.avatar.width());
    RequestTicketAvatar::paint(painter, layout.avatar, ticket.requesterName,
                               images ? images->disc(ticket.requesterProfile, disc, dpr) : QImage(),
                               std::nullopt, theme);
    const QColor muted = theme.colorScheme.onSurfaceVariant();
    for (int i = 0; i < layout.meta.size(); ++i) {
        const Meta& meta = layout.meta[i];
        if (!meta.icon.isEmpty()) {
            painted_pill::paintIcon(painter, meta.iconBox, meta.icon, muted);
        }
        if (!meta.text.isNull()) {
            // The requester's name in the text colour, the rest muted.
            painter.setPen(!layout.compact && i == 0 ? theme.colorScheme.onSurface : muted);
            meta.text.draw(painter, meta.textBox);
        }
    }
    if (!layout.compact) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(theme.colors.brandTintBg);
        painter.drawRoundedRect(layout.affordance, 8, 8);
        painted_pill::paintIcon(
            painter, QRectF(layout.affordance.center() - QPointF(10, 10), QSizeF(20, 20)),
            QStringLiteral("assets/svgs/chevron_right_icon.svg"), theme.colors.brandText);
    }
    painter.restore();
}

// ---- the list

class TicketListView::Model : public PaintedLaneModel {
public:
    using PaintedLaneModel::PaintedLaneModel;

    // Replacing the list ends the life of the pointers that ticketAt() and cardKey() gave out; the
    // view clears the delegate's layouts first.
    void setTickets(QList<WorkRequest> tickets) {
        beginResetModel();
        tickets_ = std::move(tickets);
        endResetModel();
    }
    const QList<WorkRequest>& tickets() const { return tickets_; }
    const WorkRequest* ticketAt(int row) const {
        return row >= 0 && row < tickets_.size() ? &tickets_.at(row) : nullptr;
    }
    int cardCount() const override { return int(tickets_.size()); }
    bool isLoadingMore() const override { return false; }
    bool hasNextPage() const override { return false; }
    // The ticket's address serves as its key: unique per row and stable until the list is
    // replaced.
    const void* cardKey(int row) const override { return ticketAt(row); }
    QString cardId(int row) const override { return ticketAt(row) ? ticketAt(row)->id : QString(); }
    QString cardTitle(int row) const override {
        return ticketAt(row) ? ticketAt(row)->title : QString();
    }

private:
    QList<WorkRequest> tickets_;
};

class TicketListView::Delegate : public PaintedLaneDelegate {
public:
    // The light theme's fonts are only a starting value; restyleCards() replaces them with those
    // of the view's theme.
    Delegate(Model* model, RequestTicketAvatarImages* images, const TicketListView* view)
        : PaintedLaneDelegate(model, TicketListRow::kSpacing, TicketListRow::kRadius,
                              const_cast<TicketListView*>(view)),
          model_(model), images_(images), view_(view),
          style_(TicketListRow::styleFor(AppTheme::lightTheme())) {}

    bool compact = false;

    void paintCard(QPainter& painter, const QPointF& origin, int row,
                   const PaintedCardLayout& layout, const QWidget* view,
                   bool forDrag) const override {
        // `row` must be valid, since the ticket is dereferenced unchecked. A drag picture is
        // painted without avatar images.
        TicketListRow::paint(painter, origin, *model_->ticketAt(row),
                             static_cast<const TicketListRow::Layout&>(layout),
                             ThemeController::themeOf(view), forDrag ? nullptr : images_);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = PaintedLaneDelegate::sizeHint(option, index);
        // The free space belongs to the last row's size hint alone; its layout keeps its own
        // height, so the card is not stretched.
        if (index.row() + 1 == model_->rowCount()) {
            size.rheight() += view_->bottomRoom();
        }
        return size;
    }

protected:
    // Rows are laid out to know their height: wrapping lines depend on every text.
    qreal measureCard(int) const override { return 0; }
    // The layout made to learn the height is kept by layCard(), so painting at the same width
    // costs no second one.
    int heightFor(int row, qreal, int width) const override {
        return layCard(row, width, view_)->height;
    }
    std::shared_ptr<const PaintedCardLayout> layCard(int row, int width,
                                                     const QWidget* view) const override {
        // A kept layout is reused only if both width and compact mode still match; otherwise the
        // new one takes its place under the same key, so there is at most one per ticket.
        auto found = laid_.constFind(model_->cardKey(row));
        if (found != laid_.constEnd() && found.value()->width == width &&
            found.value()->compact == compact) {
            return found.value();
        }
        auto layout = TicketListRow::lay(
            *model_->ticketAt(row), width, compact, style_, ThemeController::themeOf(view),
            AppLocalizations::orEnglish(view), QDateTime::currentDateTime());
        laid_.insert(model_->cardKey(row), layout);
        return layout;
    }
    // Layouts carry the fonts and chip looks of the theme they were made with, so a new style
    // without clearing them would leave old rows unchanged.
    void restyleCards(const QWidget* view) override {
        style_ = TicketListRow::styleFor(ThemeController::themeOf(view));
        laid_.clear();
    }

public:
    void forget() { laid_.clear(); }

private:
    Model* model_;
    RequestTicketAvatarImages* images_;
    const TicketListView* view_;
    TicketListRow::Style style_;
    mutable QHash<const void*, std::shared_ptr<const TicketListRow::Layout>> laid_;
};

// The model and the images must exist before the delegate, which keeps pointers to both.
TicketListView::TicketListView(ProviderContainer& container, QWidget* parent)
    : PaintedLaneCards(QByteArray("application/x-velmora-ticket-row"), parent),
      container_(container), model_(new Model(this)),
      images_(new RequestTicketAvatarImages(container, this)) {
    setObjectName(QStringLiteral("ticketListView"));
    delegate_ = new Delegate(model_, images_, this);
    setUp(model_, delegate_);
    // The default action; setOnOpen() replaces it.
    onOpen_ = [this](const WorkRequest& ticket) {
        openRequestTicketReview(this, container_, ticket.id);
    };
    // An avatar that arrives changes no geometry, so a repaint is enough and the layouts stay.
    connect(images_, &RequestTicketAvatarImages::imageReady, this, [this] {
        delegate_->dropImages();
        viewport()->update();
    });
}

TicketListView::~TicketListView() = default;

void TicketListView::setTickets(QList<WorkRequest> tickets) {
    // Must come before the model changes: a new ticket may land at the address of an old one, and
    // would then be shown with that one's layout.
    delegate_->forget();
    model_->setTickets(std::move(tickets));
    laneChanged();
}

const QList<WorkRequest>& TicketListView::tickets() const {
    return model_->tickets();
}

void TicketListView::setCompact(bool compact) {
    if (compact == delegate_->compact) {
        return;
    }
    delegate_->compact = compact;
    // Compact changes the height of rows, so the view also needs a new item layout and not just a
    // repaint.
    delegate_->restyle(this, laneWash());
    scheduleDelayedItemsLayout();
    viewport()->update();
}

bool TicketListView::isCompact() const {
    return delegate_->compact;
}

void TicketListView::setBottomRoom(int room) {
    // Only the last row's size hint depends on this, so kept layouts remain valid and an unchanged
    // value costs nothing.
    if (room != bottomRoom_) {
        bottomRoom_ = room;
        scheduleDelayedItemsLayout();
    }
}

const TicketListRow::Layout& TicketListView::layoutAt(int row) const {
    // The cast holds because the delegate's layCard() makes no other kind of layout.
    return static_cast<const TicketListRow::Layout&>(delegate_->cardLayoutAt(row, this));
}

void TicketListView::openCard(int row) {
    if (row >= 0 && row < model_->tickets().size() && onOpen_) {
        // A copy, because the callback may call setTickets(), which would leave a reference into
        // the old list dangling.
        const WorkRequest opened = model_->tickets().at(row);
        onOpen_(opened);
    }
}

QColor TicketListView::laneWash() const {
    return ThemeController::themeOf(this).colorScheme.surface;
}
