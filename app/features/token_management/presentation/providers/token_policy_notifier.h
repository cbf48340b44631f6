#pragma once

#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"

#include <QString>

#include <optional>

// The token policy page's choice: "unlimited" or "limited", the one applied last, and an
// apply the page has not announced yet.
struct TokenPolicyState {
    static constexpr char unlimited[] = "unlimited";
    static constexpr char limited[] = "limited";

    QString mode = QString::fromLatin1(unlimited);
    QString baselineMode = QString::fromLatin1(unlimited);
    bool justApplied = false;

    bool hasChanges() const { return mode != baselineMode; }

    struct Changes {
        std::optional<QString> mode;
        std::optional<QString> baselineMode;
        // Cleared by every change that does not set it.
        bool justApplied = false;
    };
    TokenPolicyState copyWith(const Changes& changes) const;

    bool operator==(const TokenPolicyState&) const = default;
};

// Holds the choice in memory only: nothing is sent or stored, and leaving the page forgets it.
class TokenPolicyNotifier : public Notifier<TokenPolicyState> {
public:
    static constexpr char logName[] = "TokenPolicyNotifier";

    void selectMode(const QString& mode);
    // Makes the selection the applied one; nothing without a change.
    void applyPolicy();
    void clearTransientFlags();

protected:
    TokenPolicyState build(Ref& ref) override;
};

// Auto-disposed: every opening of the page starts from "unlimited".
extern const NotifierProvider<TokenPolicyNotifier> tokenPolicyProvider;
