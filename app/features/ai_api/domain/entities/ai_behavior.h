#pragma once

#include "core/types/page_meta.h"

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One provider setting of an AI behaviour.
struct AiBehaviorProviderDetail {
    QString provider;
    QString model;
    std::optional<qint64> quota;
    bool canAttach = false;
    bool enabled = true;

    static AiBehaviorProviderDetail fromJson(const QJsonObject& json);
    bool operator==(const AiBehaviorProviderDetail&) const = default;
};

// One AI behaviour ("gem" on the wire). Readers throw JsonShapeError on a wrong-typed member
// or a missing text `id`.
struct AiBehavior {
    QString id;
    QString name;
    std::optional<QString> description;
    QString instruction;
    std::optional<QDateTime> createdAt;
    std::optional<QStringList> tone;
    std::optional<QString> workingStyle;
    std::optional<QList<AiBehaviorProviderDetail>> providers;

    static AiBehavior fromJson(const QJsonObject& json);
    bool operator==(const AiBehavior&) const = default;
};

struct AiBehaviorsPage {
    QList<AiBehavior> items;
    PageMeta meta;

    bool hasMore() const { return meta.hasNextPage(); }
};
