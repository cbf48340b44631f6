/*
 * Holds the signed-in session as in-memory state and mirrors it to disk: the token goes to the
 * secure store, while the user, companies and flags go to preferences. restore() reads both back
 * into one state, saveSession() fills them from a sign-in reply and clearSession() empties them.
 * The update methods publish the new state first and then start preference writes that nobody
 * waits for. The user info tag on error reports is built from the published state, so setState()
 * has to come before attachUserScope() or syncUserInfoTag().
 */
#include "features/auth/presentation/session_notifier.h"

#include "core/cleaners/shared_prefs_cleaner.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/secure_store/secure_store.h"
#include "core/secure_store/secure_token_store.h"
#include "core/types/json_fields.h"
#include "features/auth/data/error_report_scope.h"
#include "features/auth/data/session_pref_keys.h"
#include "features/auth/domain/login_response.h"
#include "utils/common/json_text.h"
#include "utils/shared_pref_utils.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <exception>

namespace keys = session_pref_keys;

namespace {

// Writes are not awaited by the session; a failure still gets a log line (never the value).
QCoro::Task<void> logFailure(QCoro::Task<bool> write, QString what) {
    // Callers drop the returned task, so an exception leaving here would reach nobody; both a
    // false result and a throw end as a log line. The parameters are taken by value because the
    // coroutine can outlive the call that started it.
    try {
        const bool stored = co_await write;
        if (!stored) {
            devLogAs<SessionNotifier>(QStringLiteral("could not persist ") + what);
        }
    } catch (...) {
        devLogAs<SessionNotifier>(QStringLiteral("could not persist ") + what +
                                  QStringLiteral(" — ") + exceptionText(std::current_exception()));
    }
}

} // namespace

SessionNotifier::SessionNotifier() = default;

SessionNotifier::~SessionNotifier() = default;

// Fetches the preferences, secure store and report scope that the other methods work through, so
// it has to run first; the session is empty until restoreSession() or saveSession() fills it.
SessionState SessionNotifier::build(Ref& ref) {
    prefs_ = SharedPrefUtils::instance();
    secureStore_ = ref.read(secureStoreProvider);
    reportScope_ = ref.read(errorReportScopeProvider);
    return {};
}

// Gate for preference access: null until the preferences are loaded. Writers then skip the write
// and keep the change in memory only, and restore() leaves everything but the token at its
// default.
SharedPrefUtils* SessionNotifier::prefs() const {
    if (!prefs_ || !prefs_->isLoaded()) {
        devLogAs<SessionNotifier>(
            QStringLiteral("preferences not loaded — session keys not available"));
        return nullptr;
    }
    return prefs_.get();
}

// restoring_ is raised before the empty state is published, so whoever reacts to that state can
// tell a session still being read from a signed-out one. The task starts at once and goes on after
// its handle is dropped.
void SessionNotifier::restoreSession() {
    restoring_ = true;
    setState(SessionState{});
    QCoro::Task<void> restoring = restore();
    Q_UNUSED(restoring);
}

QCoro::Task<void> SessionNotifier::restore() {
    // Tells after each wait whether this notifier is still alive; members may be touched only
    // while it holds. The store is copied into a local for the same reason, which keeps it alive
    // during the read.
    const LifetimeToken alive = guard();
    const std::shared_ptr<SecureStore> store = secureStore_;
    std::optional<QString> token;
    try {
        QCoro::Task<std::optional<QString>> reading = store->read(SecureTokenStore::tokenKey());
        token = co_await reading;
    } catch (...) {
        if (alive) {
            devLogAs<SessionNotifier>(QStringLiteral("error reading the token — ") +
                                      exceptionText(std::current_exception()));
        }
    }
    if (!alive) {
        co_return;
    }
    SessionState restored;
    // After a failed read the token is absent, and the preferences are restored all the same,
    // which can give a state with a user but no token.
    restored.token = token;
    if (SharedPrefUtils* p = prefs()) {
        restored.user = p->getObject([](const QJsonObject& json) { return User::fromJson(json); });
        restored.hasCompany = p->getBool(keys::hasCompany(), false).value_or(false);
        restored.hasInvitation = p->getBool(keys::hasInvitation(), false).value_or(false);
        restored.hasExternalConversation =
            p->getBool(keys::hasExternalConversation(), false).value_or(false);
        restored.companies = restoreCompanies();
        restored.currentCompany = restoreCurrentCompany();
        restored.isTolvikConnected = p->getBool(keys::isTolvikConnected(), false).value_or(false);
    }
    // A stored empty token counts as none, which matches what saveSession() writes for a reply
    // without one. The user has to be present with an empty id to force a re-login; a token with
    // no stored user passes through.
    const bool hasToken = token && !token->isEmpty();
    if (hasToken && restored.user && restored.user->id.isEmpty()) {
        devLogAs<SessionNotifier>(
            QStringLiteral("restored user has no id — clearing session to force re-login"));
        // Still restoring until the stores are cleared: a sign-in must not start before the
        // old token's removal has landed, or it could remove the new one.
        QCoro::Task<void> clearing = clearSession();
        co_await clearing;
        // clearSession() finishes its work even if the notifier goes away, so the flag and state
        // need a fresh check.
        if (alive) {
            restoring_ = false;
            setState(SessionState{});
        }
        co_return;
    }
    restoring_ = false;
    setState(restored);
    // Without a token nobody is signed in, so neither the report scope nor the stored owner is
    // touched.
    if (hasToken) {
        attachUserScope(restored.user);
        backfillSessionOwner(restored.user);
    }
}

// Reads prefs_ directly, so call it only after prefs() has returned non-null. The result is all or
// nothing: a stored list whose second entry is the number 5 throws there and yields an empty list,
// not one company.
QList<Company> SessionNotifier::restoreCompanies() const {
    const QString text = prefs_->getString(keys::companies()).value_or(QString());
    if (text.isEmpty()) {
        return {};
    }
    try {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (!document.isArray()) {
            throw JsonShapeError(parseError.error != QJsonParseError::NoError
                                     ? parseError.errorString().toStdString()
                                     : std::string("not a list"));
        }
        QList<Company> companies;
        for (const QJsonValue& value : document.array()) {
            if (!value.isObject()) {
                throw JsonShapeError("a company that is not an object");
            }
            companies.append(Company::fromJson(value.toObject()));
        }
        return companies;
    } catch (...) {
        devLogAs<SessionNotifier>(QStringLiteral("error restoring companies — ") +
                                  exceptionText(std::current_exception()));
        return {};
    }
}

// Needs loaded preferences like restoreCompanies(). Nothing stored, unreadable JSON and a
// non-object all come back as no current company, so a damaged value costs the selection but not
// the rest of the session.
std::optional<Company> SessionNotifier::restoreCurrentCompany() const {
    const QString text = prefs_->getString(keys::currentCompany()).value_or(QString());
    devLogAs<SessionNotifier>(QStringLiteral("stored current company: ") +
                              (text.isEmpty() ? QStringLiteral("none") : text));
    if (text.isEmpty()) {
        return std::nullopt;
    }
    try {
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
        if (!document.isObject()) {
            throw JsonShapeError(parseError.error != QJsonParseError::NoError
                                     ? parseError.errorString().toStdString()
                                     : std::string("not an object"));
        }
        return Company::fromJson(document.object());
    } catch (...) {
        devLogAs<SessionNotifier>(QStringLiteral("error restoring current company — ") +
                                  exceptionText(std::current_exception()));
        return std::nullopt;
    }
}

QCoro::Task<void> SessionNotifier::saveSession(LoginResponse reply) {
    devLogAs<SessionNotifier>(QStringLiteral("saving session for ") +
                              (reply.user ? reply.user->name : QStringLiteral("null")));
    const LifetimeToken alive = guard();
    // The token first: publishing the session starts requests that send it.
    QCoro::Task<void> storing = persistToken(reply.token.value_or(QString()));
    co_await storing;
    if (!alive) {
        co_return;
    }

    // Built from scratch and not from state(), so fields missing in the reply become false or
    // empty and nothing of an earlier session carries over.
    SessionState next;
    next.token = reply.token;
    next.user = reply.user;
    next.hasCompany = reply.hasCompany.value_or(false);
    next.hasInvitation = reply.hasInvitation.value_or(false);
    next.hasExternalConversation = reply.hasExternalConversation.value_or(false);
    next.isTolvikConnected = reply.isTolvikConnected.value_or(false);
    next.companies = reply.companies.value_or(QList<Company>());
    next.currentCompany = reply.currentCompany;
    setState(next);

    if (reply.user) {
        persistUser(*reply.user);
    }
    persistFlags(next);
    if (reply.companies && !reply.companies->isEmpty()) {
        persistCompanies(*reply.companies);
    }
    if (reply.currentCompany) {
        persistCurrentCompany(*reply.currentCompany);
    }
    persistBool(keys::isTolvikConnected(), next.isTolvikConnected);

    attachUserScope(reply.user);
    devLogAs<SessionNotifier>(QStringLiteral("session saved — ") + state().toString());
}

QCoro::Task<void> SessionNotifier::clearSession() {
    devLogAs<SessionNotifier>(QStringLiteral("clearing session"));
    setState(SessionState{});
    const std::shared_ptr<ErrorReportScope> scope = reportScope_;
    // Everything used after the wait is a local of this coroutine, so the cleaning and the
    // detaching still complete when the notifier is gone; do not read members below the co_await.
    SharedPrefsCleaner cleaner(PrefsScope::session, prefs_,
                               std::make_shared<SecureTokenStore>(secureStore_));
    try {
        QCoro::Task<void> cleaning = cleaner.clear();
        co_await cleaning;
    } catch (...) {
        devLogAs<SessionNotifier>(QStringLiteral("session preferences not fully cleared — ") +
                                  exceptionText(std::current_exception()));
    }
    // The scope outlives the notifier, so this holds after a session reset too.
    detachUserScope(*scope);
    devLogAs<SessionNotifier>(QStringLiteral("session cleared"));
}

// An update without an id inherits the current one: with user 42 signed in, a profile whose id is
// empty is stored as 42. Persisting the empty id would make the next restore() with a token clear
// the session.
void SessionNotifier::updateUser(const User& user) {
    const QString currentId = state().userId();
    User next = user;
    if (user.id.isEmpty() && !currentId.isEmpty()) {
        devLogAs<SessionNotifier>(
            QStringLiteral("updated user has no id — keeping the current id"));
        next = user.copyWith(currentId);
    }
    setState(state().copyWith({.user = next}));
    persistUser(next);
    attachUserScope(next);
    devLogAs<SessionNotifier>(QStringLiteral("user updated to ") + next.name);
}

// The state takes the list as given while the store ignores an empty one, so after an empty update
// the two can differ until a restart reads the old list back.
void SessionNotifier::updateCompanies(const QList<Company>& companies) {
    setState(state().copyWith({.companies = companies}));
    // An empty list (a failed or partial fetch) must not wipe the stored one.
    if (!companies.isEmpty()) {
        persistCompanies(companies);
    }
    devLogAs<SessionNotifier>(
        QStringLiteral("companies list updated (%1 companies)").arg(companies.size()));
}

void SessionNotifier::updateCurrentCompany(const Company& company) {
    setState(state().copyWith({.currentCompany = company}));
    persistCurrentCompany(company);
    syncUserInfoTag();
    devLogAs<SessionNotifier>(QStringLiteral("current company updated to ") +
                              company.name.value_or(QStringLiteral("null")));
}

void SessionNotifier::onCompanyCreated(const Company& company) {
    addCompany(company, true);
}

void SessionNotifier::onNewCompanyReceived(const Company& company) {
    addCompany(company, !state().currentCompany.has_value());
}

// Replaces by id and moves the company to the end: [A, B] plus a newer A gives [B, A]. Two
// companies without an id compare equal, so an id-less one replaces another.
void SessionNotifier::addCompany(const Company& company, bool makeCurrent) {
    QList<Company> companies;
    for (const Company& existing : state().companies) {
        if (existing.id != company.id) {
            companies.append(existing);
        }
    }
    companies.append(company);
    SessionState::Changes changes{.hasCompany = true, .companies = companies};
    if (makeCurrent) {
        changes.currentCompany = company;
    }
    setState(state().copyWith(changes));
    persistCompanies(companies);
    persistBool(keys::hasCompany(), true);
    if (makeCurrent) {
        persistCurrentCompany(company);
        syncUserInfoTag();
    }
    devLogAs<SessionNotifier>(
        QStringLiteral("company added — %1 (%2) %3")
            .arg(company.name.value_or(QStringLiteral("null")),
                 company.id.value_or(QStringLiteral("null")),
                 makeCurrent
                     ? QStringLiteral("set as currentCompany")
                     : QStringLiteral("appended to companies[] (active company unchanged)")));
}

// Swallows a failed write, so saveSession() goes on and publishes the session anyway. The local
// copy of the pointer keeps the store alive during the write.
QCoro::Task<void> SessionNotifier::persistToken(QString token) {
    const std::shared_ptr<SecureStore> store = secureStore_;
    try {
        QCoro::Task<void> writing = store->write(SecureTokenStore::tokenKey(), token);
        co_await writing;
    } catch (...) {
        devLogAs<SessionNotifier>(
            QStringLiteral("could not store the token — the session is kept in "
                           "memory for this run only: ") +
            exceptionText(std::current_exception()));
    }
}

void SessionNotifier::persistUser(const User& user) {
    if (SharedPrefUtils* p = prefs()) {
        QCoro::Task<void> writing =
            logFailure(p->saveObject([](const User& u) { return u.toJson(); }, user), keys::user());
        Q_UNUSED(writing);
    }
}

void SessionNotifier::persistFlags(const SessionState& state) {
    persistBool(keys::hasCompany(), state.hasCompany);
    persistBool(keys::hasInvitation(), state.hasInvitation);
    persistBool(keys::hasExternalConversation(), state.hasExternalConversation);
}

void SessionNotifier::persistCompanies(const QList<Company>& companies) {
    QJsonArray list;
    for (const Company& company : companies) {
        list.append(company.toJson());
    }
    persistString(keys::companies(), compactJsonText(list));
}

// The id is also stored under its own key, so both entries have to change together; a company
// without an id writes an empty string there.
void SessionNotifier::persistCurrentCompany(const Company& company) {
    persistString(keys::currentCompany(), compactJsonText(company.toJson()));
    persistString(keys::companyId(), company.id.value_or(QString()));
}

void SessionNotifier::persistBool(const QString& key, bool value) {
    if (SharedPrefUtils* p = prefs()) {
        QCoro::Task<void> writing = logFailure(p->saveBool(key, value), key);
        Q_UNUSED(writing);
    }
}

void SessionNotifier::persistString(const QString& key, const QString& value) {
    if (SharedPrefUtils* p = prefs()) {
        QCoro::Task<void> writing = logFailure(p->saveString(key, value), key);
        Q_UNUSED(writing);
    }
}

void SessionNotifier::attachUserScope(const std::optional<User>& user) {
    if (!user) {
        return;
    }
    reportScope_->setUser(user->email, user->id, user->name);
    if (!user->role.isEmpty()) {
        reportScope_->setRoleTag(user->role);
    }
    syncUserInfoTag();
}

// Takes the scope as an argument because clearSession() calls it when reportScope_ may already be
// gone with the notifier.
void SessionNotifier::detachUserScope(ErrorReportScope& scope) {
    scope.clearUser();
    scope.removeRoleTag();
    scope.removeUserInfoTag();
}

// Reads the published state, not a parameter, so a caller that has not yet called setState() would
// tag the old user or company.
void SessionNotifier::syncUserInfoTag() {
    const SessionState& current = state();
    if (!current.user) {
        return;
    }
    const std::optional<QString> companyId =
        current.currentCompany ? current.currentCompany->id : std::nullopt;
    reportScope_->setUserInfoTag({
        {QStringLiteral("user_id"), current.user->id},
        {QStringLiteral("company_id"),
         companyId ? QJsonValue(*companyId) : QJsonValue(QJsonValue::Null)},
    });
}

// Fills the owner id only where none is recorded, so a stored one is never overwritten here, and a
// user without an id is not recorded.
void SessionNotifier::backfillSessionOwner(const std::optional<User>& user) {
    SharedPrefUtils* p = prefs();
    if (!user || user->id.isEmpty() || !p) {
        return;
    }
    if (!p->getString(keys::lastSessionUserId()).value_or(QString()).isEmpty()) {
        return;
    }
    persistString(keys::lastSessionUserId(), user->id);
    devLogAs<SessionNotifier>(QStringLiteral("backfilled session owner from restored session"));
}
