#pragma once

#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <optional>

class HoverPopover;
class QScrollArea;

// The card a HoverPopover shows in the overlay: a rounded surface with an
// outline and a soft shadow around its content. The widget is larger than the
// visible card by kShadow on every side, room for the shadow.
class PopoverCard : public QWidget {
public:
    static constexpr int kShadow = 4;
    static constexpr qreal kRadius = 8;

    // Takes ownership of `content`; scrolls it when `maxHeight` is set.
    PopoverCard(HoverPopover* owner, QWidget* content, const QMargins& padding, bool scrolls,
                QWidget* parent);

    // The card's size for at most `maxSize` (visible part, without the shadow room).
    QSize cardSizeFor(const QSize& maxSize, std::optional<int> maxHeight) const;
    // Places the visible card at `rect` (parent coordinates).
    void setCardGeometry(const QRect& rect);
    // The visible card in parent coordinates.
    QRect cardGeometry() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<HoverPopover> owner_;
    QWidget* body_ = nullptr;
    QScrollArea* scroll_ = nullptr;
};
