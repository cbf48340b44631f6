#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

class ProviderContainer;
class RequestTicketAvatarImages;

// The tiles both history lists of the ticket and task detail pages are made of.
namespace record_history {

// One run of a history sentence: plain (the on-surface colour) or in its own colour.
struct SentenceSpan {
    QString text;
    std::optional<QColor> color;
    bool operator==(const SentenceSpan&) const = default;
};

// One entry: the actor's avatar (32) at the left; at the right the name (semibold) and the
// time (small, secondary) on one wrapping line, the sentence below them, on a rounded panel.
struct HistoryTile {
    QString actorName;
    std::optional<QString> actorProfile;
    QString timeText;
    QList<SentenceSpan> sentence;

    // The sentence as read, without its colours.
    QString sentenceText() const;
};

// The tiles one below another, each as wide as the column, 12 apart, no gap above the first,
// painted by this one widget: a history of hundreds of entries costs no widget each. Every
// tile is laid out once per width and kept; only the tiles meeting the dirty area are
// painted. A sentence can be selected (within one tile) and copied; screen readers see each
// tile as a text of its own.
class TileColumn : public QWidget {
    Q_OBJECT
public:
    explicit TileColumn(ProviderContainer& container, QWidget* parent = nullptr);
    ~TileColumn() override;

    void setTiles(QList<HistoryTile> tiles);
    const QList<HistoryTile>& tiles() const { return tiles_; }
    // At the current width, in the column's coordinates.
    QRect tileRect(int index) const;
    // Every tile layout made so far.
    int layoutCount() const { return layoutCount_; }

    QString selectedText() const;
    // Selects the whole sentence of the tile (as a drag over it would).
    void selectSentenceOf(int index);

    // For screen readers: every tile, none of them scrolled away by the column itself.
    std::pair<int, int> visibleRows() const { return {0, static_cast<int>(tiles_.size())}; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    static constexpr int kAvatarSize = 32;
    static constexpr int kGap = 12;

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    struct Laid;
    // Lays every tile out at `width` unless it already is; the tops follow.
    void layoutAt(int width) const;
    void forgetLayout();
    int tileAt(int y) const;
    // The cursor position in the tile's sentence under `pos`; -1 off its text.
    int cursorAt(int index, const QPointF& pos, bool clamp) const;
    void copySelection() const;

    ProviderContainer& container_;
    QList<HistoryTile> tiles_;
    RequestTicketAvatarImages* images_ = nullptr;
    mutable std::vector<std::unique_ptr<Laid>> laid_;
    mutable std::vector<int> tops_;
    mutable int laidWidth_ = -1;
    // The height at each width asked for since the tiles or the font last changed.
    mutable QHash<int, int> heights_;
    mutable int height_ = 0;
    mutable int layoutCount_ = 0;
    int selTile_ = -1;
    int selAnchor_ = 0;
    int selPos_ = 0;
    bool selecting_ = false;
};

} // namespace record_history
