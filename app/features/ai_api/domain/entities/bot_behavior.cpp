#include "features/ai_api/domain/entities/bot_behavior.h"

#include "core/types/json_fields.h"

#include <QDate>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

std::optional<BotProfileType> botProfileTypeFromApi(const std::optional<QString>& text) {
    if (text == QLatin1String("avatar")) {
        return BotProfileType::avatar;
    }
    if (text == QLatin1String("attachment")) {
        return BotProfileType::attachment;
    }
    return std::nullopt;
}

QString botProfileTypeName(BotProfileType type) {
    return type == BotProfileType::avatar ? QStringLiteral("avatar") : QStringLiteral("attachment");
}

BotBehavior BotBehavior::fromJson(const QJsonObject& json) {
    BotBehavior behavior;
    behavior.id = json_fields::requiredText(json, QStringLiteral("id"));
    behavior.name = json_fields::strictText(json, QStringLiteral("name"));
    behavior.profileType =
        botProfileTypeFromApi(json_fields::strictText(json, QStringLiteral("profile_type")));
    behavior.profileId = json_fields::strictText(json, QStringLiteral("profile_id"));
    const QJsonValue profile = json.value(QStringLiteral("profile"));
    if (profile.isObject()) {
        behavior.profile = AiAvatar::fromJson(profile.toObject());
    }
    behavior.gender = json_fields::strictText(json, QStringLiteral("gender"));
    behavior.tone = json_fields::textArray(json, QStringLiteral("tone"));
    behavior.workingStyle = json_fields::strictText(json, QStringLiteral("working_style"));
    return behavior;
}

ActiveAiBehavior ActiveAiBehavior::fromJson(const QJsonObject& json) {
    ActiveAiBehavior active;
    active.id = json_fields::requiredText(json, QStringLiteral("id"));
    active.name = json_fields::strictText(json, QStringLiteral("name"), {});
    active.workingStyle = json_fields::strictText(json, QStringLiteral("working_style"));
    active.tone = json_fields::textArray(json, QStringLiteral("tone"));
    active.quota = json_fields::strictInt(json, QStringLiteral("quota"));
    active.used = json_fields::strictInt(json, QStringLiteral("used")).value_or(0);
    active.remaining = json_fields::strictInt(json, QStringLiteral("remaining"));
    active.periodKey = json_fields::strictText(json, QStringLiteral("period_key"), {});
    active.restartAt = json_fields::textTime(json, QStringLiteral("restart_at"));
    return active;
}

std::optional<QDateTime> ActiveAiBehavior::parsePeriodResetDate(const QString& periodKey) {
    const QStringList parts = periodKey.split(QLatin1Char('-'));
    if (parts.size() != 2) {
        return std::nullopt;
    }
    bool yearRead = false;
    bool monthRead = false;
    const int year = parts[0].toInt(&yearRead, 10);
    const int month = parts[1].toInt(&monthRead, 10);
    if (!yearRead || !monthRead || month < 1 || month > 12) {
        return std::nullopt;
    }
    const QDate first(year, month, 1);
    return QDateTime(QDate(year, month, first.daysInMonth()), QTime(0, 0));
}

BotBehaviorProvider BotBehaviorProvider::fromJson(const QJsonObject& json) {
    BotBehaviorProvider entry;
    entry.provider = json_fields::strictText(json, QStringLiteral("provider"), {});
    entry.model = json_fields::strictText(json, QStringLiteral("model"), {});
    entry.quota = json_fields::strictInt(json, QStringLiteral("quota"));
    entry.used = json_fields::strictInt(json, QStringLiteral("used")).value_or(0);
    entry.remaining = json_fields::strictInt(json, QStringLiteral("remaining"));
    return entry;
}

BotBehaviorResponse BotBehaviorResponse::fromJson(const QJsonObject& json) {
    BotBehaviorResponse response;
    const QJsonValue behavior = json.value(QStringLiteral("bot_behavior"));
    if (behavior.isObject()) {
        response.botBehavior = BotBehavior::fromJson(behavior.toObject());
    } else if (json_fields::isMissing(behavior)) {
        response.botBehavior = BotBehavior::fromJson(json);
    } else {
        throw JsonShapeError("\"bot_behavior\" is not an object");
    }
    if (const std::optional<QJsonObject> gem =
            json_fields::strictObject(json, QStringLiteral("gem"))) {
        response.gem = ActiveAiBehavior::fromJson(*gem);
    }
    const QJsonValue providers = json.value(QStringLiteral("providers"));
    if (providers.isArray()) {
        for (const QJsonObject& element : json_fields::objectElements(providers.toArray())) {
            response.providers.append(BotBehaviorProvider::fromJson(element));
        }
    }
    return response;
}

BotBehaviorOption BotBehaviorOption::fromJson(const QJsonObject& json) {
    return {json_fields::strictText(json, QStringLiteral("value"), {}),
            json_fields::strictText(json, QStringLiteral("label"), {})};
}

QJsonObject BotBehaviorOption::toJson() const {
    return {{QStringLiteral("value"), value}, {QStringLiteral("label"), label}};
}

BotBehaviorCategory BotBehaviorCategory::fromEntry(const QString& key, const QJsonArray& array) {
    BotBehaviorCategory category{key, keyToTitle(key), {}};
    for (const QJsonValue& element : array) {
        if (!element.isObject()) {
            throw JsonShapeError(
                QStringLiteral("an option of \"%1\" is not an object").arg(key).toStdString());
        }
        category.options.append(BotBehaviorOption::fromJson(element.toObject()));
    }
    return category;
}

QString BotBehaviorCategory::keyToTitle(const QString& key) {
    // Empty parts (a doubled or edge underscore) are left out rather than giving double blanks.
    QStringList words;
    for (const QString& part : key.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        words.append(part.left(1).toUpper() + part.mid(1));
    }
    return words.join(QLatin1Char(' '));
}

BotBehaviorOptionsResponse BotBehaviorOptionsResponse::fromJson(const QJsonObject& json,
                                                                const QStringList& memberOrder) {
    QStringList keys = memberOrder;
    for (const QString& key : json.keys()) {
        if (!keys.contains(key)) {
            keys.append(key);
        }
    }
    BotBehaviorOptionsResponse response;
    for (const QString& key : keys) {
        const QJsonValue value = json.value(key);
        if (value.isArray()) {
            response.categories.append(BotBehaviorCategory::fromEntry(key, value.toArray()));
        }
    }
    return response;
}

namespace {

// Index past the JSON value that starts at `at` (after white space), or -1.
qsizetype skipJsonValueForOrder(const QByteArray& text, qsizetype at) {
    int depth = 0;
    bool inText = false;
    for (qsizetype i = at; i < text.size(); ++i) {
        const char c = text[i];
        if (inText) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inText = false;
                if (depth == 0) {
                    return i + 1;
                }
            }
            continue;
        }
        switch (c) {
        case '"':
            inText = true;
            break;
        case '{':
        case '[':
            ++depth;
            break;
        case '}':
        case ']':
            if (depth == 0) {
                return i;
            }
            if (--depth == 0) {
                return i + 1;
            }
            break;
        case ',':
            if (depth == 0) {
                return i;
            }
            break;
        default:
            break;
        }
    }
    return -1;
}

} // namespace

QStringList BotBehaviorOptionsResponse::memberOrderOf(const QByteArray& objectText) {
    QStringList order;
    qsizetype i = objectText.indexOf('{');
    if (i < 0 || !QJsonDocument::fromJson(objectText).isObject()) {
        return order;
    }
    ++i;
    while (i < objectText.size()) {
        const qsizetype keyStart = objectText.indexOf('"', i);
        if (keyStart < 0) {
            break;
        }
        qsizetype keyEnd = keyStart + 1;
        while (keyEnd < objectText.size() && objectText[keyEnd] != '"') {
            keyEnd += objectText[keyEnd] == '\\' ? 2 : 1;
        }
        const QByteArray quoted = objectText.mid(keyStart, keyEnd - keyStart + 1);
        const QJsonDocument decoded = QJsonDocument::fromJson("[" + quoted + "]");
        order.append(decoded.array().at(0).toString());
        const qsizetype colon = objectText.indexOf(':', keyEnd + 1);
        if (colon < 0) {
            break;
        }
        const qsizetype valueEnd = skipJsonValueForOrder(objectText, colon + 1);
        if (valueEnd < 0) {
            break;
        }
        const qsizetype comma = objectText.indexOf(',', valueEnd);
        if (comma < 0) {
            break;
        }
        i = comma + 1;
    }
    return order;
}

QString botBehaviorEmojiFor(const QString& value) {
    static const QHash<QString, QString> emoji{
        {QStringLiteral("male"), QStringLiteral("\U0001F466")},
        {QStringLiteral("female"), QStringLiteral("\U0001F467")},
        {QStringLiteral("formal"), QStringLiteral("\U0001F935")},
        {QStringLiteral("casual"), QStringLiteral("\U0001F9D1")},
        {QStringLiteral("friendly"), QStringLiteral("\U0001F60A")},
        {QStringLiteral("professional"), QStringLiteral("\U0001F575\uFE0F")},
        {QStringLiteral("humorous"), QStringLiteral("\U0001F921")},
        {QStringLiteral("empathetic"), QStringLiteral("\U0001F497")},
        {QStringLiteral("concise"), QStringLiteral("\U0001F3AF")},
        {QStringLiteral("detailed"), QStringLiteral("\U0001F50D")},
        {QStringLiteral("step_by_step"), QStringLiteral("\U0001F463")},
        {QStringLiteral("creative"), QStringLiteral("\U0001F4A1")},
        {QStringLiteral("analytical"), QStringLiteral("\U0001F4CA")},
    };
    return emoji.value(value, QStringLiteral("\u2728"));
}
