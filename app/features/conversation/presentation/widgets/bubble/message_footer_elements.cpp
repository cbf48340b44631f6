#include "features/conversation/presentation/widgets/bubble/message_footer_elements.h"

#include "common_widget/common_svg.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/kept_cache.h"
#include "common_widget/kept_pixels.h"
#include "common_widget/painted_text_line.h"
#include "features/conversation/presentation/providers/expiry_tick_notifier.h"
#include "features/conversation/presentation/providers/message_expiry_notifier.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/theme/message_row_look.h"

#include <QBoxLayout>
#include <QFontMetrics>
#include <QImage>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QWidget>

#include <algorithm>
#include <typeinfo>

void collectLayoutElements(const QLayout* layout, std::vector<MessageLayoutElement*>& into) {
    // Walked at every paint and pointer move: the plain box layouts and the controls, most of
    // the items, are told apart without a cast through their class trees.
    const int count = layout->count();
    for (int i = 0; i < count; ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (const QLayout* inner = item->layout()) {
            const std::type_info& type = typeid(*inner);
            if (type == typeid(QVBoxLayout) || type == typeid(QHBoxLayout)) {
                collectLayoutElements(inner, into);
            } else if (const auto* source = dynamic_cast<const MessageElementSource*>(inner)) {
                source->appendElements(into);
            } else {
                collectLayoutElements(inner, into);
            }
        } else if (item->widget() || item->spacerItem()) {
            continue;
        } else if (auto* placed = dynamic_cast<MessageElementItem*>(item)) {
            placed->appendElements(into);
        }
    }
}

ReactionChipElement::ReactionChipElement(QString emoji, int count, QString reactors,
                                         std::shared_ptr<const std::function<void(QString)>> onTap)
    : emoji_(std::move(emoji)), reactors_(std::move(reactors)), onTap_(std::move(onTap)) {
    text_ = count > 1 ? QStringLiteral("%1 %2").arg(emoji_).arg(count) : emoji_;
}

namespace {

struct MeasuredLine {
    QString text;
    QFont font;
    bool operator==(const MeasuredLine&) const = default;
    friend size_t qHash(const MeasuredLine& key, size_t seed = 0) {
        return qHashMulti(seed, key.text, key.font);
    }
};

} // namespace

QSize ReactionChipElement::sizeIn(const MessageRowLook& look) const {
    const MessageRowLook::Chip& chip = look.chip;
    // The text as one line with its font's fallbacks (an emoji's font may be taller). A
    // conversation shows a few emoji and counts many times, and each measure shapes the
    // emoji through its fallback font: measured once per text and font.
    static KeptCache<MeasuredLine, QSize> measured(512);
    const MeasuredLine key{text_, chip.font};
    const QSize* found = measured.find(key);
    const QSize text =
        found ? *found
              : measured.keep(key, QFontMetrics(chip.font).size(Qt::TextShowMnemonic, text_));
    const int border = 2 * chip.borderWidth;
    return text + QSize(chip.padding.left() + chip.padding.right() + border,
                        chip.padding.top() + chip.padding.bottom() + border);
}

void ReactionChipElement::paintBox(QPainter& painter, const QRect& box,
                                   const MessageRowLook::Chip& look) {
    const QRectF r(box);
    const qreal w = look.borderWidth;
    const qreal half = w / 2;
    // Corners that do not fit the box are square.
    const qreal radius =
        2 * look.radius > r.width() || 2 * look.radius > r.height() ? 0 : look.radius;
    const qreal d = 2 * radius - w;
    const qreal x0 = r.left();
    const qreal y0 = r.top();
    const qreal x1 = r.left() + r.width();
    const qreal y1 = r.top() + r.height();
    painter.save();
    // Nothing past the box: the corners' square caps would reach a pixel beyond it.
    painter.setClipRect(box, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    // The fill reaches the middle of the border, so the border's inner half blends over it.
    QPainterPath fill;
    fill.moveTo(x0 + radius, y0 + half);
    fill.lineTo(x1 - radius, y0 + half);
    fill.arcTo(x1 - half - d, y0 + half, d, d, 90, -90);
    fill.lineTo(x1 - half, y1 - radius);
    fill.arcTo(x1 - half - d, y1 - half - d, d, d, 0, -90);
    fill.lineTo(x0 + radius, y1 - half);
    fill.arcTo(x0 + half, y1 - half - d, d, d, 270, -90);
    fill.lineTo(x0 + half, y0 + radius);
    fill.arcTo(x0 + half, y0 + half, d, d, 180, -90);
    fill.closeSubpath();
    painter.fillPath(fill, look.fill);

    // The border: a strip along each side between its corners, and each corner as two
    // eighths of a circle, one from each side it joins; where the two meet they blend twice,
    // as the chips always looked. Bottom, right, left, then top, each over the one before.
    const QPen arcPen(look.border, w, Qt::SolidLine, Qt::SquareCap);
    const auto strip = [&](const QRectF& rect) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(look.border);
        painter.drawRect(rect);
    };
    const auto arcs = [&](const QRectF& first, int firstStart, int firstSpan, const QRectF& second,
                          int secondStart, int secondSpan) {
        if (radius <= 0) {
            return;
        }
        painter.setPen(arcPen);
        painter.setBrush(Qt::NoBrush);
        painter.drawArc(first, firstStart * 16, firstSpan * 16);
        painter.drawArc(second, secondStart * 16, secondSpan * 16);
    };
    const QRectF topLeft(x0 + half, y0 + half, d, d);
    const QRectF topRight(x1 - 2 * radius + half, y0 + half, d, d);
    const QRectF bottomLeft(x0 + half, y1 - 2 * radius + half, d, d);
    const QRectF bottomRight(x1 - 2 * radius + half, y1 - 2 * radius + half, d, d);
    strip(QRectF(x0 + radius, y1 - w, r.width() - 2 * radius, w));
    arcs(bottomLeft, -90, -45, bottomRight, -90, 45);
    strip(QRectF(x1 - w, y0 + radius, w, r.height() - 2 * radius));
    arcs(topRight, 45, -45, bottomRight, 315, 45);
    strip(QRectF(x0, y0 + radius, w, r.height() - 2 * radius));
    arcs(topLeft, 135, 45, bottomLeft, 180, 45);
    strip(QRectF(x0 + radius, y0, r.width() - 2 * radius, w));
    arcs(topLeft, 135, -45, topRight, 45, 45);
    painter.restore();
}

namespace {

// A chip as drawn over nothing: by text, size, look and device pixel ratio.
struct DrawnChip {
    QString text;
    QSize size;
    // The font itself: its key() writes the whole description out at every paint.
    QFont font;
    QRgb fill;
    QRgb border;
    QRgb ink;
    int ratio;
    bool operator==(const DrawnChip&) const = default;
    friend size_t qHash(const DrawnChip& key, size_t seed = 0) {
        return qHashMulti(seed, key.text, key.size.width(), key.size.height(), key.font, key.fill,
                          key.border, key.ink, key.ratio);
    }
};

void drawChip(QPainter& painter, const QRect& box, const QString& text,
              const MessageRowLook::Chip& look) {
    ReactionChipElement::paintBox(painter, box, look);
    const int border = look.borderWidth;
    const QRect inside =
        box.adjusted(look.padding.left() + border, look.padding.top() + border,
                     -look.padding.right() - border, -look.padding.bottom() - border);
    painter.setFont(look.font);
    painter.setPen(look.text);
    painter.drawText(inside, Qt::AlignCenter | Qt::TextShowMnemonic, text);
}

} // namespace

void ReactionChipElement::paint(QPainter& painter, const MessageRowLook& look) const {
    const std::optional<int> ratio = keptPixelRatio(painter);
    if (!ratio) {
        drawChip(painter, rect, text_, look.chip);
        return;
    }
    // A window shows the same few chips many times: each is drawn once, over nothing, and
    // blended where it stands.
    static KeptCache<DrawnChip, QPixmap> drawn(4 * 1024 * 1024);
    const DrawnChip key{text_,
                        rect.size(),
                        look.chip.font,
                        look.chip.fill.rgba(),
                        look.chip.border.rgba(),
                        look.chip.text.rgba(),
                        *ratio};
    const QPixmap* kept = drawn.find(key);
    if (!kept) {
        QImage chip(rect.size() * *ratio, QImage::Format_ARGB32_Premultiplied);
        chip.setDevicePixelRatio(*ratio);
        chip.fill(Qt::transparent);
        {
            QPainter onChip(&chip);
            drawChip(onChip, QRect(QPoint(0, 0), rect.size()), text_, look.chip);
        }
        const qsizetype bytes = chip.sizeInBytes();
        kept = &drawn.keep(key, QPixmap::fromImage(std::move(chip)), bytes);
    }
    painter.drawPixmap(rect.topLeft(), *kept);
}

void ReactionChipElement::press() {
    // The callback may rebuild the bubble and this chip with it.
    const std::shared_ptr<const std::function<void(QString)>> tap = onTap_;
    const QString emoji = emoji_;
    if (*tap) {
        (*tap)(emoji);
    }
}

ReactionChipRow::ReactionChipRow(const QList<std::pair<QString, int>>& reactions,
                                 std::function<void(QString emoji)> onTap, bool isMe,
                                 const QHash<QString, QStringList>& reactors,
                                 const MessageRowLook& look)
    : isMe_(isMe), spacing_(look.chip.spacing), top_(look.chip.rowTop) {
    const auto tap = std::make_shared<const std::function<void(QString)>>(std::move(onTap));
    int width = 0;
    int height = 0;
    for (const auto& [emoji, count] : reactions) {
        auto chip = std::make_unique<ReactionChipElement>(
            emoji, count, reactors.value(emoji).join(QStringLiteral(", ")), tap);
        const QSize size = chip->sizeIn(look);
        width += size.width();
        height = std::max(height, size.height());
        sizes_.push_back(size);
        chips_.push_back(std::move(chip));
    }
    width += spacing_ * std::max(0, int(chips_.size()) - 1);
    hint_ = QSize(width, top_ + height);
}

QStringList ReactionChipRow::chipTexts() const {
    QStringList texts;
    for (const auto& chip : chips_) {
        texts << chip->text();
    }
    return texts;
}

void ReactionChipRow::appendElements(std::vector<MessageLayoutElement*>& into) {
    for (const auto& chip : chips_) {
        into.push_back(chip.get());
    }
}

void ReactionChipRow::place(const QRect& rect) {
    // Own messages' chips at the end, the spare room before them; each in the middle of the
    // height under the row's top.
    int x = rect.x() + (isMe_ ? std::max(0, rect.width() - hint_.width()) : 0);
    const int room = std::max(0, rect.height() - top_);
    for (std::size_t i = 0; i < chips_.size(); ++i) {
        const QSize& size = sizes_[i];
        const int shown = std::min(size.height(), room);
        chips_[i]->rect = QRect(x, rect.y() + top_ + (room - shown) / 2, size.width(), shown);
        x += size.width() + spacing_;
    }
}

MessageIconElement::MessageIconElement(QString objectName, QString asset, QSize size, QColor tint)
    : objectName_(std::move(objectName)), asset_(std::move(asset)), size_(size),
      tint_(std::move(tint)) {
}

void MessageIconElement::appendElements(std::vector<MessageLayoutElement*>& into) {
    // An empty place is nothing to see or name.
    if (!asset_.isEmpty()) {
        into.push_back(this);
    }
}

void MessageIconElement::place(const QRect& area) {
    // In the middle of the row's height, as a fixed-size control is placed.
    rect = QRect(area.x() + (area.width() - size_.width()) / 2,
                 area.y() + (area.height() - size_.height()) / 2, size_.width(), size_.height());
}

void MessageIconElement::paint(QPainter& painter, const MessageRowLook&) const {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    CommonSvg::paint(painter, QRectF(rect), asset_, tint_);
}

namespace {

struct PictureLessAvatarKey {
    QString name;
    qreal radius;
    QRgb background; // 0: the name's colour
    bool operator==(const PictureLessAvatarKey&) const = default;
    friend size_t qHash(const PictureLessAvatarKey& key, size_t seed = 0) {
        return qHashMulti(seed, key.name, key.radius, key.background);
    }
};

} // namespace

std::shared_ptr<CommonCachedAvatar> MessageAvatarDisc::avatarFor(ProviderContainer& container,
                                                                 const QString& profile,
                                                                 qreal radius, const QString& name,
                                                                 std::optional<QColor> background) {
    const auto made = [&](const QString& picture) {
        auto avatar = std::make_shared<CommonCachedAvatar>(container, picture, radius, name);
        if (background) {
            avatar->setBackgroundColor(background);
        }
        return avatar;
    };
    if (!profile.isEmpty()) {
        return made(profile);
    }
    static QHash<PictureLessAvatarKey, std::weak_ptr<CommonCachedAvatar>> shared;
    const PictureLessAvatarKey key{name, radius, background ? background->rgba() : 0};
    if (const auto found = shared.constFind(key); found != shared.cend()) {
        if (std::shared_ptr<CommonCachedAvatar> kept = found->lock()) {
            return kept;
        }
    }
    if (shared.size() >= 256) {
        shared.removeIf([](const auto& entry) { return entry.value().expired(); });
    }
    std::shared_ptr<CommonCachedAvatar> avatar = made(QString());
    shared.insert(key, avatar);
    return avatar;
}

MessageAvatarDisc::MessageAvatarDisc(const CommonCachedAvatar* avatar, QString name, QSize size,
                                     std::function<void()> onPress)
    : avatar_(avatar), name_(std::move(name)), size_(size), onPress_(std::move(onPress)) {
}

MessageAvatarDisc::~MessageAvatarDisc() = default;

void MessageAvatarDisc::keep(std::shared_ptr<CommonCachedAvatar> avatar) {
    avatar_ = avatar.get();
    kept_ = std::move(avatar);
}

void MessageAvatarDisc::press() {
    // Pressing may rebuild the row and this disc with it.
    const std::function<void()> act = onPress_;
    if (act) {
        act();
    }
}

void MessageAvatarDisc::place(const QRect& area) {
    rect = QRect(area.x() + (area.width() - size_.width()) / 2,
                 area.y() + (area.height() - size_.height()) / 2, size_.width(), size_.height());
}

void MessageAvatarDisc::paint(QPainter& painter, const MessageRowLook& look) const {
    if (!avatar_) {
        return;
    }
    // As the avatar's own paint draws it: at its place, clipped to it, in its font.
    painter.translate(rect.topLeft());
    painter.setClipRect(QRect(QPoint(), rect.size()), Qt::IntersectClip);
    painter.setFont(avatar_->font());
    painter.setPen(QPen(look.receipt.text, 1));
    painter.setBrush(Qt::NoBrush);
    const_cast<CommonCachedAvatar*>(avatar_)->paint(painter);
}

MessageExpiryElement::MessageExpiryElement(ProviderContainer& container, qint64 autoDeleteSeconds,
                                           std::optional<ExpiringMessage> clock,
                                           const MessageRowLook& look, QWidget* host, QLayout* row)
    : container_(container), autoDeleteSeconds_(autoDeleteSeconds), clock_(std::move(clock)),
      look_(look.expiry), host_(host), row_(row) {
    refresh();
}

MessageExpiryElement::~MessageExpiryElement() = default;

qint64 MessageExpiryElement::shownSeconds(qint64 autoDeleteSeconds,
                                          const std::optional<ExpiringMessage>& clock,
                                          const QDateTime& now) {
    if (!clock || clock->isFired) {
        return autoDeleteSeconds;
    }
    const qint64 remainingMs = std::max<qint64>(0, clock->remainingAt(now).count());
    return (remainingMs + 999) / 1000;
}

void MessageExpiryElement::setClock(std::optional<ExpiringMessage> clock) {
    if (clock == clock_) {
        return;
    }
    clock_ = std::move(clock);
    refresh();
}

QSize MessageExpiryElement::measure() const {
    const QMargins& pad = look_.padding;
    if (showsSeenBadge()) {
        return {pad.left() + pad.right() + look_.seenSide,
                pad.top() + pad.bottom() + look_.seenSide};
    }
    // The text's box as a one-line label measures it; a window shows a few windows and
    // counts many times, and a running clock measures at every tick: once per text and font.
    static KeptCache<MeasuredLine, QSize> measured(512);
    const MeasuredLine key{text_, look_.font};
    const QSize* found = measured.find(key);
    const QSize text =
        found ? *found
              : measured.keep(key, QFontMetrics(look_.font)
                                       .boundingRect(0, 0, 2000, 2000,
                                                     Qt::AlignLeft | Qt::TextExpandTabs, text_)
                                       .size());
    return {pad.left() + pad.right() + look_.clockSide + look_.gap + text.width(),
            pad.top() + pad.bottom() + std::max(look_.clockSide, text.height())};
}

void MessageExpiryElement::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(host_.data());
    if (showsSeenBadge()) {
        toolTip_ = texts.conversationTexts().bubble_delete_after_seen();
        size_ = measure();
        return;
    }
    const bool running = clock_ && !clock_->isFired;
    if (running && !ticking_) {
        // Only a running countdown follows the session's one-second tick.
        ticking_ = true;
        tick_ = container_.listen(expiryTickProvider, [this](const QDateTime&) { refresh(); });
    }
    const QDateTime now = running ? container_.read(expiryTickProvider).state() : QDateTime();
    QString shown = expiryShortLabel(texts, shownSeconds(autoDeleteSeconds_, clock_, now));
    if (shown == text_ && size_.isValid()) {
        return;
    }
    text_ = std::move(shown);
    const QSize measured = measure();
    if (measured != size_ && size_.isValid() && (row_ || resized_)) {
        size_ = measured;
        // Wider or narrower: the row places its parts again.
        if (resized_) {
            resized_();
        } else {
            row_->invalidate();
        }
        if (host_) {
            host_->update();
        }
        return;
    }
    size_ = measured;
    if (host_) {
        host_->update(rect);
    }
}

void MessageExpiryElement::attach(QWidget* host, std::function<void()> resized) {
    host_ = host;
    resized_ = std::move(resized);
    // The texts in the host's language.
    refresh();
}

void MessageExpiryElement::place(const QRect& area) {
    rect = area;
}

void MessageExpiryElement::paint(QPainter& painter, const MessageRowLook&) const {
    painter.fillRect(rect, look_.fill);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // Placed as a row layout places a fixed icon and a label: the icon centred in the
    // height, the label taking the rest of the row.
    const QMargins& pad = look_.padding;
    const QRect row = rect.marginsRemoved(pad);
    if (showsSeenBadge()) {
        const int side = look_.seenSide;
        const QRect icon(row.x() + (row.width() - side) / 2, row.y() + (row.height() - side) / 2,
                         side, side);
        CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/delete_after_seen_icon.svg"),
                         look_.accent);
        return;
    }
    const int side = look_.clockSide;
    const QRect icon(row.x(), row.y() + (row.height() - side) / 2, side, side);
    CommonSvg::paint(painter, icon, QStringLiteral("assets/svgs/clock_outline.svg"), look_.accent);
    const QRect label = row.adjusted(side + look_.gap, 0, 0, 0);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setPen(look_.accent);
    const QPaintDevice* device = painter.device();
    if (!device || !PaintedTextLine::isPlainLine(text_)) {
        painter.setFont(look_.font);
        painter.drawText(label, Qt::AlignLeft | Qt::TextExpandTabs | Qt::AlignVCenter, text_);
        return;
    }
    // Shaped once per text: a window paints every chip's countdown.
    PaintedTextLine::shared(text_, look_.font, painter.layoutDirection(), device)
        .draw(painter, label);
}

MessageLinkElement::MessageLinkElement(QString id, QString text, std::function<void()> onPress,
                                       const MessageRowLook& look)
    : id_(std::move(id)), text_(std::move(text)), onPress_(std::move(onPress)) {
    const QMargins& pad = look.link.padding;
    size_ = QFontMetrics(look.link.font).size(Qt::TextShowMnemonic, text_) +
            QSize(pad.left() + pad.right(), pad.top() + pad.bottom());
}

void MessageLinkElement::paint(QPainter& painter, const MessageRowLook& look) const {
    const MessageRowLook::Link& link = look.link;
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    box.addRoundedRect(QRectF(rect), link.radius, link.radius);
    painter.fillPath(box, link.fill);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setFont(link.font);
    painter.setPen(link.text);
    painter.drawText(rect.marginsRemoved(link.padding), Qt::AlignCenter | Qt::TextShowMnemonic,
                     text_);
}

void MessageLinkElement::press() {
    // Pressing may rebuild the row and this link with it.
    const std::function<void()> act = onPress_;
    if (act) {
        act();
    }
}
