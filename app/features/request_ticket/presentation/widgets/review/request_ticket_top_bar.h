#pragma once

#include <QString>
#include <QWidget>

class CommonInkWell;
class ElidedLabel;

// The bar over the ticket pages: a round back chevron that pops the page without asking, then
// the title in bold brand text on one line. No trailing actions.
class RequestTicketTopBar : public QWidget {
    Q_OBJECT
public:
    explicit RequestTicketTopBar(const QString& title, QWidget* parent = nullptr);

    ElidedLabel* titleLabel() const { return title_; }
    CommonInkWell* backButton() const { return back_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CommonInkWell* back_;
    ElidedLabel* title_;
};
