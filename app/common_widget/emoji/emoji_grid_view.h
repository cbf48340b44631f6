#pragma once

#include <QAbstractScrollArea>
#include <QStringList>

#include <cstdint>

class TimeSource;

// One tab of the emoji picker: a painted grid of emoji (no widget per emoji),
// square cells filling the width in `columns`, only the visible rows drawn.
// A click picks the emoji under it; an emoji that takes a skin tone carries a
// grey corner mark and offers its tones on a right click or a press held for
// half a second. From the keyboard the arrows (and Home, End) move a ringed
// selection, Enter or Space picks it, the menu key asks for its tones; screen
// readers see a table of emoji cells.
class EmojiGridView : public QAbstractScrollArea {
    Q_OBJECT
public:
    static constexpr int kLongPressMs = 500;

    explicit EmojiGridView(QWidget* parent = nullptr);

    // Null: the real clock.
    void setTimeSource(TimeSource* timeSource);

    // `tones` holds, per emoji, its five toned forms or nothing.
    void setEmoji(const QStringList& emoji, const QList<QStringList>& tones);
    void setColumns(int columns);
    void setMaxEmojiSize(int size);
    // Shown centred while there is no emoji.
    void setEmptyText(const QString& text);
    void setEmptyTextColor(const QColor& color);
    void setBackground(const QColor& color);

    int count() const { return emoji_.size(); }
    QString emojiAt(int index) const;
    QStringList tonesAt(int index) const;
    int columns() const { return columns_; }
    // The emoji's cell in viewport coordinates (scroll offset applied).
    QRect cellRect(int index) const;
    int indexAt(const QPoint& viewportPos) const;
    int cellSize() const;
    // The size the emoji are drawn at: the largest size, less in narrow cells.
    int emojiPixelSize() const;
    const QString& emptyText() const { return emptyText_; }

    // The keyboard's emoji, -1 for none; setting it scrolls it into view.
    int currentIndex() const { return current_; }
    void setCurrentIndex(int index);
    // Picks the emoji at `index` as a tap would.
    void pick(int index);

signals:
    void emojiPicked(const QString& emoji);
    // `cell` in the grid's own coordinates.
    void skinTonesRequested(int index, const QRect& cell);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateScrollRange();
    void cancelLongPress();
    TimeSource& time() const;

    QStringList emoji_;
    QList<QStringList> tones_;
    int columns_ = 8;
    int maxEmojiSize_ = 28;
    QString emptyText_;
    QColor emptyTextColor_;
    QColor background_;
    int pressed_ = -1;
    int hovered_ = -1;
    int current_ = -1;
    TimeSource* timeSource_ = nullptr;
    std::uint64_t longPress_ = 0;
};
