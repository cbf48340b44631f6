#include "core/socket/families/company_socket_port.h"

#include "core/socket/families/family_payload.h"

namespace {

// The session store of companies is not built yet: there is nothing to add or patch.
class UnavailableCompanySocketPort final : public CompanySocketPort {
public:
    void onNewCompanyReceived(const CompanyFrame&) override {}
    void invalidateCompanyList() override {}
    QCoro::Task<void> updateCurrentCompanyRole(Role) override { co_return; }
};

} // namespace

CompanyFrame CompanyFrame::fromJson(const QJsonObject& json) {
    CompanyFrame company;
    const QString id = jsonValueText(json.value(QLatin1String("id")));
    if (!id.isEmpty()) {
        company.id = id;
    }
    company.name = jsonValueText(json.value(QLatin1String("name")));
    company.data = json;
    return company;
}

const Provider<std::shared_ptr<CompanySocketPort>> companySocketPortProvider(
    [](Ref&) -> std::shared_ptr<CompanySocketPort> {
        return std::make_shared<UnavailableCompanySocketPort>();
    },
    {.name = "companySocketPort"});
