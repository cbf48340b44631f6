#pragma once

#include "framework/state/notifier.h"

#include <QSet>
#include <QString>

// The members chosen in the buzz recipient picker, per message id.
class BuzzRecipientSelectionNotifier : public Notifier<QSet<QString>> {
public:
    explicit BuzzRecipientSelectionNotifier(const QString&) {}
    void set(QSet<QString> ids) { setState(std::move(ids)); }

protected:
    QSet<QString> build(Ref&) override { return {}; }
};
