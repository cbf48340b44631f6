#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <optional>

class AnnouncementModalShell;
class ProviderContainer;
class QVBoxLayout;
class TimeSource;

// The loading placeholder of the announcement view: eight rounded bars under a shimmer that
// sweeps once every 1,200 ms of `time`.
class AnnouncementBodySkeleton : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPeriodMs = 1200;

    AnnouncementBodySkeleton(bool narrow, TimeSource& time, QWidget* parent = nullptr);
    ~AnnouncementBodySkeleton() override;

    // The shimmer's place in its sweep, 0 to 1.
    qreal phase() const;
    int barCount() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool narrow_;
    TimeSource& time_;
    std::uint64_t timer_ = 0;
};

// One announcement, read-only, in the forced-read modal's frame: opened from a notification
// with its memory id. It can always be closed and never marks the item seen.
class AnnouncementViewSheet : public QWidget {
    Q_OBJECT
public:
    AnnouncementViewSheet(ProviderContainer& container, std::optional<QString> memoryId,
                          AnnouncementModalShell* shell, TimeSource* time = nullptr);

    // Completes when the view closes.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  std::optional<QString> memoryId, TimeSource* time = nullptr);

    // What the content shows now: "loading", "item", "disconnected" or "error".
    QString shownKind() const { return shownKind_; }

private:
    void refresh();
    void close();

    ProviderContainer& container_;
    std::optional<QString> memoryId_;
    AnnouncementModalShell* shell_;
    TimeSource* time_;
    QVBoxLayout* column_;
    QWidget* shown_ = nullptr;
    QString shownKind_;
};
