#pragma once

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <utility>

class QLabel;
class QVBoxLayout;

// The frame of every calendar part: surface colour, a thin border, 6-px rounded corners and
// the given inner spacing; with the shadow, one soft shadow in the primary colour. The shadow
// is blurred once per size and colour and painted on the parent, behind the panel: a blur
// effect would render the panel and blur it again on every repaint of anything inside.
class MeetingMinuteCalendarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteCalendarPanel(bool shadow = false, int padding = 0,
                                        QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }
    bool hasShadow() const { return shadow_; }

    // The blurred shadow as painted, and where it sits in the panel's coordinates.
    QImage shadowImage() const;
    QRect shadowRect() const;

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void paintFrame(QPainter& painter, const QRect& box) const;
    // The frame painted on transparency, kept per size and colours.
    QImage frameImage() const;
    void watchParent();
    void updateParent();

    QVBoxLayout* layout_;
    bool shadow_;
    QPointer<QWidget> parent_;
    mutable QImage frameImage_;
    mutable std::pair<QColor, QColor> frameColors_;
    mutable QImage shadowImage_;
    mutable QColor shadowColor_;
};

// The header of the week and month views: `title` over `subtitle` (muted), `trailing` on the
// right; objects named `name` + "Header" and `name` + "Title".
QWidget* meetingMinuteViewHeader(const QWidget* context, QLabel* title, QLabel* subtitle,
                                 int titleSize, QWidget* trailing, const QString& name);
