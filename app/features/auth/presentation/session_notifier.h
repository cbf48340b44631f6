#pragma once

#include "features/auth/domain/session_state.h"

#include "framework/state/notifier.h"

#include <QCoroTask>

#include <memory>

class ErrorReportScope;
class SecureStore;
class SharedPrefUtils;
struct LoginResponse;

// The only writer of the session: fills it from sign-in, the stores and the company
// operations, persists it (preferences, token in the secure store) and keeps the
// error-report user scope in step. A new session is published only once its token has
// reached the secure store (or was refused by it); preference writes are not awaited.
class SessionNotifier : public Notifier<SessionState> {
public:
    static constexpr char logName[] = "SessionNotifier";
    SessionNotifier();
    ~SessionNotifier() override;

    // Loads the stored session. The token comes from the secure store, so the restore may
    // finish after the call returns; isRestoring() tells until then.
    void restoreSession();
    bool isRestoring() const { return restoring_; }

    // Stores the token, then publishes the session, so nothing that the new session starts
    // can read the store before the token is in it. A store that refuses the token keeps
    // the session in memory for this run (logged); it is never reported as saved.
    QCoro::Task<void> saveSession(LoginResponse reply);
    // Empties the state, runs the session-scope preference cleaner (token included) and
    // detaches the error-report user.
    QCoro::Task<void> clearSession();
    void updateUser(const User& user);
    void updateCompanies(const QList<Company>& companies);
    void updateCurrentCompany(const Company& company);
    // A company the user just created: added and made current.
    void onCompanyCreated(const Company& company);
    // A company that arrived by socket: added; current only when none is.
    void onNewCompanyReceived(const Company& company);

protected:
    SessionState build(Ref& ref) override;

private:
    QCoro::Task<void> restore();
    // Never throws: a refusal is logged and the token stays in the state only.
    QCoro::Task<void> persistToken(QString token);
    void persistUser(const User& user);
    void persistFlags(const SessionState& state);
    void persistCompanies(const QList<Company>& companies);
    void persistCurrentCompany(const Company& company);
    void persistBool(const QString& key, bool value);
    void persistString(const QString& key, const QString& value);
    QList<Company> restoreCompanies() const;
    std::optional<Company> restoreCurrentCompany() const;
    void addCompany(const Company& company, bool makeCurrent);
    void attachUserScope(const std::optional<User>& user);
    static void detachUserScope(ErrorReportScope& scope);
    void syncUserInfoTag();
    void backfillSessionOwner(const std::optional<User>& user);
    // Null (with a log line) while the preference store is not loaded.
    SharedPrefUtils* prefs() const;

    std::shared_ptr<SharedPrefUtils> prefs_;
    std::shared_ptr<SecureStore> secureStore_;
    std::shared_ptr<ErrorReportScope> reportScope_;
    bool restoring_ = false;
};
