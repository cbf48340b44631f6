#include "features/member/data/datasources/member_local_data_source.h"

#include "core/types/json_fields.h"
#include "features/member/data/db/cached_company_members_dao.h"
#include "utils/background/background_slices.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonDocument>
#include <QThreadPool>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// Below this a slice costs more to hand over than it saves.
constexpr qsizetype kCachedMemberMinSlice = 250;
// Parts of a read are taken in turn by threads already running: a part costs only a seek.
constexpr qsizetype kCachedMemberMinPart = 100;

// Decodes one stored text into `members`; a row that is not a member object is skipped.
void decodeCachedCompanyMembers(QByteArrayView text, QList<CompanyMember>& members) {
    // The parser copies what it keeps, so the database's own buffer is read in place.
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(text.data(), text.size()));
    if (!document.isObject()) {
        // A broken row is left in place; the company's next replacement removes it.
        return;
    }
    try {
        members.append(CompanyMember::fromJson(document.object()));
    } catch (...) {
    }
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
    const LifetimeToken alive = lifetime_.token();
    try {
        // Each part of the rows is decoded by the thread that reads it, straight from the
        // database's buffer: no copy of the texts, and no thread waits for the whole read.
        const int threads = std::max(1, QThreadPool::globalInstance()->maxThreadCount());
        auto parts = std::make_shared<std::vector<QList<CompanyMember>>>();
        std::function<void(int, qsizetype)> plan = [parts](int count, qsizetype rows) {
            parts->resize(count);
            // A part's list grown row by row would move its members over and over.
            for (QList<CompanyMember>& part : *parts) {
                part.reserve(rows / count + rows / (4 * count) + 16);
            }
        };
        std::function<void(int, QByteArrayView)> visit = [parts](int part, QByteArrayView text) {
            decodeCachedCompanyMembers(text, (*parts)[part]);
        };
        auto reading = dao_.visitRawJsonForCompany(companyId, threads, kCachedMemberMinPart,
                                                   std::move(plan), std::move(visit));
        const int read = co_await std::move(reading);
        qsizetype total = 0;
        for (int part = 0; part < read; ++part) {
            total += (*parts)[part].size();
        }
        members.reserve(total);
        for (int part = 0; part < read; ++part) {
            members.append(std::move((*parts)[part]));
        }
    } catch (...) {
        // Gone with its providers: the read fails unlogged.
        if (alive) {
            cache_.logFailure(QStringLiteral("getMembers failed"), std::current_exception());
        }
        members.clear();
    }
    co_return members;
}

QCoro::Task<std::vector<CachedCompanyMembersCompanion>>
MemberLocalDataSource::companionsInBackground(QString companyId, QList<QJsonObject> rows,
                                              QDateTime cachedAt) {
    // Encoding a whole roster's rows would stall the UI thread.
    std::function<QList<CachedCompanyMembersCompanion>(qsizetype, qsizetype)> work =
        [companyId, rows, cachedAt](qsizetype from, qsizetype to) {
            const std::vector<CachedCompanyMembersCompanion> slice =
                toCompanions(companyId, rows.mid(from, to - from), cachedAt);
            return QList<CachedCompanyMembersCompanion>(slice.begin(), slice.end());
        };
    QCoro::Task<QList<CachedCompanyMembersCompanion>> encoding =
        runSlicesInBackground(rows.size(), kCachedMemberMinSlice, std::move(work));
    const QList<CachedCompanyMembersCompanion> companions = co_await std::move(encoding);
    co_return std::vector<CachedCompanyMembersCompanion>(companions.begin(), companions.end());
}

QCoro::Task<bool> MemberLocalDataSource::replaceMembers(QDateTime cachedAt, QString companyId,
                                                        QList<QJsonObject> rows) {
    bool written = false;
    const LifetimeToken alive = lifetime_.token();
    try {
        auto encoding = companionsInBackground(companyId, rows, cachedAt);
        std::vector<CachedCompanyMembersCompanion> companions = co_await std::move(encoding);
        // Gone with its providers: nothing is written.
        if (!alive) {
            co_return false;
        }
        auto replacing = dao_.replaceForCompany(companyId, std::move(companions));
        co_await replacing;
        written = true;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("replaceMembers failed"), std::current_exception());
        }
    }
    co_return written;
}

QCoro::Task<bool> MemberLocalDataSource::upsertMembers(QDateTime cachedAt, QString companyId,
                                                       QList<QJsonObject> rows) {
    bool written = false;
    const LifetimeToken alive = lifetime_.token();
    try {
        auto encoding = companionsInBackground(companyId, rows, cachedAt);
        std::vector<CachedCompanyMembersCompanion> companions = co_await std::move(encoding);
        // Gone with its providers: nothing is written.
        if (!alive) {
            co_return false;
        }
        auto upserting = dao_.upsertAll(std::move(companions));
        co_await upserting;
        written = true;
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("upsertMembers failed"), std::current_exception());
        }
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
    const LifetimeToken alive = lifetime_.token();
    try {
        if (cursor) {
            auto saving = cache_.prefs().saveString(cursorKey(companyId), *cursor);
            co_await saving;
        } else {
            auto removing = cache_.prefs().remove(cursorKey(companyId));
            co_await removing;
        }
    } catch (...) {
        if (alive) {
            cache_.logFailure(QStringLiteral("setCursor failed"), std::current_exception());
        }
    }
}

QCoro::Task<void> MemberLocalDataSource::clearAll() {
    QCoro::Task<void> clearing = cache_.clearAll([this] { return dao_.deleteAll(); });
    co_await clearing;
}
