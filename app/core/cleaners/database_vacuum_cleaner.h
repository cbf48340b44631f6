#pragma once

#include "core/cleaners/local_data_cleaner.h"

#include <functional>

// Gives the space of the cleared rows back to the file system. Never throws.
class DatabaseVacuumCleaner final : public LocalDataCleaner {
public:
    using Execute = std::function<QCoro::Task<void>(QString statement)>;

    // `execute` runs one raw statement on the application database; empty while the
    // database is not part of the app.
    explicit DatabaseVacuumCleaner(Execute execute);

    QString name() const override { return QStringLiteral("database_vacuum"); }
    QCoro::Task<void> clear() override;

private:
    Execute execute_;
};
