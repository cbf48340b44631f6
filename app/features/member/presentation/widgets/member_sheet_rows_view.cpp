/*
 * Turns a list of row records into pixels, hover feedback, taps and screen reader items without a
 * child widget per row. setRows feeds relayout, which sums the row heights into offsets_; rowAtY
 * and rowRect combine those with the scroll bar value to go between points and rows. hitsOf and
 * hitRect decide which controls a row has and where they sit, and painting and hit-testing both
 * ask them, so picture and tap area agree. Mouse releases and accessible actions meet in activate,
 * which turns away busy controls before calling onHit_. After a change to rows_, relayout must run
 * before offsets_ is read again.
 */
#include "features/member/presentation/widgets/member_sheet_rows_view.h"

#include "common_widget/accessibility/painted_item_accessible.h"
#include "common_widget/common_svg.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_decode.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/common/sender_avatar_color.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <QWindow>

#include <algorithm>

namespace {

constexpr int kRowsPadding = 16;
constexpr int kRowsIconGap = 8;
// Upper bound on the entries in avatars_; avatarImage drops the oldest one before it adds another
// beyond this.
constexpr int kRowsAvatarCap = 256;
constexpr QRgb kRowsDanger = 0xFFEF4444;
constexpr QRgb kRowsPillText = 0xFF856404;
constexpr QRgb kRowsPillBg = 0xFFFFF3CD;
constexpr QRgb kRowsIdleIcon = 0xFF9CA3AF;

// Used for measuring as well as drawing. The sizes and weights hitRect measures with (12/400 for
// the subtitle, 11/600 for the badge) must stay the ones paintRow draws with, or the badge drifts
// away from its text.
QFont rowsFont(const QWidget* view, int size, int weight) {
    return AppTheme::font(ThemeController::themeOf(view), AppTextStyle{size, weight, 1.0});
}

// Draws a still three-quarter ring centred in the rect, 6 pixels in from each edge of its shorter
// side: a 30 pixel icon gets an 18 pixel ring. It leaves its pen and an empty brush set on the
// painter.
void paintBusyArc(QPainter& painter, const QRect& rect, const QColor& color) {
    const int side = std::min(rect.width(), rect.height()) - 12;
    const QRectF arc(rect.center().x() - side / 2.0, rect.center().y() - side / 2.0, side, side);
    QPen pen(color, 2);
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // Qt counts angles in sixteenths of a degree, counter-clockwise from three o'clock, so the
    // ring starts at the top, runs 270 degrees over the left side and ends at three o'clock.
    painter.drawArc(arc, 90 * 16, 270 * 16);
}

// One row on screen, as a list item named by its text (screen readers and the end-to-end
// scenarios read the painted rows through it).
class MemberSheetRowAccessible final : public ActionablePaintedItemAccessible {
public:
    // The slot counts from the first row on screen, not from the start of the list, so one item
    // stands for different rows as the view scrolls.
    MemberSheetRowAccessible(MemberSheetRowsView* view, int slot)
        : ActionablePaintedItemAccessible(view), view_(view), slot_(slot) {}

    // The row's icons (and a tappable role badge) as named actions, since they take no focus.
    QStringList actionNames() const override {
        QStringList names;
        if (isValid()) {
            for (MemberSheetRow::Hit hit : view_->actionsOf(row())) {
                names.append(actionName(hit));
            }
        }
        return names;
    }
    QString localizedActionName(const QString& name) const override { return name; }
    QString localizedActionDescription(const QString& name) const override { return name; }
    void doAction(const QString& name) override {
        if (!isValid()) {
            return;
        }
        // The row is resolved once, so the lookup and the activation concern the same row even
        // though the slot's meaning depends on the scroll position.
        const int at = row();
        for (MemberSheetRow::Hit hit : view_->actionsOf(at)) {
            if (actionName(hit) == name) {
                view_->activate(at, hit);
                // Stops at the first match: one request fires at most one action, and the handler
                // may have replaced the rows by now.
                return;
            }
        }
    }

    // Turns false when the view is gone or fewer rows are on screen than this slot needs. The
    // other methods check it before they touch the view, since row() may be -1.
    bool isValid() const override { return view_ && row() >= 0; }
    QString text(QAccessible::Text kind) const override {
        if (!isValid()) {
            return {};
        }
        const MemberSheetRow& data = view_->rows().at(row());
        if (kind == QAccessible::Name) {
            return data.title;
        }
        return kind == QAccessible::Description ? data.subtitle : QString();
    }
    QRect rect() const override {
        return isValid() ? onScreen(view_->rowRect(row()), view_->viewport()) : QRect();
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State state;
        state.invalid = !isValid();
        state.invisible = !view_ || !view_->isVisible();
        return state;
    }

private:
    // The names double as keys: doAction finds the control by comparing these texts, so two
    // actions offered by one row need different texts, or only the first could be reached.
    QString actionName(MemberSheetRow::Hit hit) const {
        const AppLocalizations& texts = AppLocalizations::orEnglish(view_);
        switch (hit) {
        case MemberSheetRow::Hit::badge:
            return texts.role();
        case MemberSheetRow::Hit::remove:
            return texts.memberTexts().member_remove_action();
        case MemberSheetRow::Hit::chat:
            return texts.message();
        case MemberSheetRow::Hit::restore:
            return texts.restore_action();
        case MemberSheetRow::Hit::resend:
            return texts.memberTexts().member_resend();
        case MemberSheetRow::Hit::cancel:
            return texts.memberTexts().member_cancel_tooltip();
        case MemberSheetRow::Hit::invite:
            return texts.invite_action();
        case MemberSheetRow::Hit::none:
            break;
        }
        return {};
    }

    // Maps the slot to an index in rows(): with row 5 first on screen and 4 rows visible, slot 2
    // is row 7 and slot 4 gives -1.
    int row() const {
        if (!view_) {
            return -1;
        }
        const auto [first, count] = view_->visibleRows();
        return slot_ < count ? first + slot_ : -1;
    }

    // A guarded pointer, because assistive tools can hold this item after the widget is destroyed.
    QPointer<MemberSheetRowsView> view_;
    int slot_;
};

} // namespace

MemberSheetRowsView::MemberSheetRowsView(std::shared_ptr<ImageCache> cache, QWidget* parent)
    : QAbstractScrollArea(parent), cache_(std::move(cache)) {
    setObjectName(QStringLiteral("memberSheetRows"));
    // A function-local static runs its initialiser once per process, so the accessibility factory
    // is installed with the first view and later views reuse it.
    static const bool accessible = [] {
        QAccessible::installFactory(
            paintedRowsFactory<MemberSheetRowsView, MemberSheetRowAccessible>);
        return true;
    }();
    Q_UNUSED(accessible);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt sends move events only while a button is held, and hover colours,
    // cursor and tooltips would not follow the pointer.
    viewport()->setMouseTracking(true);
    // Leaves the viewport unfilled, so the background behind the list shows between the painted
    // parts.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(kPersonHeight / 2);
}

MemberSheetRowsView::~MemberSheetRowsView() = default;

// Height depends on the kind alone, never on text or width, which lets relayout place the rows
// without measuring fonts. The four person kinds share the default.
int MemberSheetRowsView::heightOf(MemberSheetRow::Kind kind) {
    switch (kind) {
    case MemberSheetRow::Kind::header:
        return kHeaderHeight;
    case MemberSheetRow::Kind::divider:
        return kDividerHeight;
    default:
        return kPersonHeight;
    }
}

void MemberSheetRowsView::setRows(QList<MemberSheetRow> rows) {
    rows_ = std::move(rows);
    // The old hover index could point at a different row in the new list, or past its end, so
    // hover starts afresh and returns with the next mouse move.
    hoverRow_ = -1;
    hoverHit_ = MemberSheetRow::Hit::none;
    relayout();
    viewport()->update();
}

void MemberSheetRowsView::setOnHit(
    std::function<void(const MemberSheetRow&, MemberSheetRow::Hit)> onHit) {
    onHit_ = std::move(onHit);
}

// Rebuilds the running sum of heights. A header followed by two people gives offsets 0, 40, 104,
// 168; the extra last entry is the content height and lets rowRect take row i's height as
// offsets_[i + 1] - offsets_[i]. It runs on new rows and on resize, as the scroll range depends on
// both.
void MemberSheetRowsView::relayout() {
    offsets_.resize(rows_.size() + 1);
    int y = 0;
    for (qsizetype i = 0; i < rows_.size(); ++i) {
        offsets_[i] = y;
        y += heightOf(rows_[i].kind);
    }
    offsets_[rows_.size()] = y;
    QScrollBar* bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // The range ends where the last row meets the bottom edge: 168 pixels of content in a 100
    // pixel viewport scroll up to 68. Content that fits gives 0, and Qt pulls an older, larger
    // scroll value back into the range.
    bar->setRange(0, std::max(0, y - viewport()->height()));
}

// Takes content coordinates, so callers add the scroll value first. Returns -1 for an empty list
// or a point above or below the content.
int MemberSheetRowsView::rowAtY(int contentY) const {
    if (rows_.isEmpty() || contentY < 0 || contentY >= offsets_.last()) {
        return -1;
    }
    // Finds the first offset beyond the point and steps back one. With offsets 0, 40, 104, 168, y
    // 39 gives row 0 and y 40 gives row 1, so a shared edge belongs to the lower row. The range
    // check above keeps the result within rows_.
    const auto it = std::upper_bound(offsets_.begin(), offsets_.end(), contentY);
    return int(it - offsets_.begin()) - 1;
}

// Partly visible rows count too. With offsets 0, 40, 104, 168, a scroll value of 50 and a viewport
// of 100 pixels, the first row is 1 and the last visible pixel, 149, lies in row 2, so the result
// is {1, 2}.
std::pair<int, int> MemberSheetRowsView::visibleRows() const {
    const int top = verticalScrollBar()->value();
    const int first = rowAtY(top);
    if (first < 0) {
        return {0, 0};
    }
    // The bottom edge is exclusive, hence the - 1, and it is capped at the content's end so that a
    // list shorter than the viewport still finds its last row.
    int last = rowAtY(std::min(top + viewport()->height(), offsets_.last()) - 1);
    if (last < 0) {
        last = int(rows_.size()) - 1;
    }
    return {first, last - first + 1};
}

// The top is negative for a row that begins above the viewport. An index out of range gives a null
// rect, which hitRect relies on to reject it.
QRect MemberSheetRowsView::rowRect(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    const int top = offsets_[row] - verticalScrollBar()->value();
    return {0, top, viewport()->width(), offsets_[row + 1] - offsets_[row]};
}

// Lists a row's icons from left to right; hitRect derives positions from this order and paintRow
// reserves space from the count. Busy icons stay in the list, so nothing shifts while an action
// runs. The badge is left out because it sits beside the text, not in the icon column.
QList<MemberSheetRow::Hit> MemberSheetRowsView::hitsOf(const MemberSheetRow& row) const {
    using Hit = MemberSheetRow::Hit;
    QList<Hit> hits;
    switch (row.kind) {
    case MemberSheetRow::Kind::member:
        if (row.showRemove) {
            hits.append(Hit::remove);
        }
        if (row.showChat) {
            hits.append(Hit::chat);
        }
        break;
    case MemberSheetRow::Kind::banned:
        if (row.showRestore) {
            hits.append(Hit::restore);
        }
        break;
    case MemberSheetRow::Kind::pending:
        if (row.canAct) {
            hits.append(Hit::resend);
            hits.append(Hit::cancel);
        }
        break;
    case MemberSheetRow::Kind::invitee:
        if (row.showInvite) {
            hits.append(Hit::invite);
        }
        break;
    default:
        break;
    }
    return hits;
}

QRect MemberSheetRowsView::hitRect(int row, MemberSheetRow::Hit hit) const {
    const QRect rect = rowRect(row);
    if (rect.isNull()) {
        return {};
    }
    const MemberSheetRow& data = rows_[row];
    if (hit == MemberSheetRow::Hit::badge) {
        if (data.kind != MemberSheetRow::Kind::member) {
            return {};
        }
        const QFontMetrics small(rowsFont(this, 12, 400));
        const QFontMetrics badge(rowsFont(this, 11, 600));
        // 16 + 44 + 12 = 72, the same left edge paintRow gives the text. A subtitle pushes the
        // badge right by its full measured width plus a gap of 8.
        const int x = kRowsPadding + 2 * kAvatarRadius + 12 +
                      (data.subtitle.isEmpty() ? 0 : small.horizontalAdvance(data.subtitle) + 8);
        // 8 pixels of padding on each side of the label, and 16 more for the busy ring while the
        // role changes.
        const int width = badge.horizontalAdvance(data.badge) + 16 + (data.roleChanging ? 16 : 0);
        return {x, rect.top() + 34, width, 20};
    }
    const QList<MemberSheetRow::Hit> hits = hitsOf(data);
    const qsizetype at = hits.indexOf(hit);
    if (at < 0) {
        return {};
    }
    // Icons are placed from the right edge, so the last one keeps its place however many precede
    // it. In a row 400 wide, right() is 399: with remove and chat, chat (fromRight 1) starts at x
    // 353 and remove (fromRight 2) at 315, which leaves the gap of 8 between them.
    const int fromRight = int(hits.size() - at);
    const int x =
        rect.right() - kRowsPadding - fromRight * kIconSize - (fromRight - 1) * kRowsIconGap;
    return {x, rect.top() + (rect.height() - kIconSize) / 2, kIconSize, kIconSize};
}

// Takes a viewport point. Over a row but off its controls it returns the row with none; outside
// the rows it returns -1 with none. Icons are tried before the badge, so an icon wins where the
// two overlap. Whether the control is usable is left to the callers.
std::pair<int, MemberSheetRow::Hit> MemberSheetRowsView::hitAt(const QPoint& pos) const {
    const int row = rowAtY(pos.y() + verticalScrollBar()->value());
    if (row < 0) {
        return {-1, MemberSheetRow::Hit::none};
    }
    const MemberSheetRow& data = rows_[row];
    for (MemberSheetRow::Hit hit : hitsOf(data)) {
        if (hitRect(row, hit).contains(pos)) {
            return {row, hit};
        }
    }
    if (data.kind == MemberSheetRow::Kind::member &&
        hitRect(row, MemberSheetRow::Hit::badge).contains(pos)) {
        return {row, MemberSheetRow::Hit::badge};
    }
    return {row, MemberSheetRow::Hit::none};
}

// Called while painting, so an avatar is fetched when its row first comes on screen. The pointer
// leads into avatars_ and must be used before the hash changes again. Null means no picture is
// ready, and paintAvatar then draws the letters.
const QImage* MemberSheetRowsView::avatarImage(const QString& photo) {
    if (!cache_ || photo.isEmpty()) {
        return nullptr;
    }
    auto found = avatars_.find(photo);
    if (found == avatars_.end()) {
        const QString url = resolveFullFileUrl(photo);
        if (url.isEmpty()) {
            return nullptr;
        }
        // Entries leave in the order they were added, not by last use. A dropped photo that is
        // painted again is looked up in the cache and decoded anew.
        if (avatarOrder_.size() >= kRowsAvatarCap) {
            avatars_.remove(avatarOrder_.takeFirst());
        }
        Avatar avatar{cache_->fetch(url), QImage()};
        // A change discards the decoded picture and asks for a repaint, and that repaint decodes
        // the new bytes. The lambda looks the photo up again by key, since the entry may have been
        // evicted or moved within the hash. With the viewport as context, Qt drops the connection
        // when the viewport is destroyed.
        connect(avatar.entry.get(), &ImageCacheEntry::changed, viewport(), [this, photo] {
            auto it = avatars_.find(photo);
            if (it != avatars_.end()) {
                it->image = QImage();
            }
            viewport()->update();
        });
        found = avatars_.insert(photo, std::move(avatar));
        avatarOrder_.append(photo);
    }
    Avatar& avatar = *found;
    // Decodes once and keeps the result. A value that is still being reloaded is passed over until
    // the load ends.
    if (avatar.image.isNull() && avatar.entry->state().hasValue() &&
        !avatar.entry->state().isLoading()) {
        // Decoded at device pixels to stay sharp: the 44 pixel disc asks for 88 on a screen with a
        // ratio of 2.
        const int side = qRound(2 * kAvatarRadius * devicePixelRatioF());
        avatar.image = decodeImageBytes(avatar.entry->state().value(), side, side);
    }
    return avatar.image.isNull() ? nullptr : &avatar.image;
}

void MemberSheetRowsView::paintAvatar(QPainter& painter, const QRect& disc,
                                      const MemberSheetRow& row) {
    painter.setPen(Qt::NoPen);
    if (const QImage* image = avatarImage(row.photo)) {
        // The round clip must not reach whatever is painted next, so the painter state is saved
        // and restored around it.
        painter.save();
        QPainterPath oval;
        oval.addEllipse(disc);
        painter.setClipPath(oval);
        paintImageFitted(painter, disc, *image, CommonSvgFit::cover);
        painter.restore();
        return;
    }
    painter.setBrush(senderAvatarColor(row.title));
    painter.drawEllipse(disc);
    QFont font = rowsFont(this, 14, 700);
    // The letters scale with the disc: 0.7 * 22 rounds to 15 pixels and overrides the size asked
    // for in the line above.
    font.setPixelSize(std::max(1, qRound(0.7 * kAvatarRadius)));
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(disc, Qt::AlignCenter,
                     row.initials.isEmpty() ? QStringLiteral("?") : row.initials);
}

// Hover swaps the colours: the tint fills the tile and the glyph turns white. A busy icon shows
// the ring in place of its glyph.
void MemberSheetRowsView::paintIcon(QPainter& painter, const QRect& rect, const QString& icon,
                                    const QColor& tint, bool busy, bool hovered) {
    const AppSemanticColors& colors = appColors(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(hovered ? tint : colors.brandTintBg);
    painter.drawRoundedRect(rect, 6, 6);
    if (busy) {
        paintBusyArc(painter, rect, hovered ? QColor(Qt::white) : tint);
        return;
    }
    const QRectF glyph(rect.center().x() - 7.5, rect.center().y() - 7.5, 15, 15);
    CommonSvg::paint(painter, glyph, icon, hovered ? QColor(Qt::white) : tint);
}

// Needs the index as well as the row, because hitRect and the hover state go by index. Dividers
// and headers return early; the rest share avatar, name, second line and icons.
void MemberSheetRowsView::paintRow(QPainter& painter, const MemberSheetRow& row, const QRect& rect,
                                   int index) {
    const AppSemanticColors& colors = appColors(this);
    const QColor text = palette().color(QPalette::WindowText);
    using Kind = MemberSheetRow::Kind;
    using Hit = MemberSheetRow::Hit;
    if (row.kind == Kind::divider) {
        painter.setPen(QPen(colors.divider, 1));
        painter.drawLine(kRowsPadding, rect.center().y(), rect.right() - kRowsPadding,
                         rect.center().y());
        return;
    }
    if (row.kind == Kind::header) {
        // The separator is left out above the first row, where there is nothing to separate.
        if (index > 0) {
            painter.setPen(QPen(colors.divider, 0.5));
            painter.drawLine(kRowsPadding, rect.top() + 2, rect.right() - kRowsPadding,
                             rect.top() + 2);
        }
        painter.setFont(rowsFont(this, 13, 600));
        painter.setPen(colors.mutedText);
        painter.drawText(rect.adjusted(kRowsPadding, 6, -kRowsPadding, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, row.title);
        return;
    }
    const QRect disc(kRowsPadding, rect.top() + (rect.height() - 2 * kAvatarRadius) / 2,
                     2 * kAvatarRadius, 2 * kAvatarRadius);
    paintAvatar(painter, disc, row);
    const QList<Hit> hits = hitsOf(row);
    // Right limit for the text: each icon takes 30 pixels plus a gap of 8, so two icons in a row
    // 400 wide leave 399 - 16 - 76 = 307, 8 pixels short of the leftmost icon at 315.
    int right = rect.right() - kRowsPadding - int(hits.size()) * (kIconSize + kRowsIconGap);
    if (row.kind == Kind::pending) {
        const QString pill =
            AppLocalizations::orEnglish(this).memberTexts().member_tab_pending().toUpper();
        const QFont pillFont = rowsFont(this, 10, 600);
        const QFontMetrics metrics(pillFont);
        // Room for the clock and the padding: the clock covers 7 to 19 from the left edge, the
        // text starts at 22, and at least 6 pixels stay free on the right.
        const int width = metrics.horizontalAdvance(pill) + 30;
        const QRect pillRect(right - width, rect.top() + (rect.height() - 20) / 2, width, 20);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(kRowsPillBg));
        painter.drawRoundedRect(pillRect, 10, 10);
        CommonSvg::paint(painter, QRectF(pillRect.left() + 7, pillRect.top() + 4, 12, 12),
                         QStringLiteral("assets/svgs/clock_outline.svg"),
                         QColor::fromRgba(kRowsPillText));
        painter.setFont(pillFont);
        painter.setPen(QColor::fromRgba(kRowsPillText));
        painter.drawText(pillRect.adjusted(22, 0, -6, 0), Qt::AlignLeft | Qt::AlignVCenter, pill);
        // The name and subtitle now have to end before the pill, not before the icons.
        right = pillRect.left() - kRowsIconGap;
    }
    const int textLeft = disc.right() + 13;
    // Clamped because a narrow view can put the right limit left of the text, and a negative width
    // would reach the elision and the rects.
    const int textWidth = std::max(0, right - textLeft);
    const QFont nameFont = rowsFont(this, 14, 600);
    painter.setFont(nameFont);
    painter.setPen(text);
    // An invitee without a position has only its name, centred on the row.
    const bool nameOnly = row.kind == Kind::invitee && row.subtitle.isEmpty();
    painter.drawText(QRect(textLeft,
                           nameOnly ? rect.top() + (rect.height() - 20) / 2 : rect.top() + 10,
                           textWidth, 20),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(nameFont).elidedText(row.title, Qt::ElideRight, textWidth));
    const QFont small = rowsFont(this, 12, 400);
    painter.setFont(small);
    painter.setPen(colors.mutedText);
    if (row.kind == Kind::member) {
        if (!row.subtitle.isEmpty()) {
            // Drawn without elision, since hitRect places the badge after the subtitle's full
            // width.
            painter.drawText(QRect(textLeft, rect.top() + 34, textWidth, 20),
                             Qt::AlignLeft | Qt::AlignVCenter, row.subtitle);
        }
        const QRect badge = hitRect(index, Hit::badge);
        // The half opacity of a badge that can't be tapped must end with the badge, or the icons
        // drawn below would fade too.
        painter.save();
        if (!row.badgeTappable) {
            painter.setOpacity(0.5);
        }
        const bool hovered = row.badgeTappable && hoverRow_ == index && hoverHit_ == Hit::badge;
        painter.setPen(Qt::NoPen);
        painter.setBrush(hovered ? colors.brandTintStrongBg : colors.brandTintBg);
        painter.drawRoundedRect(badge, 10, 10);
        painter.setFont(rowsFont(this, 11, 600));
        painter.setPen(colors.accent);
        // While the role changes, the label gives up 24 pixels on the right: the usual 8 and the
        // 16 that hitRect added for the ring.
        painter.drawText(badge.adjusted(8, 0, row.roleChanging ? -24 : -8, 0),
                         Qt::AlignLeft | Qt::AlignVCenter, row.badge);
        if (row.roleChanging) {
            paintBusyArc(painter, QRect(badge.right() - 22, badge.top() - 2, 24, 24),
                         colors.accent);
        }
        painter.restore();
    } else {
        painter.drawText(QRect(textLeft, rect.top() + 34, textWidth, 20),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(small).elidedText(row.subtitle, Qt::ElideRight, textWidth));
    }
    for (Hit hit : hits) {
        const QRect icon = hitRect(index, hit);
        const bool hovered = hoverRow_ == index && hoverHit_ == hit;
        // Each icon passes its own busy flag and drops the hover look while that flag is set,
        // matching what activate will accept.
        switch (hit) {
        case Hit::remove:
            paintIcon(painter, icon, QStringLiteral("assets/svgs/ban_icon.svg"),
                      QColor::fromRgba(kRowsDanger), row.removing, hovered && !row.removing);
            break;
        case Hit::chat:
            paintIcon(painter, icon,
                      QStringLiteral("assets/svgs/change_conversation_role_icon.svg"),
                      colors.accent, row.creatingChat, hovered && !row.creatingChat);
            break;
        case Hit::restore:
            paintIcon(painter, icon, QStringLiteral("assets/svgs/refresh_icon.svg"), colors.accent,
                      row.restoring, hovered && !row.restoring);
            break;
        case Hit::resend:
            paintIcon(painter, icon, QStringLiteral("assets/svgs/refresh_icon.svg"), colors.accent,
                      row.resending, hovered && !row.resending);
            break;
        case Hit::cancel:
            paintIcon(painter, icon, QStringLiteral("assets/svgs/cross_icon.svg"),
                      QColor::fromRgba(kRowsDanger), row.cancelling, hovered && !row.cancelling);
            break;
        case Hit::invite:
            // An invite icon that isn't active stays in place in grey, without a hover look.
            paintIcon(painter, icon, QStringLiteral("assets/svgs/user_plus_icon.svg"),
                      row.inviteActive ? colors.accent : QColor::fromRgba(kRowsIdleIcon),
                      row.inviting, hovered && row.inviteActive && !row.inviting);
            break;
        default:
            break;
        }
    }
}

void MemberSheetRowsView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    int painted = 0;
    // Starts at the row under the top edge. For an empty list rowAtY gives -1, which becomes 0,
    // and the size check then ends the loop at once.
    for (int row = std::max(0, rowAtY(top)); row >= 0 && row < rows_.size(); ++row) {
        // The first row at or below the bottom edge ends the loop, so the cost follows the
        // viewport's height and not the length of the list.
        if (offsets_[row] >= top + height) {
            break;
        }
        paintRow(painter, rows_[row], rowRect(row), row);
        ++painted;
    }
    lastPainted_ = painted;
}

void MemberSheetRowsView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    relayout();
}

void MemberSheetRowsView::mouseMoveEvent(QMouseEvent* event) {
    const auto [row, hit] = hitAt(event->position().toPoint());
    // The test for none comes first on purpose: off the rows, row is -1, and the short circuit
    // keeps rows_ from being indexed with it.
    const bool active =
        hit != MemberSheetRow::Hit::none &&
        (hit != MemberSheetRow::Hit::badge || rows_[row].badgeTappable) &&
        (hit != MemberSheetRow::Hit::invite || (rows_[row].inviteActive && !rows_[row].inviting));
    if (row != hoverRow_ || hit != hoverHit_) {
        hoverRow_ = row;
        // A control that can't be used is stored as none, so it gets neither the hand cursor nor a
        // tooltip.
        hoverHit_ = active ? hit : MemberSheetRow::Hit::none;
        viewport()->setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        QString tip;
        if (hoverHit_ == MemberSheetRow::Hit::resend) {
            tip = texts.memberTexts().member_resend();
        } else if (hoverHit_ == MemberSheetRow::Hit::cancel) {
            tip = texts.memberTexts().member_cancel_tooltip();
        }
        // An empty text clears the tooltip left by the previous control; only resend and cancel
        // have one.
        viewport()->setToolTip(tip);
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void MemberSheetRowsView::leaveEvent(QEvent* event) {
    hoverRow_ = -1;
    hoverHit_ = MemberSheetRow::Hit::none;
    viewport()->update();
    QAbstractScrollArea::leaveEvent(event);
}

void MemberSheetRowsView::mouseReleaseEvent(QMouseEvent* event) {
    QAbstractScrollArea::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !onHit_) {
        return;
    }
    const auto [row, hit] = hitAt(event->position().toPoint());
    // A release on a row's bare area arrives here as none, and activate ignores it.
    activate(row, hit);
}

// Unlike hitsOf, this includes the badge, and only when it can be tapped. Icons that are busy are
// still listed; activate refuses them.
QList<MemberSheetRow::Hit> MemberSheetRowsView::actionsOf(int row) const {
    if (row < 0 || row >= rows_.size()) {
        return {};
    }
    QList<MemberSheetRow::Hit> actions;
    if (rows_[row].kind == MemberSheetRow::Kind::member && rows_[row].badgeTappable) {
        actions.append(MemberSheetRow::Hit::badge);
    }
    actions.append(hitsOf(rows_[row]));
    return actions;
}

// The one gate in front of onHit_, for mouse and screen reader alike. The badge is exempt from the
// hitsOf check because that list leaves it out; badgeTappable decides for it below.
bool MemberSheetRowsView::activate(int row, MemberSheetRow::Hit hit) {
    if (!onHit_ || row < 0 || row >= rows_.size() || hit == MemberSheetRow::Hit::none ||
        (hit != MemberSheetRow::Hit::badge && !hitsOf(rows_[row]).contains(hit))) {
        return false;
    }
    // A copy, because the handler may call setRows and so destroy the row it was given while it
    // still runs.
    const MemberSheetRow data = rows_[row];
    const bool busy = (hit == MemberSheetRow::Hit::badge && !data.badgeTappable) ||
                      (hit == MemberSheetRow::Hit::remove && data.removing) ||
                      (hit == MemberSheetRow::Hit::chat && data.creatingChat) ||
                      (hit == MemberSheetRow::Hit::restore && data.restoring) ||
                      (hit == MemberSheetRow::Hit::resend && data.resending) ||
                      (hit == MemberSheetRow::Hit::cancel && data.cancelling) ||
                      (hit == MemberSheetRow::Hit::invite && (data.inviting || !data.inviteActive));
    if (busy) {
        return false;
    }
    onHit_(data, hit);
    return true;
}

void MemberSheetRowsView::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // Texts and colours are looked up during painting, so a repaint is enough to show a new
    // language or palette.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        viewport()->update();
    }
}
