#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QGraphicsDropShadowEffect;
class QLabel;
class QVariantAnimation;

// A card of one unconnected provider on desktop: icon, name and key-console link. Hovering
// lifts its shadow; the link opens the address (an empty one does nothing), the rest of
// the card calls onTap.
class ApiProviderCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 220;

    ApiProviderCard(const QString& name, const QString& icon, const QString& url,
                    std::function<void()> onTap, QWidget* parent = nullptr);

    bool isHovered() const { return hovered_; }
    QLabel* linkLabel() const { return link_; }
    qreal shadowBlur() const;
    const QString& url() const { return url_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void launch();
    void animateShadow(qreal to);

    QString url_;
    std::function<void()> onTap_;
    bool hovered_ = false;
    QLabel* name_ = nullptr;
    QLabel* link_ = nullptr;
    QGraphicsDropShadowEffect* shadow_ = nullptr;
    QVariantAnimation* shadowAnimation_ = nullptr;
};
