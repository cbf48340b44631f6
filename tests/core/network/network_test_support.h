#pragma once

#include "core/network/login_redirector.h"

#include <QJsonValue>
#include <QString>
#include <QStringList>

// A navigator stand-in that counts what the session-expiry path asks of it.
class RecordingLoginRedirector final : public LoginRedirector {
public:
    bool hasNavigator() const override { return navigatorMounted; }
    bool isOnLoginScreen() const override {
        if (routeCheckFails) {
            throw std::runtime_error("route lookup failed");
        }
        return onLoginScreen;
    }
    void pushLoginScreen() override { ++pushes; }
    void replaceWithLoginScreen() override { ++replacements; }
    void showSessionExpiredToast() override { ++toasts; }

    bool navigatorMounted = true;
    bool onLoginScreen = false;
    bool routeCheckFails = false;
    int pushes = 0;
    int replacements = 0;
    int toasts = 0;
};

// Collects developer log lines of one log name while it lives.
class LogCapture {
public:
    explicit LogCapture(QString name);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const QStringList& lines() const { return lines_; }
    int count(const QString& text) const;

private:
    QString name_;
    QStringList lines_;
    int sink_;
};

// The JSON of tests/fixtures/api/<name>.
QJsonValue apiFixture(const QString& name);
