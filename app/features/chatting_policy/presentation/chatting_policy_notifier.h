#pragma once

#include "features/chatting_policy/presentation/chatting_policy_state.h"
#include "features/company/presentation/company_providers.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>

// Reads the company's chatting and transparency policies once, keeps the page's unsaved
// choice and saves the changed settings, one after the other.
class ChattingPolicyNotifier : public Notifier<ChattingPolicyState> {
public:
    static constexpr char logName[] = "ChattingPolicyNotifier";

    void selectMode(const QString& mode);
    void toggleTransparency(bool on);
    // Completes when the save has ended; does nothing while reading or saving, or without
    // changes.
    QCoro::Task<void> confirmUpdate();
    void clearTransientFlags();

    // A value read from the server: none gives the fallback, a known value itself, anything
    // else (an empty text included) the restrictive value.
    static QString sanitizeChattingMode(const std::optional<QString>& value,
                                        const QString& fallback = QStringLiteral("non_restrict"));
    static QString
    sanitizeTransparencyMode(const std::optional<QString>& value,
                             const QString& fallback = QStringLiteral("transparency"));

protected:
    ChattingPolicyState build(Ref& ref) override;

private:
    QCoro::Task<void> loadPolicy();
    QCoro::Task<void> persistChanges(bool chattingChanged, bool transparencyChanged,
                                     QString chosenMode, QString chosenTransparencyMode);
    static std::optional<QString> valueOf(const QList<CompanySetting>& settings,
                                          const QString& key);
};
