#pragma once

#include <QWidget>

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
