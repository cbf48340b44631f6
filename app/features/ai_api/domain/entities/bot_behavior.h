#pragma once

#include "features/ai_api/domain/entities/ai_avatar.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

enum class BotProfileType { avatar, attachment };

// The value whose name equals the text exactly ("avatar", "attachment").
std::optional<BotProfileType> botProfileTypeFromApi(const std::optional<QString>& text);
QString botProfileTypeName(BotProfileType type);

// The assistant's behaviour as the member set it.
struct BotBehavior {
    QString id;
    std::optional<QString> name;
    std::optional<BotProfileType> profileType;
    std::optional<QString> profileId;
    std::optional<AiAvatar> profile;
    std::optional<QString> gender;
    QStringList tone;
    std::optional<QString> workingStyle;

    static BotBehavior fromJson(const QJsonObject& json);
    bool operator==(const BotBehavior&) const = default;
};

// The AI behaviour in force for the member, with the current period's balance.
struct ActiveAiBehavior {
    QString id;
    QString name;
    std::optional<QString> workingStyle;
    QStringList tone;
    std::optional<qint64> quota;
    qint64 used = 0;
    std::optional<qint64> remaining;
    // "2025-03": year and month of the period.
    QString periodKey;
    std::optional<QDateTime> restartAt;

    static ActiveAiBehavior fromJson(const QJsonObject& json);
    // 00:00 local of the period's last day; none unless the key is "<year>-<month 1..12>".
    static std::optional<QDateTime> parsePeriodResetDate(const QString& periodKey);
    bool operator==(const ActiveAiBehavior&) const = default;
};

// One provider's quota under the bot behaviour.
struct BotBehaviorProvider {
    QString provider;
    QString model;
    std::optional<qint64> quota;
    qint64 used = 0;
    std::optional<qint64> remaining;

    static BotBehaviorProvider fromJson(const QJsonObject& json);
    bool operator==(const BotBehaviorProvider&) const = default;
};

// The reply of GET "/bot-behaviors".
struct BotBehaviorResponse {
    BotBehavior botBehavior;
    std::optional<ActiveAiBehavior> gem;
    QList<BotBehaviorProvider> providers;

    static BotBehaviorResponse fromJson(const QJsonObject& json);
    bool operator==(const BotBehaviorResponse&) const = default;
};

struct BotBehaviorOption {
    QString value;
    QString label;

    static BotBehaviorOption fromJson(const QJsonObject& json);
    QJsonObject toJson() const;
    bool operator==(const BotBehaviorOption&) const = default;
};

struct BotBehaviorCategory {
    QString key;
    QString title;
    QList<BotBehaviorOption> options;

    // Every element must be an object.
    static BotBehaviorCategory fromEntry(const QString& key, const QJsonArray& array);
    // "working_style" gives "Working Style".
    static QString keyToTitle(const QString& key);
    bool operator==(const BotBehaviorCategory&) const = default;
};

// The option catalogue: the reply's array members in member order.
struct BotBehaviorOptionsResponse {
    QList<BotBehaviorCategory> categories;

    // `memberOrder`: the object's member names as they stood in the reply (a QJsonObject
    // sorts them); empty means the object's own order.
    static BotBehaviorOptionsResponse fromJson(const QJsonObject& json,
                                               const QStringList& memberOrder = {});
    // The member names of a JSON object text in written order; empty when it is not one.
    static QStringList memberOrderOf(const QByteArray& objectText);
    bool operator==(const BotBehaviorOptionsResponse&) const = default;
};

// The emoji shown before an option's label; "✨" for any value not in the table.
QString botBehaviorEmojiFor(const QString& value);
