#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// Stands in for the send control while an answer is being generated; a tap stops it.
class StopButton : public QWidget {
    Q_OBJECT
public:
    StopButton(std::function<void()> onStop, QColor colour, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

private:
    std::function<void()> onStop_;
    QColor colour_;
};
