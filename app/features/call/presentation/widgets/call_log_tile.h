#pragma once

#include "features/call/domain/entities/call_log_entry.h"
#include "features/call/domain/entities/call_presence.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QRect>
#include <QStyledItemDelegate>

#include <functional>
#include <memory>
#include <optional>

class ImageCache;
class ImageCacheEntry;
struct MemberIdentity;

// One history row, painted: the caller's initial (or picture) with the presence dot, the name
// over the direction line, the time, the Call, Chat and Video call discs and, when shown,
// the detail chevron. A view paints rows from a CallLogListModel with it and hit-tests with
// partAt(); nothing here is a widget.
class CallLogTile : public QStyledItemDelegate {
    Q_OBJECT
public:
    static constexpr int height = 71;
    static constexpr int discSize = 30;
    static constexpr int glyphSize = 16;
    static constexpr int discGap = 10;
    static constexpr int avatarSize = 40;

    enum class Part { none, row, call, chat, video, detail };

    // Which actions an entry offers; absent actions draw disabled.
    struct Actions {
        bool call = false;
        bool chat = false;
        bool video = false;
        bool operator==(const Actions&) const = default;
    };
    // The column's rule: Call and Video call need a line that can dial, a peer id and a peer
    // that is not busy; Chat needs a peer id.
    static Actions actionsOf(const CallLogEntry& entry, std::optional<CallPeerStatus> status,
                             bool canDial);

    // What the rows are drawn against; the column refreshes it from its providers.
    struct Context {
        QMap<QString, CallPeerStatus> statuses;
        bool canDial = false;
        std::optional<QString> startingChatCallId;
        // Roster names and pictures by member user id.
        std::function<std::optional<MemberIdentity>(const QString&)> memberOf;
        // The chevron follows the hover (desktop) or is always shown.
        bool chevronOnHoverOnly = true;
    };

    explicit CallLogTile(QObject* parent = nullptr);
    ~CallLogTile() override;

    void setContext(Context context);
    const Context& context() const { return context_; }
    void setHoveredRow(int row) { hoveredRow_ = row; }
    int hoveredRow() const { return hoveredRow_; }
    void setHoveredPart(Part part) { hoveredPart_ = part; }
    // The keyboard's row and part (the row itself or one of its discs), drawn with the focus
    // ring; -1 while the list does not have the focus.
    void setKeyboardFocus(int row, Part part) {
        keyboardRow_ = row;
        keyboardPart_ = part;
    }
    int keyboardRow() const { return keyboardRow_; }
    Part keyboardPart() const { return keyboardPart_; }
    void setImageCache(std::shared_ptr<ImageCache> cache);

    // The name shown: the roster's non-empty name, else the entry's name, else its number;
    // empty when none of them is known.
    QString nameOf(const CallLogEntry& entry) const;
    // The presence dot's colour, or none (offline or unknown).
    static std::optional<QColor> dotColorOf(std::optional<CallPeerStatus> status, bool dark);
    std::optional<CallPeerStatus> statusOf(const CallLogEntry& entry) const;
    bool showsChevron(int row) const;
    // Where a part lies in a row's rectangle; an empty rectangle for a chevron not shown.
    QRect partRect(const QRect& row, Part part, bool chevronShown) const;
    Part partAt(const QRect& row, const QPoint& point, bool chevronShown) const;
    // The tooltip of a part ("Call", "Chat", "Video call", "Call Detail"), empty for others.
    QString tooltipOf(Part part, const QWidget* context) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

    // How many rows the views painted since the last reset (for tests and benchmarks).
    mutable int paintedRows = 0;

signals:
    // A picture arrived; the view repaints.
    void pictureArrived();

private:
    const QImage* pictureOf(const QString& profile, const QWidget* widget) const;
    void paintDisc(QPainter& painter, const QRect& rect, const QString& icon, bool enabled,
                   bool busy, bool hovered, const QWidget* widget) const;

    struct Picture {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
    };

    Context context_;
    int hoveredRow_ = -1;
    Part hoveredPart_ = Part::none;
    int keyboardRow_ = -1;
    Part keyboardPart_ = Part::row;
    std::shared_ptr<ImageCache> cache_;
    mutable QHash<QString, Picture> pictures_;
    mutable QList<QString> pictureOrder_;
};
