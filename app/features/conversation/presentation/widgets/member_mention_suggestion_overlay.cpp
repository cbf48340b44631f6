/*
 * Paints each suggested person into a picker row: a round avatar beside two lines of text. The
 * base picker calls back into paintRow, which takes its avatar from ensureAvatar. That method
 * makes a hidden child widget per person and picture on first use and fetches the picture through
 * the shared image cache. When a picture changes, the whole list viewport is repainted, because
 * the hidden avatars are visible only as drawings inside the rows.
 */
#include "features/conversation/presentation/widgets/member_mention_suggestion_overlay.h"

#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"

#include "framework/state/provider_container.h"

#include <QListView>
#include <QPainter>

namespace {

// The picture is part of the key, so a person whose profile changes gets a new avatar instead of
// the old picture. A missing profile and an empty one give the same key.
QString memberSuggestionAvatarKey(const MentionableUser& user) {
    return user.id + QChar(u'\n') + user.profile.value_or(QString());
}

} // namespace

MemberMentionSuggestionOverlay::MemberMentionSuggestionOverlay(ProviderContainer& container,
                                                               OnSelected onSelected,
                                                               QWidget* parent,
                                                               TimeSource* timeSource, int maxWidth)
    : MentionPickerOverlay<MentionableUser>(
          [this](QPainter& painter, const QRect& rect, const MentionableUser& user,
                 const MentionPickerRowContext& context) {
              // `this` is captured while the base is still being built, so this may run only once
              // construction has finished: paintRow uses container_ and both hashes.
              paintRow(painter, rect, user, context);
          },
          [](const MentionableUser& user) { return user.name; }, std::move(onSelected), parent,
          timeSource),
      container_(container) {
    setItemExtent(kRowHeight);
    setMaxHeight(kMaxHeight);
    setMaxWidth(maxWidth);
}

MemberMentionSuggestionOverlay::~MemberMentionSuggestionOverlay() = default;

// Null until the row was painted once; the lookup adds no entry.
CommonCachedAvatar* MemberMentionSuggestionOverlay::avatarFor(const MentionableUser& user) const {
    return avatars_.value(memberSuggestionAvatarKey(user)).data();
}

CommonCachedAvatar* MemberMentionSuggestionOverlay::ensureAvatar(const MentionableUser& user) {
    const QString key = memberSuggestionAvatarKey(user);
    // operator[] adds a null entry for a new key. The reference stays valid because nothing below
    // inserts into avatars_ again.
    QPointer<CommonCachedAvatar>& avatar = avatars_[key];
    if (!avatar) {
        avatar = new CommonCachedAvatar(container_, user.profile.value_or(QString()), kAvatarRadius,
                                        user.name, this);
        avatar->hide();
        // A hidden avatar does not repaint itself when its picture arrives; the rows do.
        const QString url = avatar->fullUrl();
        // Avatars that share a URL share one entry, so one change triggers one repaint request,
        // not one per avatar.
        if (!url.isEmpty() && !pictures_.contains(url)) {
            std::shared_ptr<ImageCacheEntry> picture =
                container_.read(imageCacheProvider)->fetch(url);
            connect(picture.get(), &ImageCacheEntry::changed, this,
                    [this] { listView()->viewport()->update(); });
            // Holding the entry here keeps it, and with it the connection, alive as long as the
            // overlay.
            pictures_.insert(url, std::move(picture));
        }
    }
    return avatar;
}

void MemberMentionSuggestionOverlay::paintRow(QPainter& painter, const QRect& rect,
                                              const MentionableUser& user,
                                              const MentionPickerRowContext& context) {
    const QRect inner = rect.adjusted(kRowPaddingX, kRowPaddingY, -kRowPaddingX, -kRowPaddingY);
    const int side = int(2 * kAvatarRadius);
    // With a 48-unit row and 8 units of padding the inner height is 32, equal to the avatar's side
    // of 2 * 16, so the offset is 0.
    const QPoint avatarAt(inner.left(), inner.top() + (inner.height() - side) / 2);
    CommonCachedAvatar* avatar = ensureAvatar(user);
    avatar->resize(side, side);
    painter.save();
    painter.translate(avatarAt);
    // DrawChildren without the window background flag lets the row's own highlight show around the
    // round picture.
    avatar->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    painter.restore();

    const QRect column = inner.adjusted(side + kAvatarGap, 0, 0, 0);
    const AppThemeData* theme = context.theme;
    QFont nameFont = theme ? AppTheme::font(*theme, AppTextStyle{14, 500, 1.0}) : painter.font();
    QFont mailFont = theme ? AppTheme::font(*theme, AppTextStyle{12, 400, 1.0}) : painter.font();
    const QFontMetrics nameMetrics(nameFont);
    const QFontMetrics mailMetrics(mailFont);
    const int textHeight = nameMetrics.height() + mailMetrics.height();
    // Name and e-mail are centred as one block: heights 17 and 13 in a 32-unit column leave 1 unit
    // above.
    const int top = column.top() + (column.height() - textHeight) / 2;

    painter.setFont(nameFont);
    painter.setPen(context.textColor);
    painter.drawText(QRect(column.left(), top, column.width(), nameMetrics.height()),
                     Qt::AlignLeading | Qt::AlignVCenter,
                     nameMetrics.elidedText(user.name, Qt::ElideRight, column.width()));
    painter.setFont(mailFont);
    painter.setPen(appColors(this).mutedText);
    painter.drawText(
        QRect(column.left(), top + nameMetrics.height(), column.width(), mailMetrics.height()),
        Qt::AlignLeading | Qt::AlignVCenter,
        mailMetrics.elidedText(user.email, Qt::ElideRight, column.width()));
}
