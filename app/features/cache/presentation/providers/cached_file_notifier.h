#pragma once

#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QString>

// The local file (its path) of one remote address; fails with FileCacheLookupException.
class CachedFileNotifier : public AsyncNotifier<QString> {
public:
    explicit CachedFileNotifier(QString url) : url_(std::move(url)) {}

protected:
    QCoro::Task<QString> build(Ref& ref) override;

private:
    QString url_;
};
