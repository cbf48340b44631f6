#pragma once

#include <QHash>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

class ReactionChipLook;
struct SharedChipLook;

// The reactions under a bubble: one chip per emoji (with its count above 1), in a row, at
// the end for own messages; hovering a chip shows who reacted, clicking it reacts. The row
// paints its chips itself, each as a push button named "reactionChip" with chipStyleSheet()
// draws where the row stands: a bubble with reactions costs one control instead of one per
// emoji. Screen readers see each chip as a button to press.
class MessageReactionChips : public QWidget {
    Q_OBJECT
public:
    MessageReactionChips(QList<std::pair<QString, int>> reactions,
                         std::function<void(QString emoji)> onTap, bool isMe,
                         QHash<QString, QStringList> reactionUsers, QWidget* parent = nullptr);
    ~MessageReactionChips() override;

    // The text each chip shows, in order.
    QStringList chipTexts() const;
    // The tooltip of the emoji's chip: its reactors joined by ", ".
    QString namesFor(const QString& emoji) const;
    int chipCount() const { return int(reactions_.size()); }
    // The emoji of chip `index`.
    const QString& emojiAt(int index) const { return reactions_[index].first; }
    // Where chip `index` is drawn, in the row's coordinates.
    QRect chipRect(int index) const;
    // What a click on chip `index` does.
    void pressChip(int index);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The chips' own style, in the colours of `context`'s theme.
    static QString chipStyleSheet(const QWidget* context);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    int chipAt(const QPoint& point) const;
    const std::vector<QSize>& chipSizes() const;
    // The look of chips where this row stands, shared with every row whose chips look alike,
    // with the sizes and drawings of chips it gave.
    SharedChipLook& sharedLook() const;
    // Its button, made in this row when it has none: only a chip not measured or drawn
    // before needs one.
    ReactionChipLook* lookOf(SharedChipLook& shared) const;

    QList<std::pair<QString, int>> reactions_;
    std::function<void(QString emoji)> onTap_;
    bool isMe_;
    QHash<QString, QStringList> users_;
    QStringList texts_;
    QString chipStyle_;
    // The shared look in use; looked up again when the row's style, font or place change.
    mutable int lookSlot_ = -1;
    mutable std::vector<QSize> sizes_;
    int pressed_ = -1;
};
