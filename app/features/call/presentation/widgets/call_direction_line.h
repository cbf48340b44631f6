#pragma once

#include "features/call/domain/entities/call_log_entry.h"

#include <QWidget>

class CommonSvg;
class ElidedLabel;

// One row summing up a history entry: the direction's icon, then "Missed Call", or
// "Outgoing"/"Incoming" with the call's duration.
class CallDirectionLine : public QWidget {
    Q_OBJECT
public:
    explicit CallDirectionLine(CallLogEntry entry, QWidget* parent = nullptr);

    QString text() const;
    QString iconPath() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    CallLogEntry entry_;
    CommonSvg* icon_;
    ElidedLabel* label_;
};
