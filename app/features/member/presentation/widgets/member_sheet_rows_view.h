#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class ImageCache;
class ImageCacheEntry;

// One painted row of a member sheet tab: a role header, a divider or one person.
struct MemberSheetRow {
    // invitee: a company member the add-member tab offers to invite.
    enum class Kind { header, divider, member, banned, pending, invitee };
    // What a tap on a row may hit.
    enum class Hit { none, badge, remove, chat, restore, resend, cancel, invite };

    Kind kind = Kind::member;
    // header: the heading text; person rows: the name (pending: title).
    QString title;
    // member: the company role; banned: the conversation role; pending: the subtitle.
    QString subtitle;
    QString id;
    QString photo;
    QString initials;
    // member: the conversation role label on its badge.
    QString badge;
    bool badgeTappable = false;
    bool roleChanging = false;
    bool showRemove = false;
    bool removing = false;
    bool showChat = false;
    bool creatingChat = false;
    bool showRestore = false;
    bool restoring = false;
    // pending: resend and cancel are offered.
    bool canAct = false;
    bool resending = false;
    bool cancelling = false;
    // invitee: the invite icon is offered, usable now (not grey while another row invites),
    // or spinning for this row's invitation.
    bool showInvite = false;
    bool inviteActive = false;
    bool inviting = false;
    // Index into the tab's own list of the item behind the row.
    int source = -1;

    bool operator==(const MemberSheetRow&) const = default;
};

// Paints a tab's rows, only those on screen, and hit-tests the badge and the icons by
// geometry: one widget for any number of members. Avatars come from the picture cache for
// the rows painted, and their decoded pictures are kept for a bounded number of addresses.
class MemberSheetRowsView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kHeaderHeight = 40;
    static constexpr int kDividerHeight = 17;
    static constexpr int kPersonHeight = 64;
    static constexpr int kAvatarRadius = 22;
    static constexpr int kIconSize = 30;

    // `cache` may be null: avatars then always show their letters.
    explicit MemberSheetRowsView(std::shared_ptr<ImageCache> cache, QWidget* parent = nullptr);
    ~MemberSheetRowsView() override;

    // Replaces the rows and keeps the scroll position where it still fits.
    void setRows(QList<MemberSheetRow> rows);
    const QList<MemberSheetRow>& rows() const { return rows_; }
    void setOnHit(std::function<void(const MemberSheetRow&, MemberSheetRow::Hit)> onHit);

    // Layout, in viewport coordinates at the present scroll position.
    QRect rowRect(int row) const;
    QRect hitRect(int row, MemberSheetRow::Hit hit) const;
    // The row and the control under a viewport point.
    std::pair<int, MemberSheetRow::Hit> hitAt(const QPoint& pos) const;
    // Rows painted by the last paint, for tests and the benchmark.
    int lastPaintedRows() const { return lastPainted_; }
    // The rows on screen now: the first one's index and how many.
    std::pair<int, int> visibleRows() const;
    // What a row offers now (the badge when tappable, then its icons), for the keyboard-free
    // ways in: screen readers press them by name.
    QList<MemberSheetRow::Hit> actionsOf(int row) const;
    // Does what a tap on `hit` of `row` does; false when it is busy or not offered.
    bool activate(int row, MemberSheetRow::Hit hit);
    int contentHeight() const { return offsets_.isEmpty() ? 0 : offsets_.last(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    static int heightOf(MemberSheetRow::Kind kind);
    int rowAtY(int contentY) const;
    void relayout();
    void paintRow(QPainter& painter, const MemberSheetRow& row, const QRect& rect, int index);
    void paintAvatar(QPainter& painter, const QRect& disc, const MemberSheetRow& row);
    void paintIcon(QPainter& painter, const QRect& rect, const QString& icon, const QColor& tint,
                   bool busy, bool hovered);
    QList<MemberSheetRow::Hit> hitsOf(const MemberSheetRow& row) const;
    const QImage* avatarImage(const QString& photo);

    std::shared_ptr<ImageCache> cache_;
    QList<MemberSheetRow> rows_;
    // offsets_[i]: top of row i in content coordinates; one more entry for the end.
    QList<int> offsets_;
    std::function<void(const MemberSheetRow&, MemberSheetRow::Hit)> onHit_;
    struct Avatar {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
    };
    QHash<QString, Avatar> avatars_;
    QList<QString> avatarOrder_;
    int hoverRow_ = -1;
    MemberSheetRow::Hit hoverHit_ = MemberSheetRow::Hit::none;
    int lastPainted_ = 0;
};
