#pragma once

#include <QCoroTask>
#include <QWidget>

class CommonButton;

// Asks before a memory is recorded, updated or sent: true only for "Record".
class RecordConfirmationDialog : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 360;

    explicit RecordConfirmationDialog(QWidget* parent = nullptr);

    static QCoro::Task<bool> show(QWidget* context);

    CommonButton* recordButton() const { return record_; }
    QWidget* closeCross() const { return cross_; }

signals:
    void answered(bool confirmed);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void closeWith(bool confirmed);

    CommonButton* record_;
    QWidget* cross_;
};
