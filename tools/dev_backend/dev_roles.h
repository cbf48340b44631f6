#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class FakeBackend;

// The roles of each company and the permission catalogue. Every company starts with Owner,
// Manager, Staff, Contractor and Intern (a system type the client does not know); a
// membership's "owner" holds Owner and "member" holds Staff.
class DevRoles : public QObject {
    Q_OBJECT
public:
    struct Role {
        QString id;
        QString name;
        QString slug;
        QString systemType;
        QStringList permissions;
        QString createdAt;
    };

    static DevRoles& of(FakeBackend& backend);

    QList<Role>& rolesOf(const QString& companyId);
    Role* role(const QString& companyId, const QString& roleId);
    // The role a membership holds.
    const Role& membershipRole(const QString& companyId, const QString& membershipRole);
    static QJsonObject roleJson(const Role& role);
    static QJsonObject listItemJson(const QString& companyId, const Role& role);
    // Groups of sub-groups; every slug with its default per system type.
    static QJsonArray catalogue();
    static QStringList allSlugs();

private:
    explicit DevRoles(FakeBackend& backend);

    QHash<QString, QList<Role>> roles_;
};
