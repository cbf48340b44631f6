#pragma once

#include <QWidget>

// The one entry of a link's copy menu: a copy icon and the label, 32 high;
// filled with the brand colour and drawn white while the pointer is over it.
class LinkCopyMenuItemBody : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 32;

    explicit LinkCopyMenuItemBody(const QString& label, QWidget* parent = nullptr);

    const QString& label() const { return label_; }
    bool isHovered() const { return hovered_; }
    // Icon and label colour in the current state.
    QColor foregroundColor() const;

    QSize sizeHint() const override;

signals:
    void triggered();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFont labelFont() const;

    QString label_;
    bool hovered_ = false;
};
