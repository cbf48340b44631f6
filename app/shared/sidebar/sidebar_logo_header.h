#pragma once

#include <QWidget>

#include <functional>

class QVariantAnimation;

// The logo (and, when expanded, the product name) at the top of the sidebar. A tap on the
// desktop header flips the sidebar's expansion.
class SidebarLogoHeader : public QWidget {
    Q_OBJECT
public:
    explicit SidebarLogoHeader(bool desktop, QWidget* parent = nullptr);

    void setExpanded(bool expanded);
    bool isExpanded() const { return expanded_; }
    void setOnTap(std::function<void()> onTap) { onTap_ = std::move(onTap); }

    static constexpr int kExpandedLogo = 55;
    static constexpr int kCollapsedLogo = 39;
    static constexpr int kWordmark = 50;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool desktop_;
    bool expanded_ = true;
    std::function<void()> onTap_;
};
