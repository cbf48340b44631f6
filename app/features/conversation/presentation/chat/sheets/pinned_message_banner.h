#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class ProviderContainer;
class QLabel;

// The bar under the chat header: an accent stripe, the pin, "Pinned Message" over the
// first pinned message's text (when it has text) and a pill with the number pinned. Takes
// no space while nothing is pinned. A click calls `onTap` (the chat page opens the sheet).
class PinnedMessageBanner : public QWidget {
    Q_OBJECT
public:
    PinnedMessageBanner(ProviderContainer& container, QString slug, std::function<void()> onTap,
                        QWidget* parent = nullptr);

    QString titleText() const;
    // Empty, and hidden, when the first message has no text.
    QString previewText() const;
    bool showsPreview() const;
    QString countText() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void refresh();

    ProviderContainer& container_;
    QString slug_;
    std::function<void()> onTap_;
    QLabel* title_ = nullptr;
    QLabel* preview_ = nullptr;
    QLabel* count_ = nullptr;
    std::optional<QString> firstContent_;
    qint64 total_ = 0;
};
