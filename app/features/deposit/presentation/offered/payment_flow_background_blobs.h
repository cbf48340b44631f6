#pragma once

#include <QPixmap>
#include <QWidget>

// The backdrop of the waiting and result pages: three translucent, heavily blurred circles.
// A sigma-80 blur is too dear to run per frame, so the picture is made once per size (and
// theme) and kept; it ignores the pointer.
class PaymentFlowBackgroundBlobs : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal sigma = 80;

    explicit PaymentFlowBackgroundBlobs(QWidget* parent = nullptr);

    // How many times a picture was made, over all backdrops: a repaint at the same size
    // makes none.
    static int renders();
    static QImage picture(const QSize& size, bool dark);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap picture_;
    bool pictureDark_ = false;
};
