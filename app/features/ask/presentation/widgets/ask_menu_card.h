#pragma once

#include <QWidget>

class QVBoxLayout;

namespace ask {

// The card of the composer's upward menus (scan areas, models): corner radius 12 on the
// surface colour with a light shadow, between `minWidth` and `maxWidth` wide.
class AskMenuCard : public QWidget {
public:
    AskMenuCard(int minWidth, int maxWidth);

    QVBoxLayout* column() const { return column_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kShadow = 6;
    QVBoxLayout* column_;
};

} // namespace ask
