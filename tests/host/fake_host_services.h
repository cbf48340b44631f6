#pragma once

#include "host_services.h"

#include <memory>
#include <optional>
#include <vector>

// What one push client made by the host was asked to do. A record outlives
// its client, so a test can play a client thread that reports late.
struct FakePushClientRecord {
    std::optional<QString> appId;
    PushClient::NotificationHandler notify;
    PushClient::RegistrationCallback registered;
    bool alive = true;
};

// Makes push clients that do nothing by themselves: the test reports
// registrations and pushes through the records, from any thread.
class FakePushService {
public:
    PushClientFactory factory() {
        return [this] { return std::make_unique<Client>(record()); };
    }

    std::vector<std::shared_ptr<FakePushClientRecord>> clients;

private:
    class Client : public PushClient {
    public:
        explicit Client(std::shared_ptr<FakePushClientRecord> record)
            : record_(std::move(record)) {}
        ~Client() override { record_->alive = false; }
        void setAppId(const QString& appId) override { record_->appId = appId; }
        void setNotificationHandler(NotificationHandler handler) override {
            record_->notify = std::move(handler);
        }
        void registerDevice(RegistrationCallback callback) override {
            record_->registered = std::move(callback);
        }

    private:
        std::shared_ptr<FakePushClientRecord> record_;
    };

    std::shared_ptr<FakePushClientRecord> record() {
        clients.push_back(std::make_shared<FakePushClientRecord>());
        return clients.back();
    }
};

// Keeps each request; the test answers them.
class FakeImageFilePicker : public ImageFilePicker {
public:
    struct State {
        std::vector<Done> requests;
    };
    explicit FakeImageFilePicker(std::shared_ptr<State> state) : state_(std::move(state)) {}
    void pickImageFiles(Done done) override { state_->requests.push_back(std::move(done)); }

private:
    std::shared_ptr<State> state_;
};

class FakeScreenCaptureAccess : public ScreenCaptureAccess {
public:
    struct State {
        bool granted = false;
        int preflights = 0;
        int requests = 0;
    };
    explicit FakeScreenCaptureAccess(std::shared_ptr<State> state) : state_(std::move(state)) {}
    bool hasAccess() override {
        ++state_->preflights;
        return state_->granted;
    }
    bool requestAccess() override {
        ++state_->requests;
        return state_->granted;
    }

private:
    std::shared_ptr<State> state_;
};
