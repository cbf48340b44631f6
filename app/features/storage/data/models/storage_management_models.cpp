/*
 * Turns the JSON of the storage replies into entities. Figures go through readBytes, ids and names
 * through storageTextOf, and splits by file type through parseBreakdown, so gaps there become
 * zeros or empty texts. The optional text fields are stricter: a wrong type throws and stops the
 * reading of the reply. The readers work on their arguments alone and keep no state.
 */
#include "features/storage/data/models/storage_management_models.h"

#include "core/types/api_envelope.h"

#include <QJsonArray>

#include <stdexcept>

namespace {

// The text form of an id or name: a number becomes its decimal text; missing is empty.
QString storageTextOf(const QJsonValue& value) {
    if (value.isString()) {
        return value.toString();
    }
    if (value.isDouble()) {
        // Whole numbers print without a fraction, so an id sent as 12 gives "12". With 12.5 the
        // truncated 12 differs from the value, and the text is made from the double instead:
        // "12.5".
        const std::optional<qint64> whole = ApiEnvelope::readInt(value);
        if (whole && static_cast<double>(*whole) == value.toDouble()) {
            return QString::number(*whole);
        }
        return QString::number(value.toDouble());
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    return {};
}

// Missing or null gives nothing; a text is taken; any other type fails the reply.
std::optional<QString> storageOptionalText(const QJsonObject& object, const char* key) {
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        return std::nullopt;
    }
    if (!value.isString()) {
        throw std::invalid_argument(std::string("storage reply: ") + key + " is not a text");
    }
    return value.toString();
}

} // namespace

// A result of 0 can mean a real zero or an unreadable value; a caller that has to tell a missing
// figure apart checks for it first, as fetchMembers does for its counts.
qint64 readBytes(const QJsonValue& value) {
    return ApiEnvelope::readInt(value).value_or(0);
}

StorageBreakdown parseBreakdown(const QJsonValue& value) {
    // Indexed by the enumerator's own value, so this relies on StorageFileType running from 0
    // without gaps and on storageFileTypes, which sets the size, listing each enumerator.
    qint64 bytes[storageFileTypes.size()] = {};
    if (value.isObject()) {
        const QJsonObject map = value.toObject();
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            if (const std::optional<StorageFileType> type = storageFileTypeFromKey(it.key())) {
                bytes[static_cast<int>(*type)] = readBytes(it.value());
            }
        }
    }
    StorageBreakdown breakdown;
    breakdown.reserve(static_cast<qsizetype>(storageFileTypes.size()));
    // The entries follow storageFileTypes and not the reply: {"video": 5} gives documents 0,
    // images 0, audio 0, video 5, media 0.
    for (const StorageFileType type : storageFileTypes) {
        breakdown.append(StorageTypeUsage{type, bytes[static_cast<int>(type)]});
    }
    return breakdown;
}

StorageOverview StorageOverviewModel::toEntity(const QJsonObject& object) {
    return StorageOverview{readBytes(object.value(QLatin1String("used_storage_bytes"))),
                           readBytes(object.value(QLatin1String("total_storage_bytes"))),
                           parseBreakdown(object.value(QLatin1String("by_data_type")))};
}

std::optional<StorageUsagePoint> StorageUsageReportModel::toEntity(const QJsonObject& row) {
    // The first key with a text that is not blank wins, in this order: with a "label" of blanks
    // and a "month" of 5 the label becomes "5". A boolean would count as a label too, as "true" or
    // "false".
    for (const char* key : {"label", "period", "date", "day", "month"}) {
        const QJsonValue value = row.value(QLatin1String(key));
        if (value.isUndefined() || value.isNull()) {
            continue;
        }
        const QString label = storageTextOf(value).trimmed();
        if (!label.isEmpty()) {
            return StorageUsagePoint{label,
                                     parseBreakdown(row.value(QLatin1String("by_data_type")))};
        }
    }
    return std::nullopt;
}

MemberStorageUsage MemberStorageModel::rowToEntity(const QJsonObject& row, qint64 fallbackRank,
                                                   qint64 quotaBytes) {
    const QJsonValue userValue = row.value(QLatin1String("user"));
    // Without a `user` object the id, name and profile URL come out empty, but the row is still
    // read for its figures.
    const QJsonObject user = userValue.isObject() ? userValue.toObject() : QJsonObject();
    MemberStorageUsage usage;
    usage.memberId = storageTextOf(user.value(QLatin1String("id")));
    usage.name = storageTextOf(user.value(QLatin1String("name")));
    usage.profileUrl = storageOptionalText(user, "profile_url").value_or(QString());
    // The department stays optional, so "not sent" differs from an empty text; for the role and
    // the profile URL both end as an empty text.
    usage.department = storageOptionalText(row, "department");
    usage.role = storageOptionalText(row, "role").value_or(QString());
    const qint64 rank = readBytes(row.value(QLatin1String("rank")));
    usage.rank = rank == 0 ? fallbackRank : rank;
    usage.usedBytes = readBytes(row.value(QLatin1String("used_bytes")));
    usage.quotaBytes = quotaBytes;
    return usage;
}

MemberStorageDetail MemberStorageModel::detailToEntity(const QJsonObject& object,
                                                       qint64 quotaBytes) {
    // The detail reply is read with the same fields as a list row, plus the breakdown. The
    // fallback of 0 leaves the rank at 0 when the reply has none.
    return MemberStorageDetail{rowToEntity(object, 0, quotaBytes),
                               parseBreakdown(object.value(QLatin1String("by_data_type")))};
}

QList<ModuleStorageUsage> MemberStorageModel::sectionsToEntities(const QJsonObject& object) {
    QList<ModuleStorageUsage> modules;
    const QJsonValue sections = object.value(QLatin1String("by_attachment_type"));
    // No array here reads as a member without sections, not as an error.
    if (!sections.isArray()) {
        return modules;
    }
    for (const QJsonValue& element : sections.toArray()) {
        if (!element.isObject()) {
            continue;
        }
        const QJsonObject section = element.toObject();
        // A missing section name becomes an empty text, which matches no module key, so the
        // element is skipped like an unknown one.
        const std::optional<StorageModule> module =
            storageModuleFromKey(storageTextOf(section.value(QLatin1String("section"))));
        if (!module) {
            continue;
        }
        // Only a JSON true counts: a missing value, the text "true" or the number 1 leaves the
        // section not clearable, and clearMemberData then passes it over.
        const QJsonValue clearable = section.value(QLatin1String("clearable"));
        modules.append(
            ModuleStorageUsage{*module, clearable.isBool() && clearable.toBool(),
                               readBytes(section.value(QLatin1String("total_bytes"))),
                               parseBreakdown(section.value(QLatin1String("by_data_type")))});
    }
    return modules;
}
