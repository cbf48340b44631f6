#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

class AnnouncementFooter;
class AnnouncementModalShell;
class ProviderContainer;
class QScrollArea;
class QVBoxLayout;
struct PendingForcedState;

// The forced-read modal: the queue's current item, acknowledged with "Make As Read" (a
// forced item, once its body was scrolled to within 8 px of the end) or "OK" (a normal
// item, which the cross, Back and Escape also leave). Nothing outside it closes it.
class PendingForcedDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBottomSlack = 8;

    PendingForcedDialog(ProviderContainer& container, AnnouncementModalShell* shell);

    // Completes when the modal has closed, however it closed. `opened` (when given) gets the
    // dialog as soon as it is shown.
    static QCoro::Task<void> show(QWidget* context, ProviderContainer& container,
                                  QPointer<PendingForcedDialog>* opened = nullptr);

    bool hasOverflow() const { return hasOverflow_; }
    bool reachedBottom() const { return reachedBottom_; }
    QScrollArea* body() const { return scroll_; }
    AnnouncementFooter* footer() const { return footer_; }
    // The id of the item shown; empty when none.
    const QString& shownId() const { return shownId_; }
    // May Back or Escape leave the modal now.
    bool mayPop() const;

    // The scroll rule: overflow and whether the end is reached, rebuilt when either changes.
    void onScroll();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void onState(const PendingForcedState& state);
    void rebuild(const PendingForcedState& state);
    void refreshControls(const PendingForcedState& state);

    ProviderContainer& container_;
    AnnouncementModalShell* shell_;
    QVBoxLayout* column_;
    QWidget* content_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    AnnouncementFooter* footer_ = nullptr;
    QWidget* error_ = nullptr;
    QWidget* prompt_ = nullptr;
    QWidget* close_ = nullptr;
    QString shownId_;
    QString shownAt_;
    bool hasOverflow_ = false;
    bool reachedBottom_ = true;
};
