#pragma once

#include "features/conversation/domain/entities/conversation.h"

#include <QCoroTask>
#include <QWidget>

class CommonButton;
class ProviderContainer;
class QCheckBox;
class QLabel;
class QToolButton;

// Asks before archiving or restoring a conversation: the "Confirmed" box, then a
// three-second count before the action button works.
class ArchiveConfirmSideSheet : public QWidget {
    Q_OBJECT
public:
    ArchiveConfirmSideSheet(ProviderContainer& container, Conversation conversation, bool isRestore,
                            QWidget* parent = nullptr);
    ~ArchiveConfirmSideSheet() override;

    // true after a successful archive or restore; false when closed without one.
    static QCoro::Task<bool> show(QWidget* context, ProviderContainer& container,
                                  Conversation conversation, bool isRestore = false);

    QCheckBox* confirmBox() const { return confirmBox_; }
    CommonButton* actionButton() const { return action_; }
    QToolButton* closeButton() const { return close_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();
    void refresh();
    QCoro::Task<void> act();

    ProviderContainer& container_;
    Conversation conversation_;
    bool isRestore_;
    bool closed_ = false;
    QToolButton* close_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* body_ = nullptr;
    QCheckBox* confirmBox_ = nullptr;
    CommonButton* action_ = nullptr;
};
