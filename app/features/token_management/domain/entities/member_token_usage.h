#pragma once

#include <QList>
#include <QString>

#include <optional>

// One AI provider's share of a member's usage in the current period.
struct ProviderTokenUsage {
    QString provider;
    // None: no allowance for this provider (unlimited).
    std::optional<qint64> total;
    qint64 used = 0;

    // 0 without a positive allowance, else used / total within 0 … 1.
    double usedFraction() const;

    bool operator==(const ProviderTokenUsage&) const = default;
};

// A member with its usage per provider. Every derived figure is computed on each read: the
// limit is the mean of the providers' totals while the used count is their sum.
struct MemberTokenUsage {
    QString id;
    QString name;
    QString email;
    std::optional<QString> profileUrl;
    QString role;
    std::optional<QString> department;
    QList<ProviderTokenUsage> usages;

    qint64 usedTokens() const;
    // Any provider without an allowance.
    bool isUnlimited() const;
    // None without usages or when unlimited; the mean rounds halves away from zero.
    std::optional<qint64> monthlyLimit() const;
    bool hasQuota() const;
    // Limit minus used, within 0 … limit.
    std::optional<qint64> remainingTokens() const;
    double usedFraction() const;
    int usedPercent() const;

    bool operator==(const MemberTokenUsage&) const = default;
};
