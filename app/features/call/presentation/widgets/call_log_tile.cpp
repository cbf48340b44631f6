#include "features/call/presentation/widgets/call_log_tile.h"
#include "common_widget/accessibility/keyboard_focus.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_decode.h"
#include "features/call/presentation/widgets/call_direction_line.h"
#include "features/call/presentation/widgets/call_log_list_model.h"
#include "features/call/presentation/widgets/caller_initial.h"
#include "features/member/domain/entities/member_identity.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/call_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/common/full_file_url.h"
#include "utils/format/util_date_time_parser.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int kTilePadding = 16;
constexpr int kTilePictureCap = 64;
constexpr QRgb kDotAvailableLight = 0xFF4CAF50;
constexpr QRgb kDotAvailableDark = 0xFF34D399;
constexpr QRgb kDotBusyLight = 0xFFFF9800;
constexpr QRgb kDotBusyDark = 0xFFFBBF24;

QFont tileFont(const QWidget* widget, const AppTextStyle& style) {
    return withTextStyle(widget ? widget->font() : QFont(), style);
}

} // namespace

CallLogTile::CallLogTile(QObject* parent) : QStyledItemDelegate(parent) {
}

CallLogTile::~CallLogTile() = default;

CallLogTile::Actions CallLogTile::actionsOf(const CallLogEntry& entry,
                                            std::optional<CallPeerStatus> status, bool canDial) {
    const bool hasPeer = !entry.peerId.isEmpty();
    const bool dial = canDial && hasPeer && status != CallPeerStatus::busy;
    return {dial, hasPeer, dial};
}

void CallLogTile::setContext(Context context) {
    context_ = std::move(context);
}

void CallLogTile::setImageCache(std::shared_ptr<ImageCache> cache) {
    cache_ = std::move(cache);
    pictures_.clear();
    pictureOrder_.clear();
}

QString CallLogTile::nameOf(const CallLogEntry& entry) const {
    if (!entry.peerId.isEmpty() && context_.memberOf) {
        if (const std::optional<MemberIdentity> member = context_.memberOf(entry.peerId);
            member && !member->name.isEmpty()) {
            return member->name;
        }
    }
    return entry.name.isEmpty() ? entry.peerNumber : entry.name;
}

std::optional<QColor> CallLogTile::dotColorOf(std::optional<CallPeerStatus> status, bool dark) {
    if (status == CallPeerStatus::available) {
        return QColor::fromRgba(dark ? kDotAvailableDark : kDotAvailableLight);
    }
    if (status == CallPeerStatus::busy) {
        return QColor::fromRgba(dark ? kDotBusyDark : kDotBusyLight);
    }
    return std::nullopt;
}

std::optional<CallPeerStatus> CallLogTile::statusOf(const CallLogEntry& entry) const {
    const auto found = context_.statuses.constFind(entry.peerId);
    if (entry.peerId.isEmpty() || found == context_.statuses.cend()) {
        return std::nullopt;
    }
    return *found;
}

bool CallLogTile::showsChevron(int row) const {
    return !context_.chevronOnHoverOnly || row == hoveredRow_ || row == keyboardRow_;
}

QRect CallLogTile::partRect(const QRect& row, Part part, bool chevronShown) const {
    const int discTop = row.bottom() + 1 - 10 - discSize;
    const int right = row.right() + 1 - kTilePadding;
    const QRect chevron(right - discSize, discTop, discSize, discSize);
    const int videoRight = chevronShown ? chevron.left() - discGap : right;
    const QRect video(videoRight - discSize, discTop, discSize, discSize);
    const QRect chat = video.translated(-(discSize + discGap), 0);
    const QRect call = chat.translated(-(discSize + discGap), 0);
    switch (part) {
    case Part::call:
        return call;
    case Part::chat:
        return chat;
    case Part::video:
        return video;
    case Part::detail:
        return chevronShown ? chevron : QRect();
    case Part::row:
        return row;
    case Part::none:
        break;
    }
    return QRect();
}

CallLogTile::Part CallLogTile::partAt(const QRect& row, const QPoint& point,
                                      bool chevronShown) const {
    if (!row.contains(point)) {
        return Part::none;
    }
    for (const Part part : {Part::call, Part::chat, Part::video, Part::detail}) {
        // Round targets: a click between two discs falls to the row.
        const QRect disc = partRect(row, part, chevronShown);
        if (!disc.isEmpty()) {
            const QPointF d = QPointF(point) - QRectF(disc).center();
            if (d.x() * d.x() + d.y() * d.y() <= (discSize / 2.0) * (discSize / 2.0)) {
                return part;
            }
        }
    }
    return Part::row;
}

QString CallLogTile::tooltipOf(Part part, const QWidget* context) const {
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    switch (part) {
    case Part::call:
        return texts.callTexts().call();
    case Part::chat:
        return texts.callTexts().call_chat();
    case Part::video:
        return texts.callTexts().call_video_call();
    case Part::detail:
        return texts.callTexts().call_detail_title();
    case Part::row:
    case Part::none:
        break;
    }
    return QString();
}

QSize CallLogTile::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), height);
}

const QImage* CallLogTile::pictureOf(const QString& profile, const QWidget* widget) const {
    if (!cache_ || profile.isEmpty()) {
        return nullptr;
    }
    auto found = pictures_.find(profile);
    if (found == pictures_.end()) {
        const QString url = resolveFullFileUrl(profile);
        if (url.isEmpty()) {
            return nullptr;
        }
        if (pictureOrder_.size() >= kTilePictureCap) {
            pictures_.remove(pictureOrder_.takeFirst());
        }
        Picture picture{cache_->fetch(url), QImage()};
        // Painting is const; the cache of decoded pictures is not part of the tile's look.
        auto* self = const_cast<CallLogTile*>(this);
        connect(picture.entry.get(), &ImageCacheEntry::changed, self, [self, profile] {
            if (auto it = self->pictures_.find(profile); it != self->pictures_.end()) {
                it->image = QImage();
            }
            emit self->pictureArrived();
        });
        found = pictures_.insert(profile, std::move(picture));
        pictureOrder_.append(profile);
    }
    Picture& picture = *found;
    if (picture.image.isNull() && picture.entry->state().hasValue() &&
        !picture.entry->state().isLoading()) {
        const int side = qRound(avatarSize * (widget ? widget->devicePixelRatioF() : 1.0));
        picture.image = decodeImageBytes(picture.entry->state().value(), side, side);
    }
    return picture.image.isNull() ? nullptr : &picture.image;
}

void CallLogTile::paintDisc(QPainter& painter, const QRect& rect, const QString& icon, bool enabled,
                            bool busy, bool hovered, const QWidget* widget) const {
    const AppSemanticColors& colors = appColors(widget);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.brandTintBg);
    painter.drawEllipse(rect);
    if (busy) {
        painter.setPen(QPen(colors.accent, 2, Qt::SolidLine, Qt::RoundCap));
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(QRectF(rect).adjusted(8, 8, -8, -8), 90 * 16, -270 * 16);
        return;
    }
    if (enabled && hovered) {
        QColor wash = colors.accent;
        wash.setAlphaF(0.14);
        painter.setBrush(wash);
        painter.drawEllipse(rect);
    }
    QColor glyph = enabled ? colors.accent : colors.mutedText;
    if (!enabled) {
        glyph.setAlphaF(glyph.alphaF() * 0.5);
    }
    const qreal inset = (discSize - glyphSize) / 2.0;
    CommonSvg::paint(painter, QRectF(rect).adjusted(inset, inset, -inset, -inset), icon, glyph);
}

void CallLogTile::paint(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const {
    const auto* model = qobject_cast<const CallLogListModel*>(index.model());
    if (!model || index.row() >= model->rowCount()) {
        return;
    }
    ++paintedRows;
    const QWidget* widget = option.widget;
    const CallLogEntry& entry = model->entryAt(index.row());
    const AppSemanticColors& colors = appColors(widget);
    const AppThemeData& theme = ThemeController::themeOf(widget);
    const AppLocalizations& texts = AppLocalizations::orEnglish(widget);
    const QRect row = option.rect;
    const bool hovered = index.row() == hoveredRow_;
    const bool chevron = showsChevron(index.row());

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const bool keyboardRow = index.row() == keyboardRow_;
    if (keyboardRow && keyboardPart_ == Part::row) {
        keyboard_focus::drawRing(*painter, widget, QRectF(row).adjusted(4, 0, -4, 0), 7);
    } else if (hovered || keyboardRow) {
        painter->setPen(QPen(colors.accent, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(QRectF(row).adjusted(4.5, 0.5, -4.5, -0.5), 6, 6);
    } else {
        painter->fillRect(
            QRect(row.left() + kTilePadding, row.bottom(), row.width() - 2 * kTilePadding, 1),
            colors.divider);
    }

    // The caller's picture or initial, and the presence dot.
    const QRect disc(row.left() + kTilePadding, row.top() + (height - avatarSize) / 2, avatarSize,
                     avatarSize);
    const QString name = nameOf(entry);
    std::optional<MemberIdentity> member;
    if (!entry.peerId.isEmpty() && context_.memberOf) {
        member = context_.memberOf(entry.peerId);
    }
    const QImage* picture =
        member && member->profile ? pictureOf(*member->profile, widget) : nullptr;
    painter->setPen(Qt::NoPen);
    if (picture) {
        painter->save();
        QPainterPath oval;
        oval.addEllipse(disc);
        painter->setClipPath(oval);
        paintImageFitted(*painter, disc, *picture, CommonSvgFit::cover);
        painter->restore();
    } else {
        painter->setBrush(colors.brandTintBg);
        painter->drawEllipse(disc);
        painter->setFont(tileFont(widget, AppTextStyle{20, 500}));
        painter->setPen(colors.accent);
        painter->drawText(disc, Qt::AlignCenter,
                          CallerInitial::initialOf(name, texts.unknown_caller()));
    }
    if (const std::optional<QColor> dot = dotColorOf(statusOf(entry), theme.isDark())) {
        const QRectF ring(disc.right() + 1 - 12 + 1, disc.top() - 1, 12, 12);
        painter->setPen(QPen(theme.colorScheme.surface, 2));
        painter->setBrush(*dot);
        painter->drawEllipse(ring.adjusted(1, 1, -1, -1));
    }

    // The time above the discs; a dash alone when the start is not known.
    const QFont timeFont = tileFont(widget, appTextTheme().caption);
    const QFontMetrics timeMetrics(timeFont);
    const bool timed = entry.hasStart();
    const QString day =
        timed ? UtilDateTimeParser::formatDateShort(entry.startedAt) : QStringLiteral("—");
    const QString separator = timed ? QStringLiteral("  \u2022  ") : QString();
    const QString clock =
        timed ? UtilDateTimeParser::formatClockTimePaddedAmPm(entry.startedAt) : QString();
    const int timeWidth = timeMetrics.horizontalAdvance(day + separator + clock);
    const int right = row.right() + 1 - kTilePadding;
    const int timeTop = row.top() + 10;
    painter->setFont(timeFont);
    painter->setPen(theme.colorScheme.onSurface);
    const int dayWidth = timeMetrics.horizontalAdvance(day);
    painter->drawText(QRect(right - timeWidth, timeTop, dayWidth, timeMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter, day);
    painter->setPen(colors.mutedText);
    painter->drawText(
        QRect(right - timeWidth + dayWidth, timeTop, timeWidth - dayWidth, timeMetrics.height()),
        Qt::AlignLeft | Qt::AlignVCenter, separator + clock);

    // The discs and the chevron.
    const Actions actions = actionsOf(entry, statusOf(entry), context_.canDial);
    const bool chatBusy = context_.startingChatCallId == entry.id;
    const auto hoveredOn = [&](Part part) { return hovered && hoveredPart_ == part; };
    paintDisc(*painter, partRect(row, Part::call, chevron),
              QStringLiteral("assets/svgs/call_phone_solid_icon.svg"), actions.call, false,
              hoveredOn(Part::call), widget);
    paintDisc(*painter, partRect(row, Part::chat, chevron),
              QStringLiteral("assets/svgs/call_chat_solid_icon.svg"), actions.chat, chatBusy,
              hoveredOn(Part::chat), widget);
    paintDisc(*painter, partRect(row, Part::video, chevron),
              QStringLiteral("assets/svgs/call_video_solid_icon.svg"), actions.video, false,
              hoveredOn(Part::video), widget);
    if (chevron) {
        paintDisc(*painter, partRect(row, Part::detail, chevron),
                  QStringLiteral("assets/svgs/chevron_right_icon.svg"), true, false,
                  hoveredOn(Part::detail), widget);
    }
    if (keyboardRow && keyboardPart_ != Part::row) {
        const QRect disc = partRect(row, keyboardPart_, chevron);
        if (!disc.isEmpty()) {
            // Just outside the disc.
            const QRectF around = QRectF(disc).adjusted(-3, -3, 3, 3);
            keyboard_focus::drawRing(*painter, widget, around, around.width() / 2);
        }
    }

    // The name over the direction line.
    const int textLeft = disc.right() + 1 + 12;
    const int textRight =
        std::min(partRect(row, Part::call, chevron).left(), right - timeWidth) - 12;
    const int textWidth = std::max(0, textRight - textLeft);
    const QFont nameFont = tileFont(widget, appTextTheme().bodyMediumSemiBold);
    const QFontMetrics nameMetrics(nameFont);
    const QFont lineFont = tileFont(widget, appTextTheme().bodySmall);
    const QFontMetrics lineMetrics(lineFont);
    const int block = nameMetrics.height() + 4 + lineMetrics.height();
    int y = row.top() + (height - block) / 2;
    painter->setFont(nameFont);
    painter->setPen(theme.colorScheme.onSurface);
    painter->drawText(QRect(textLeft, y, textWidth, nameMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      nameMetrics.elidedText(name.isEmpty() ? texts.unknown_caller() : name,
                                             Qt::ElideRight, textWidth));
    y += nameMetrics.height() + 4;
    const CallDirectionLine::Look look = CallDirectionLine::lookOf(entry, texts, widget);
    const int iconSide = 14;
    CommonSvg::paint(
        *painter, QRectF(textLeft, y + (lineMetrics.height() - iconSide) / 2.0, iconSide, iconSide),
        look.iconPath, look.iconColor);
    painter->setFont(lineFont);
    painter->setPen(look.textColor);
    const int lineLeft = textLeft + iconSide + 6;
    const int lineWidth = std::max(0, textRight - lineLeft);
    painter->drawText(QRect(lineLeft, y, lineWidth, lineMetrics.height()),
                      Qt::AlignLeft | Qt::AlignVCenter,
                      lineMetrics.elidedText(look.text, Qt::ElideRight, lineWidth));
    painter->restore();
}

bool CallLogTile::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString tip =
        tooltipOf(partAt(option.rect, event->pos(), showsChevron(index.row())), view);
    if (tip.isEmpty()) {
        QToolTip::hideText();
        return true;
    }
    QToolTip::showText(event->globalPos(), tip, view->viewport(),
                       partRect(option.rect,
                                partAt(option.rect, event->pos(), showsChevron(index.row())),
                                showsChevron(index.row())));
    return true;
}
