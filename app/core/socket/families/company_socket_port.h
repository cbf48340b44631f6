#pragma once

#include "features/company/domain/role.h"
#include "framework/state/provider.h"

#include <QCoroTask>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

// A company as the NewCompany event carries it: its id (none when the object has none),
// its name, and the object itself, from which the session builds its company.
struct CompanyFrame {
    std::optional<QString> id;
    QString name;
    QJsonObject data;

    static CompanyFrame fromJson(const QJsonObject& json);
};

// What the socket families do to the session's companies; the company feature applies it
// to the session and the current company of the container.
class CompanySocketPort {
public:
    virtual ~CompanySocketPort() = default;

    // Adds the company to the session's list (replacing one with the same id); it becomes
    // current only when the session has none. Throws when the company does not parse.
    virtual void onNewCompanyReceived(const CompanyFrame& company) = 0;
    // The company list is fetched again when next read.
    virtual void invalidateCompanyList() = 0;
    // The current company takes the role (and its name as role name) and is stored;
    // nothing without a current company.
    virtual QCoro::Task<void> updateCurrentCompanyRole(Role role) = 0;
};

// Defined by the company feature, which implements the port.
extern const Provider<std::shared_ptr<CompanySocketPort>> companySocketPortProvider;
