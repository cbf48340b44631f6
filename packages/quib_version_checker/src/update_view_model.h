#pragma once

#include "update_response.h"
#include "update_state.h"

#include <QCoroTask>
#include <QMap>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class UpdateRepository;

// Runs one update check against a repository and publishes its states.
class UpdateViewModel : public QObject {
    Q_OBJECT
public:
    // Receives the check's debug lines; without one they go to qDebug.
    using DebugLog = std::function<void(const QString& line)>;

    explicit UpdateViewModel(std::shared_ptr<UpdateRepository> repository, DebugLog debugLog = {},
                             QObject* parent = nullptr);
    ~UpdateViewModel() override;

    const UpdateState& state() const { return state_; }
    const std::shared_ptr<UpdateRepository>& repository() const { return repository_; }

    // Emits UpdateChecking, then the outcome: UpdateAvailable, UpdateNotAvailable or
    // UpdateCheckSkipped. Never throws.
    QCoro::Task<void> checkForUpdate();

    // −1, 0 or 1 as `a` is older than, the same as or newer than `b`. Only the dotted
    // numbers before a "+" or "-" count; a part that is not a number counts as 0.
    static int compareVersionNames(const QString& a, const QString& b);
    // The "google_play" switch; true without a map or without that entry.
    static bool isMarketEnabled(const std::optional<QMap<QString, bool>>& markets);
    // The running application's version (the project's version when the application
    // sets none).
    static QString installedVersion();

    // Closes the state stream and the repository's HTTP client.
    void dispose();
    bool isDisposed() const { return disposed_; }

signals:
    // The stream of states; silent once disposed.
    void stateChanged(const UpdateState& state);

private:
    void emitState(UpdateState state);
    void debug(const QString& line) const;

    std::shared_ptr<UpdateRepository> repository_;
    DebugLog debugLog_;
    UpdateState state_ = UpdateInitial{};
    bool disposed_ = false;
};
