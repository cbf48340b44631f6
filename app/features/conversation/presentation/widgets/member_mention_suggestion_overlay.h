#pragma once

#include "common_widget/mention_picker/mention_picker_overlay.h"
#include "features/conversation/domain/entities/mentionable_user.h"

#include <QHash>
#include <QPointer>

#include <memory>

class CommonCachedAvatar;
class ImageCacheEntry;
class ProviderContainer;

// The person suggestions of an "@" picker: a round avatar, the name and, under it, the
// e-mail address on each 48-unit row. Holds no state: the host hands it the picker
// state's candidates, loading flag, error and highlight and is called back with a pick.
class MemberMentionSuggestionOverlay : public MentionPickerOverlay<MentionableUser> {
public:
    static constexpr int kMaxHeight = 220;
    static constexpr int kRowHeight = 48;
    static constexpr qreal kAvatarRadius = 16;
    static constexpr int kAvatarGap = 12;
    static constexpr int kRowPaddingX = 12;
    static constexpr int kRowPaddingY = 8;

    // `container` gives the picture cache the avatars load through; `maxWidth` 0 is
    // unbounded.
    MemberMentionSuggestionOverlay(ProviderContainer& container, OnSelected onSelected,
                                   QWidget* parent = nullptr, TimeSource* timeSource = nullptr,
                                   int maxWidth = 0);
    ~MemberMentionSuggestionOverlay() override;

    // The avatar drawn for the user's row (made on first paint of that row).
    CommonCachedAvatar* avatarFor(const MentionableUser& user) const;

private:
    void paintRow(QPainter& painter, const QRect& rect, const MentionableUser& user,
                  const MentionPickerRowContext& context);
    CommonCachedAvatar* ensureAvatar(const MentionableUser& user);

    ProviderContainer& container_;
    // Drawn into the rows, never shown themselves; one per person and picture.
    QHash<QString, QPointer<CommonCachedAvatar>> avatars_;
    // The pictures those avatars load; a picture that arrives repaints the rows.
    QHash<QString, std::shared_ptr<ImageCacheEntry>> pictures_;
};
