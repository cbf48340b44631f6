#pragma once

#include <QWidget>

class QVBoxLayout;

// A raised card (elevation 8) on the popup colour with rounded corners and the popup
// border. The widget is larger than the visible card by kShadow on every side.
class MenuCardFrame : public QWidget {
    Q_OBJECT
public:
    explicit MenuCardFrame(QWidget* parent = nullptr);

    // The column inside the card.
    QVBoxLayout* column() const { return column_; }

    static constexpr int kShadow = 8;
    static constexpr qreal kRadius = 12;
    static constexpr int kBorder = 1;

    // The rows' area: inside the border, clipped to its rounded corners, so that a row's
    // hover wash never covers the border or runs past a corner.
    QWidget* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* content_;
    QVBoxLayout* column_;
};
