#pragma once

#include <QString>
#include <QWidget>

#include <functional>

// The small action button of token rows: a 30 x 28 outlined box with a 16-px icon, or, compact,
// a 22-px filled circle with a 13-px icon. Space and Enter press it too.
class TokenRowActionButton : public QWidget {
    Q_OBJECT
public:
    TokenRowActionButton(QString icon, const QString& tooltip, std::function<void()> onTap,
                         bool compact, QWidget* parent = nullptr);

    bool isCompact() const { return compact_; }
    void tap();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString icon_;
    std::function<void()> onTap_;
    bool compact_;
};
