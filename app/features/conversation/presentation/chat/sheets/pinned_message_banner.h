#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;

// The bar above the conversation naming its newest pinned message and how many there are;
// hidden while none is pinned. A click calls `onTap` (the chat page opens the side sheet).
class PinnedMessageBanner : public QWidget {
    Q_OBJECT
public:
    PinnedMessageBanner(ProviderContainer& container, QString slug, std::function<void()> onTap,
                        QWidget* parent = nullptr);

    QString titleText() const;
    QString previewText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    QString slug_;
    std::function<void()> onTap_;
    QLabel* title_ = nullptr;
    QLabel* preview_ = nullptr;
};
