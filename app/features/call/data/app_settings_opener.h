#pragma once

#include <QCoroTask>

// Opens the application's page of the system settings; answers whether it opened.
class AppSettingsOpener {
public:
    virtual ~AppSettingsOpener() = default;
    virtual QCoro::Task<bool> open() = 0;
};

// Desktop Linux has no per-application privacy page to open.
class NoAppSettingsPage final : public AppSettingsOpener {
public:
    QCoro::Task<bool> open() override { co_return false; }
};
