#pragma once

#include <QString>
#include <QWidget>

class ProviderContainer;
class QLabel;
struct MessageState;

// The conversation's catch-up pill: nothing while idle or in a jumped window, "Syncing..."
// while syncing, "Tap to retry" after a failed sync (a tap retries it).
class ChatSyncIndicator : public QWidget {
    Q_OBJECT
public:
    enum class Shown { nothing, syncing, failed };

    ChatSyncIndicator(ProviderContainer& container, QString slug, QWidget* parent = nullptr);

    // Nothing while idle or in a jumped window; otherwise the sync status.
    static Shown shownFor(const MessageState& state);

    Shown shown() const { return shown_; }
    QString text() const;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void show(Shown shown);
    void retranslate();
    void retry();

    ProviderContainer& container_;
    QString slug_;
    Shown shown_ = Shown::nothing;
    bool shownOnce_ = false;
    QWidget* spinner_ = nullptr;
    QLabel* icon_ = nullptr;
    QLabel* label_ = nullptr;
};
