#pragma once

#include <QWidget>

class QLabel;
class QVBoxLayout;

// The frame of every calendar part: surface colour, a thin border, 6-px rounded corners and
// the given inner spacing; with the shadow, one soft shadow in the primary colour.
class MeetingMinuteCalendarPanel : public QWidget {
    Q_OBJECT
public:
    explicit MeetingMinuteCalendarPanel(bool shadow = false, int padding = 0,
                                        QWidget* parent = nullptr);

    QVBoxLayout* contentLayout() const { return layout_; }
    bool hasShadow() const { return shadow_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyShadow();

    QVBoxLayout* layout_;
    bool shadow_;
};

// The header of the week and month views: `title` over `subtitle` (muted), `trailing` on the
// right; objects named `name` + "Header" and `name` + "Title".
QWidget* meetingMinuteViewHeader(const QWidget* context, QLabel* title, QLabel* subtitle,
                                 int titleSize, QWidget* trailing, const QString& name);
