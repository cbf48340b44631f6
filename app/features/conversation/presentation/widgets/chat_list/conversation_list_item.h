#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QCache>
#include <QPixmap>
#include <QStyledItemDelegate>

#include <optional>

class ConversationAvatarImages;

// What a conversation row says, decided apart from the drawing.
struct ConversationRowTexts {
    QString name;
    QString avatarLetter;
    // Chat rows: the time of the latest activity, as the list shows it; report rows: none.
    QString time;
    // Report rows: the date line; invitations: "New invitation received"; else empty.
    QString subtitle;
    // "You", the sender's name or nothing (always nothing without a preview); the preview
    // follows " : " when there is one.
    QString prefix;
    QString preview;
    // Empty: no badge.
    QString badge;
    bool mutedName = false;
    bool pending = false;

    // The preview line as drawn: the prefix, " : ", then the message.
    QString previewLine() const;

    // `previewChars` bounds the preview (none: whole): a row shows one line, so a long
    // message costs what that line can hold, not its length.
    static ConversationRowTexts of(const Conversation& conversation, bool reportMode,
                                   const std::optional<QString>& userId, const QString& you,
                                   const QString& invitation, int previewChars = -1);
    // The preview of a stored body: one line, mentions as names, at most `maxChars`
    // characters when that is not negative. Reads only as much of a plain text as it needs.
    static QString previewOf(const QString& content, int maxChars);
    // The characters a preview line `width` pixels wide in `font` can hold at most.
    static int previewCharsFor(const QFont& font, qreal width);
    // "99+" past 99, empty for none.
    static QString badgeText(int count);
};

// Paints a row of a conversation list (rows are painted, never one widget per row): the
// avatar, the name with the time or the buzzing bird, the preview (blurred beside the
// confidential badge for a confidential conversation), the unread badge, the selection
// tint, half opacity when banned, the buzz frame and rings, and the archive button a swipe
// reveals. The view gives the animation time and the swipe through the setters.
class ConversationListItem : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int kRowHeight = 72;
    static constexpr qreal kAvatarSize = 45;
    static constexpr int kSwipeTravel = 70;
    static constexpr QRgb brandColor = 0xFF1D2AA6;
    static constexpr QRgb dangerColor = 0xFFEF4444;

    explicit ConversationListItem(QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    void setAnimationTime(qint64 elapsedMs) { elapsedMs_ = elapsedMs; }
    void setStill(bool still) { still_ = still; }
    // The row swiped open by `progress` (0..1), or none.
    void setSwipe(const QString& slug, qreal progress) {
        swipeSlug_ = slug;
        swipeProgress_ = progress;
    }
    // How many blurred previews were rendered (not taken from the cache).
    int blurRenders() const { return blurRenders_; }
    // The longest text the last paints handed to text shaping (measuring, eliding, drawing).
    qsizetype longestShapedText() const { return longestShaped_; }
    void resetShapedText() { longestShaped_ = 0; }
    // Where rows with a photo get it; without, every row shows its letter.
    void setAvatarImages(ConversationAvatarImages* images) { avatarImages_ = images; }
    // The selection's tint comes in on the selected row and leaves `previousSlug` as
    // `progress` goes from 0 to 1.
    void setSelectionFade(const QString& previousSlug, qreal progress) {
        fadingOutSlug_ = previousSlug;
        selectionProgress_ = progress;
    }

private:
    void paintRow(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                  const QRectF& rect) const;
    QImage photoFor(const Conversation& conversation, int side) const;
    QPixmap blurredPreview(const QString& text, const QFont& font, const QColor& color, int width,
                           qreal dpr) const;

    qint64 elapsedMs_ = 0;
    bool still_ = false;
    ConversationAvatarImages* avatarImages_ = nullptr;
    QString fadingOutSlug_;
    qreal selectionProgress_ = 1;
    QString swipeSlug_;
    qreal swipeProgress_ = 0;
    mutable QCache<QString, QPixmap> blurCache_{200};
    mutable int blurRenders_ = 0;
    mutable qsizetype longestShaped_ = 0;
};
