#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class PendingForcedDialog;
class ProviderContainer;
class QObject;

// Around the signed-in layout: loads the forced-read queue after its first frame and on
// every company change, keeps the member's core-memory socket family watched, opens the
// modal when an item waits and no load runs, and closes it when the queue is exhausted.
class PendingForcedObserver : public QWidget {
    Q_OBJECT
public:
    PendingForcedObserver(ProviderContainer& container, QWidget* child, QWidget* parent = nullptr);

    QWidget* child() const { return child_; }
    bool dialogOpen() const { return dialogOpen_; }
    PendingForcedDialog* dialog() const;

private:
    void watchFamily();
    void onQueue();
    void openDialog();

    ProviderContainer& container_;
    QWidget* child_;
    QObject* familyWatch_ = nullptr;
    QString familyUserId_;
    std::optional<QString> companyId_;
    bool dialogOpen_ = false;
    QPointer<PendingForcedDialog> dialog_;
};
