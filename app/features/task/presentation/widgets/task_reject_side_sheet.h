#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class CommonButton;
class CommonTextField;
class InkIconButton;
class ProviderContainer;
struct TaskDetailState;

// Opens the remark sheet that rejects a task from the right edge (480 wide at desktop size,
// else 92 % of the window); completes when it closes.
QCoro::Task<void> showTaskRejectSideSheet(QWidget* context, ProviderContainer& container,
                                          QString taskId);

// The sheet's body. It works on the task's detail state, so a remark typed on an open detail
// page of the same task is here too, and survives closing the sheet while that page stays.
class TaskRejectSheet : public QWidget {
    Q_OBJECT
public:
    TaskRejectSheet(ProviderContainer& container, QString taskId, QWidget* parent = nullptr);

    CommonTextField* remarkField() const { return remark_; }
    CommonButton* rejectButton() const { return reject_; }
    InkIconButton* closeButton() const { return close_; }
    // A remark with more than blanks, and nothing of the task running.
    bool canReject() const;

    static constexpr int kDesktopWidth = 480;
    static constexpr double kNarrowWidthFactor = 0.92;

protected:
    void changeEvent(QEvent* event) override;

private:
    void refresh(const TaskDetailState& state);
    QCoro::Task<void> reject();
    void close();
    void retranslate();

    ProviderContainer& container_;
    QString taskId_;
    class QLabel* title_;
    class QLabel* remarkLabel_;
    CommonTextField* remark_;
    CommonButton* reject_;
    InkIconButton* close_;
    bool closing_ = false;
};
