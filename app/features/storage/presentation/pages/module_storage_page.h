#pragma once

#include "features/storage/presentation/providers/storage_clear_state.h"

#include <QPointer>
#include <QWidget>

class AsyncValueWidget;
class ModuleStorageCard;
class ProviderContainer;
class TimeSource;

// The number of module cards per line for an available width, and their width.
int moduleGridColumns(double width);
double moduleCardWidth(double width);

// A member's storage per module as a wrapping grid of cards.
class ModuleStorageGrid : public QWidget {
    Q_OBJECT
public:
    ModuleStorageGrid(ProviderContainer& container, QString memberId, QWidget* parent = nullptr);

    AsyncValueWidget* body() const { return body_; }
    QList<ModuleStorageCard*> cards() const;
    int columns() const { return columns_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void relayout();

    ProviderContainer& container_;
    QString memberId_;
    AsyncValueWidget* body_;
    QPointer<QWidget> flow_;
    int columns_ = 0;
};

// The page Manage opens: the module grid, or the progress and success views of
// a running module clear.
class ModuleStoragePage : public QWidget {
    Q_OBJECT
public:
    ModuleStoragePage(ProviderContainer& container, QString memberId,
                      TimeSource* timeSource = nullptr, QWidget* parent = nullptr);

    StorageClearPhase phase() const { return phase_; }
    QWidget* body() const { return body_; }
    ModuleStorageGrid* grid() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void onClearState();
    void showPhase(StorageClearPhase phase);

    ProviderContainer& container_;
    QString memberId_;
    TimeSource* timeSource_;
    QWidget* host_;
    QWidget* body_ = nullptr;
    StorageClearPhase phase_ = StorageClearPhase::idle;
    bool shown_ = false;
};
