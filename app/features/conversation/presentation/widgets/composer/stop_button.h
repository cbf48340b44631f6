#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// Stands in for the send control while an answer is being generated: a round button in the
// send control's colour with a stop square in the surface colour; a tap stops the answer.
class StopButton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDiameter = 22;
    static constexpr int kHitMargin = 4;

    StopButton(std::function<void()> onStop, QColor colour, QWidget* parent = nullptr);

    void setColour(const QColor& colour);
    QColor colour() const { return colour_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void stop();

    std::function<void()> onStop_;
    QColor colour_;
    bool pressed_ = false;
};
