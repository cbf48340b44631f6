#pragma once

#include "fake_http_reply.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>

class FakeBackend;

// The people, companies and sessions of the dev backend, shared by the sign-in and the
// company areas. One lives per backend (a child of it), created by the first area that asks.
class DevAccounts : public QObject {
    Q_OBJECT
public:
    struct Device {
        QString id;
        QString platform;
        QString name;
        QString deviceId;
        QDateTime signedInAt;
    };

    struct User {
        QString id;
        QString name;
        QString email;
        QString phone; // national number, digits only
        QDate memberSince;
        QList<Device> devices;
        QString currentCompanyId;
        // The address of the profile photo; empty for none.
        QString photoUrl;
    };

    struct Company {
        QString id;
        QString name;
        QString profile;
        QString email;
        QString phone;
        QString address;
        QString description;
        QString ownerName;
        QString ownerEmail;
        int otherMembers = 0; // members who are not users of this backend
        QString llmConfigMode = QStringLiteral("company");
        bool vendor = false;
        bool wazoConfigured = false;
        QDateTime createdAt;
        QDateTime updatedAt;
        QMap<QString, QString> settings;
    };

    struct Membership {
        QString userId;
        QString companyId;
        QString role; // "owner" or "member"
        bool pending = false;
    };

    // An identifier as the app sends it: "email" or "phone" and its value.
    struct Identifier {
        QString field;
        QString value; // normalised: e-mail lower-cased, phone as national digits
    };

    enum class CodeCheck { Accepted, Wrong, Expired };

    static DevAccounts& of(FakeBackend& backend);

    FakeBackend& backend() const { return backend_; }

    // --- people ---
    const QList<User>& users() const { return users_; }
    User* user(const QString& id);
    User* userWith(const Identifier& identifier);
    User& addUser(const QString& name, const Identifier& identifier);

    // --- one-time codes ---
    QString issueCode(const QString& type, const Identifier& identifier);
    // A code is used up once accepted; an expired one is forgotten.
    CodeCheck checkCode(const QString& type, const Identifier& identifier, const QString& code);
    // The code last issued for the identifier and type, for tests.
    std::optional<QString> pendingCode(const QString& type, const Identifier& identifier) const;
    void setCodeLifetime(std::chrono::milliseconds lifetime) { codeLifetime_ = lifetime; }

    // --- sessions ---
    QString signIn(User& user, const QString& deviceId, const QString& platform,
                   const QString& deviceName);
    // The user the request's bearer token belongs to, if any.
    User* signedInUser(const FakeHttpRequest& request);
    // The device id the request's session signed in with; empty without a session.
    QString sessionDeviceId(const FakeHttpRequest& request) const;
    // A route handler that answers unauthenticated() unless the request carries a signed-in
    // user's token, and otherwise `handler` with that user.
    using UserHandler = std::function<FakeHttpReply(const FakeHttpRequest&, User&)>;
    std::function<FakeHttpReply(const FakeHttpRequest&)> signedIn(UserHandler handler);
    bool signOut(const QString& token);
    // Keeps the issued sign-ins of seeded users in `path` (loaded now, rewritten on every
    // change), so a restarted backend still accepts the tokens it gave out.
    void keepSessionsIn(const QString& path);

    // --- companies ---
    Company* company(const QString& id);
    Membership* membership(const QString& userId, const QString& companyId);
    QList<Membership> memberships(const QString& userId) const;
    Company& addCompany(const QString& name, User& owner);
    bool removeMembership(const QString& userId, const QString& companyId);

    // --- wire forms ---
    QJsonObject companyJson(const Membership& membership) const;
    QJsonObject userJson(const User& user, const QString& currentDeviceId = {}) const;
    // The reply of sign-in and registration.
    QJsonObject sessionJson(const User& user, const QString& token) const;

    // While set, POST "/company/settings" of this key answers 500 (the policy pages' failure).
    QString failingSettingKey;

    // The backend's error reply: {"message": …} with the field errors when given.
    static FakeHttpReply error(int status, const QString& message, const QString& field = {});
    static FakeHttpReply unauthenticated();

    // Parses an identifier from `email` or `phone`; the error reply when it is missing or bad.
    static std::optional<Identifier> readIdentifier(const std::function<QString(QString)>& read,
                                                    FakeHttpReply* failure);

private:
    explicit DevAccounts(FakeBackend& backend);
    void seed();
    static QString isoText(const QDateTime& time);
    static QString codeKey(const QString& type, const Identifier& identifier);
    void saveSessions() const;

    struct Code {
        QString code;
        QDeadlineTimer expiry;
    };
    struct Session {
        QString userId;
        QString deviceId;
    };

    FakeBackend& backend_;
    QList<User> users_;
    QList<Company> companies_;
    QList<Membership> memberships_;
    QHash<QString, Code> codes_;
    QHash<QString, Session> sessions_;
    QString sessionsFile_;
    std::chrono::milliseconds codeLifetime_{std::chrono::minutes(3)};
    int nextUserId_ = 1;
    int nextCompanyId_ = 1;
    int nextDeviceId_ = 1;
};
