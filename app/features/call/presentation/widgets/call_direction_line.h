#pragma once

#include "features/call/domain/entities/call_log_entry.h"

#include <QColor>
#include <QWidget>

class AppLocalizations;
class CommonSvg;
class ElidedLabel;

// One row summing up a history entry: the direction's icon, then "Missed Call", or
// "Outgoing"/"Incoming" with the call's duration.
class CallDirectionLine : public QWidget {
    Q_OBJECT
public:
    explicit CallDirectionLine(CallLogEntry entry, QWidget* parent = nullptr);

    // What the line shows for an entry in the theme at `context`; painted rows draw the same.
    struct Look {
        QString iconPath;
        QString text;
        QColor iconColor;
        QColor textColor;
    };
    static Look lookOf(const CallLogEntry& entry, const AppLocalizations& texts,
                       const QWidget* context);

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
