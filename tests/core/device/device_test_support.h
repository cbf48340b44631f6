#pragma once

#include "test_dirs.h"

#include "core/device/device_local_data_source.h"
#include "core/device/device_platform_data_source.h"
#include "core/device/device_repository_impl.h"
#include "core/device/method_channel_quib_udid.h"
#include "framework/async/coro.h"
#include "framework/async/virtual_time_source.h"
#include "framework/channels/binary_messenger.h"
#include "framework/channels/method_call.h"
#include "framework/channels/method_channel.h"
#include "framework/channels/method_result.h"
#include "utils/shared_pref_utils.h"

#include <QTest>

#include <functional>
#include <memory>
#include <vector>

// A real messenger with a handler of our own on "quib_udid" that counts calls
// and answers as the test says (or keeps the answer back), and preferences in
// a temporary folder.
class DeviceWorld {
public:
    using Answer = std::function<void(MethodResult& result)>;

    DeviceWorld() { restartPrefs(); }

    // The plug-in answers every call this way from now on.
    void plugin(Answer answer) {
        MethodChannel(&messenger, QStringLiteral("quib_udid"))
            .setMethodCallHandler(
                [this, answer = std::move(answer)](const MethodCall& call,
                                                   std::unique_ptr<MethodResult> result) {
                    if (call.method == QLatin1String("getConsistentUDID")) {
                        ++calls;
                    }
                    if (answer) {
                        answer(*result);
                    } else {
                        heldBack.push_back(std::move(result));
                    }
                });
    }
    // Calls are kept unanswered in heldBack.
    void pluginHoldsAnswers() { plugin(nullptr); }
    void pluginGone() {
        MethodChannel(&messenger, QStringLiteral("quib_udid")).setMethodCallHandler({});
    }

    // A fresh store over the same file, as after a restart.
    void restartPrefs() {
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath(QStringLiteral("prefs.json")));
        runTask(prefs->init());
    }

    std::shared_ptr<DeviceRepositoryImpl>
    repository(QString machineName = QStringLiteral("bench")) {
        return std::make_shared<DeviceRepositoryImpl>(
            std::make_shared<DeviceLocalDataSource>(prefs),
            std::make_shared<DevicePlatformDataSource>(
                QuibUdid(std::make_shared<MethodChannelQuibUdid>(&messenger)),
                [machineName] { return machineName; }, &time));
    }

    std::optional<QString> storedId() const {
        return prefs->getString(QStringLiteral("device_id"));
    }

    TestDirs dirs;
    BinaryMessenger messenger;
    VirtualTimeSource time;
    std::shared_ptr<SharedPrefUtils> prefs;
    int calls = 0;
    std::vector<std::unique_ptr<MethodResult>> heldBack;
};

// Waits (on the event loop, never sleeping) for a task started earlier.
template <class T> bool finishes(TaskResult<T>& task) {
    return QTest::qWaitFor([&task] { return task.isDone(); }, 5000);
}

template <class T> T awaitValue(QCoro::Task<T> task) {
    TaskResult<T> result(std::move(task));
    if (!finishes(result)) {
        throw std::runtime_error("task did not finish");
    }
    return result.get();
}
