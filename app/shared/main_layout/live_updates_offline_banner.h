#pragma once

#include <QWidget>

class ProviderContainer;

// Wraps the section area and keeps the live-updates state (and everything it watches)
// alive while shown. It draws nothing of its own.
class LiveUpdatesOfflineBanner : public QWidget {
    Q_OBJECT
public:
    LiveUpdatesOfflineBanner(ProviderContainer& container, QWidget* child,
                             QWidget* parent = nullptr);
    QWidget* child() const { return child_; }
    bool degraded() const { return degraded_; }

private:
    QWidget* child_;
    bool degraded_ = false;
};
