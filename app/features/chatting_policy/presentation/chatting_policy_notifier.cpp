/*
 * Loads two company settings, the chatting mode and the transparency mode, lets the user change
 * them locally and saves those that differ. Each mode has a baseline, the value last loaded or
 * saved, and the difference between the two decides what is sent. Loading and saving are
 * coroutines that check a lifetime token after each wait before they touch the state, and while
 * either runs the edits and further saves are ignored.
 */
#include "features/chatting_policy/presentation/chatting_policy_notifier.h"

#include "core/logging/dev_log.h"
#include "features/company/data/company_setting_repository.h"
#include "features/company/presentation/company_providers.h"

#include <QMetaObject>

namespace {

constexpr char kChattingPolicyOpen[] = "non_restrict";
constexpr char kChattingPolicyClosed[] = "restrict";
constexpr char kTransparencyPolicyOpen[] = "transparency";
constexpr char kTransparencyPolicyClosed[] = "privacy";
// Stands in as the error when a failure brings no message of its own, so an error is never an
// empty text.
constexpr char kChattingPolicyUnexpected[] = "unexpected_error";

QString chattingPolicyFailureText(const Failure& failure) {
    return failure.message.isEmpty() ? QString::fromLatin1(kChattingPolicyUnexpected)
                                     : failure.message;
}

// The server stores what it was sent; a reply without a value (read as the empty text)
// confirms the chosen value rather than turning it restrictive.
std::optional<QString> storedValueOf(const CompanySetting& setting) {
    // None makes the sanitizers below take their fallback, which persistChanges sets to the chosen
    // value. Passed on as it is, the empty text would count as unknown and become the closed
    // value.
    if (setting.value.isEmpty()) {
        return std::nullopt;
    }
    return setting.value;
}

} // namespace

// Returns the default state at once and leaves the read to the event loop. The lifetime object is
// the call's context, so Qt drops the queued call if that object is destroyed first.
ChattingPolicyState ChattingPolicyNotifier::build(Ref& ref) {
    // Started after the first state exists: a read that fails at once publishes into it.
    QMetaObject::invokeMethod(
        ref.lifetime(),
        [this, alive = guard()] {
            if (alive) {
                QCoro::Task<void> reading = loadPolicy();
                Q_UNUSED(reading);
            }
        },
        Qt::QueuedConnection);
    return ChattingPolicyState{};
}

// No value gives the fallback, a known value stays, and anything else closes: "non_restrict" is
// kept, while "open" or an empty text becomes "restrict". An unknown value thus never opens the
// chat.
QString ChattingPolicyNotifier::sanitizeChattingMode(const std::optional<QString>& value,
                                                     const QString& fallback) {
    if (!value) {
        return fallback;
    }
    if (*value == QLatin1String(kChattingPolicyOpen) ||
        *value == QLatin1String(kChattingPolicyClosed)) {
        return *value;
    }
    return QString::fromLatin1(kChattingPolicyClosed);
}

// The same rule with its own pair of values: an unknown text becomes "privacy", and only a missing
// one takes the fallback.
QString ChattingPolicyNotifier::sanitizeTransparencyMode(const std::optional<QString>& value,
                                                         const QString& fallback) {
    if (!value) {
        return fallback;
    }
    if (*value == QLatin1String(kTransparencyPolicyOpen) ||
        *value == QLatin1String(kTransparencyPolicyClosed)) {
        return *value;
    }
    return QString::fromLatin1(kTransparencyPolicyClosed);
}

// The first entry with the key wins. None means that the key is absent; a key with an empty value
// returns the empty text, which the sanitizers treat as unknown and not as missing.
std::optional<QString> ChattingPolicyNotifier::valueOf(const QList<CompanySetting>& settings,
                                                       const QString& key) {
    for (const CompanySetting& setting : settings) {
        if (setting.key == key) {
            return setting.value;
        }
    }
    return std::nullopt;
}

QCoro::Task<void> ChattingPolicyNotifier::loadPolicy() {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CompanySettingRepository> repository =
        ref().read(companySettingRepositoryProvider);
    QCoro::Task<Result<QList<CompanySetting>>> request = repository->getSettings();
    const Result<QList<CompanySetting>> result = co_await request;
    // The notifier may have been disposed during the request, and then neither state() nor
    // setState() may be called.
    if (!alive) {
        co_return;
    }
    if (const auto* success = result.success()) {
        const QString chatting = sanitizeChattingMode(
            valueOf(success->data, QString::fromLatin1(company_setting_keys::chattingPolicy)));
        const QString transparency = sanitizeTransparencyMode(
            valueOf(success->data, QString::fromLatin1(company_setting_keys::transparencyPolicy)));
        // Mode and baseline get the same value, so confirmUpdate has nothing to send until the
        // user picks something else.
        setState(state().copyWith({.mode = chatting,
                                   .baselineMode = chatting,
                                   .transparencyMode = transparency,
                                   .baselineTransparencyMode = transparency,
                                   .isFetching = false}));
        co_return;
    }
    const QString message = chattingPolicyFailureText(*result.failure());
    devLogAs<ChattingPolicyNotifier>(QStringLiteral("getSettings (chatting_policy) failed: ") +
                                     message);
    // The modes and baselines are not named in this change; only the fetch ends and the failure
    // text is published.
    setState(state().copyWith({.isFetching = false, .errorKey = message}));
}

void ChattingPolicyNotifier::selectMode(const QString& mode) {
    const ChattingPolicyState& current = state();
    // A choice made during a save would be lost, since persistChanges writes back the modes it
    // read at its start.
    if (current.isFetching || current.isSaving || current.mode == mode) {
        return;
    }
    setState(current.copyWith({.mode = mode}));
}

void ChattingPolicyNotifier::toggleTransparency(bool on) {
    const ChattingPolicyState& current = state();
    if (current.isFetching || current.isSaving) {
        return;
    }
    const QString target =
        QString::fromLatin1(on ? kTransparencyPolicyOpen : kTransparencyPolicyClosed);
    if (current.transparencyMode != target) {
        setState(current.copyWith({.transparencyMode = target}));
    }
}

QCoro::Task<void> ChattingPolicyNotifier::confirmUpdate() {
    // A copy, not a reference as in the methods above: its modes are still needed after setState
    // has replaced the state.
    const ChattingPolicyState current = state();
    if (current.isFetching || current.isSaving || !current.hasChanges()) {
        co_return;
    }
    const bool chattingChanged = current.mode != current.baselineMode;
    const bool transparencyChanged = current.transparencyMode != current.baselineTransparencyMode;
    // Set before the first wait, so a second confirm finds isSaving and returns without sending
    // anything twice.
    setState(current.copyWith({.isSaving = true}));
    // Leaving the page must not dispose the notifier before the save has ended.
    KeepAliveLink hold = ref().keepAlive();
    QCoro::Task<void> saving = persistChanges(chattingChanged, transparencyChanged, current.mode,
                                              current.transparencyMode);
    co_await saving;
}

// Sends the changed settings one after the other. They succeed or fail separately: a failed first
// request does not keep the second from being sent.
QCoro::Task<void> ChattingPolicyNotifier::persistChanges(bool chattingChanged,
                                                         bool transparencyChanged,
                                                         QString chosenMode,
                                                         QString chosenTransparencyMode) {
    const LifetimeToken alive = guard();
    const std::shared_ptr<CompanySettingRepository> repository =
        ref().read(companySettingRepositoryProvider);
    // These start from the present state, and only a successful request changes its pair. If
    // "non_restrict" was chosen over a baseline of "restrict" and the request fails, both stay as
    // they are, so the change is still pending and can be confirmed again.
    QString mode = state().mode;
    QString baselineMode = state().baselineMode;
    QString transparencyMode = state().transparencyMode;
    QString baselineTransparencyMode = state().baselineTransparencyMode;
    std::optional<QString> error;
    bool succeeded = false;

    if (chattingChanged) {
        QCoro::Task<Result<CompanySetting>> request = repository->updateSetting(
            QString::fromLatin1(company_setting_keys::chattingPolicy), chosenMode);
        const Result<CompanySetting> result = co_await request;
        if (!alive) {
            co_return;
        }
        if (const auto* success = result.success()) {
            // Mode and baseline both follow the server's reply. An empty reply keeps the chosen
            // value, a known one is taken over even when it differs from the choice, and an
            // unknown one gives "restrict".
            mode = sanitizeChattingMode(storedValueOf(success->data), chosenMode);
            baselineMode = mode;
            succeeded = true;
        } else {
            error = chattingPolicyFailureText(*result.failure());
            devLogAs<ChattingPolicyNotifier>(
                QStringLiteral("updateSetting (chatting_policy) failed: ") + *error);
        }
    }
    if (transparencyChanged) {
        QCoro::Task<Result<CompanySetting>> request = repository->updateSetting(
            QString::fromLatin1(company_setting_keys::transparencyPolicy), chosenTransparencyMode);
        const Result<CompanySetting> result = co_await request;
        if (!alive) {
            co_return;
        }
        if (const auto* success = result.success()) {
            transparencyMode =
                sanitizeTransparencyMode(storedValueOf(success->data), chosenTransparencyMode);
            baselineTransparencyMode = transparencyMode;
            succeeded = true;
        } else {
            // When both requests fail, this text replaces the first one; the earlier failure is
            // then found only in the log.
            error = chattingPolicyFailureText(*result.failure());
            devLogAs<ChattingPolicyNotifier>(
                QStringLiteral("updateSetting (transparency_policy) failed: ") + *error);
        }
    }
    // One saved setting is enough, even if the other failed, because the cached settings are then
    // out of date.
    if (succeeded) {
        // The gates and every other reader of the settings load them again.
        ref().invalidate(companySettingsProvider);
    }
    // Both results are published in one step. If the chatting mode was saved and the transparency
    // mode failed, the first has a new baseline, the second stays pending, errorKey holds the
    // failure and justSucceeded is false.
    setState(state().copyWith({.mode = mode,
                               .baselineMode = baselineMode,
                               .transparencyMode = transparencyMode,
                               .baselineTransparencyMode = baselineTransparencyMode,
                               .isSaving = false,
                               .errorKey = error,
                               .justSucceeded = !error.has_value()}));
}

void ChattingPolicyNotifier::clearTransientFlags() {
    setState(state().copyWith({}));
}
