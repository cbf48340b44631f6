#pragma once

#include <QColor>
#include <QWidget>

#include <functional>

// A round row action of the top-users list: an icon on a tinted disc, its
// name on hover.
class StorageActionButton : public QWidget {
    Q_OBJECT
public:
    StorageActionButton(QString icon, const QString& tooltip, QColor background, QColor iconColor,
                        std::function<void()> onTap, QWidget* parent = nullptr);

    QString icon() const { return icon_; }
    void tap();

    static constexpr int kDiameter = 28;
    static constexpr int kIconSize = 14;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString icon_;
    QColor background_;
    QColor iconColor_;
    std::function<void()> onTap_;
};
