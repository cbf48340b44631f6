#include "features/member/data/datasources/member_local_data_source.h"

#include "features/company/domain/json_fields.h"
#include "features/member/data/db/cached_company_members_dao.h"
#include "utils/background/background_slices.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <utility>

namespace {

// Below this a slice costs more to hand over than it saves.
constexpr qsizetype kCachedMemberMinSlice = 250;

// Decodes one slice of the texts; rows that are not member objects are skipped.
QList<CompanyMember> decodeCachedCompanyMembers(const QStringList& texts, qsizetype from,
                                                qsizetype to) {
    QList<CompanyMember> members;
    members.reserve(to - from);
    for (qsizetype i = from; i < to; ++i) {
        try {
            members.append(CompanyMember::fromJson(CachedListSupport::decodeObject(texts.at(i))));
        } catch (...) {
            // A broken row is left in place; the company's next replacement removes it.
        }
    }
    return members;
}

} // namespace

MemberLocalDataSource::MemberLocalDataSource(CachedCompanyMembersDao& dao,
                                             std::shared_ptr<SharedPrefUtils> prefs)
    : dao_(dao), cache_(logName, cursorKeyPrefix, std::move(prefs)) {
}

QString MemberLocalDataSource::cursorKey(const QString& companyId) {
    return QLatin1String(cursorKeyPrefix) + companyId;
}

std::vector<CachedCompanyMembersCompanion>
MemberLocalDataSource::toCompanions(const QString& companyId, const QList<QJsonObject>& rows,
                                    const QDateTime& cachedAt) {
    std::vector<CachedCompanyMembersCompanion> companions;
    companions.reserve(static_cast<std::size_t>(rows.size()));
    for (const QJsonObject& row : rows) {
        const QString memberId = json_fields::textOf(row.value(QStringLiteral("id")));
        if (memberId.isEmpty()) {
            continue;
        }
        companions.push_back(CachedCompanyMembersCompanion{
            .companyId = companyId,
            .memberId = memberId,
            .rawJson = compactJsonText(row),
            .cachedAt = cachedAt,
        });
    }
    return companions;
}

QCoro::Task<QList<CompanyMember>> MemberLocalDataSource::getMembers(QString companyId) {
    QList<CompanyMember> members;
    try {
        auto reading = dao_.membersForCompany(companyId);
        const std::vector<CachedCompanyMemberRow> rows = co_await reading;
        if (rows.empty()) {
            co_return members;
        }
        QStringList texts;
        texts.reserve(static_cast<qsizetype>(rows.size()));
        for (const CachedCompanyMemberRow& row : rows) {
            texts.append(row.rawJson);
        }
        std::function<QList<CompanyMember>(qsizetype, qsizetype)> work = [texts](qsizetype from,
                                                                                 qsizetype to) {
            return decodeCachedCompanyMembers(texts, from, to);
        };
        QCoro::Task<QList<CompanyMember>> decoding =
            runSlicesInBackground(texts.size(), kCachedMemberMinSlice, std::move(work));
        members = co_await std::move(decoding);
    } catch (...) {
        cache_.logFailure(QStringLiteral("getMembers failed"), std::current_exception());
        members.clear();
    }
    co_return members;
}

QCoro::Task<bool> MemberLocalDataSource::replaceMembers(QDateTime cachedAt, QString companyId,
                                                        QList<QJsonObject> rows) {
    bool written = false;
    try {
        auto replacing = dao_.replaceForCompany(companyId, toCompanions(companyId, rows, cachedAt));
        co_await replacing;
        written = true;
    } catch (...) {
        cache_.logFailure(QStringLiteral("replaceMembers failed"), std::current_exception());
    }
    co_return written;
}

QCoro::Task<bool> MemberLocalDataSource::upsertMembers(QDateTime cachedAt, QString companyId,
                                                       QList<QJsonObject> rows) {
    bool written = false;
    try {
        auto upserting = dao_.upsertAll(toCompanions(companyId, rows, cachedAt));
        co_await upserting;
        written = true;
    } catch (...) {
        cache_.logFailure(QStringLiteral("upsertMembers failed"), std::current_exception());
    }
    co_return written;
}

std::optional<QString> MemberLocalDataSource::getCursor(const QString& companyId) const {
    try {
        const std::optional<QString> stored = cache_.prefs().getString(cursorKey(companyId));
        if (!stored || stored->isEmpty()) {
            return std::nullopt;
        }
        return stored;
    } catch (...) {
        cache_.logFailure(QStringLiteral("getCursor failed"), std::current_exception());
        return std::nullopt;
    }
}

QCoro::Task<void> MemberLocalDataSource::setCursor(QString companyId,
                                                   std::optional<QString> cursor) {
    try {
        if (cursor) {
            auto saving = cache_.prefs().saveString(cursorKey(companyId), *cursor);
            co_await saving;
        } else {
            auto removing = cache_.prefs().remove(cursorKey(companyId));
            co_await removing;
        }
    } catch (...) {
        cache_.logFailure(QStringLiteral("setCursor failed"), std::current_exception());
    }
}

QCoro::Task<void> MemberLocalDataSource::clearAll() {
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
