/*
 * Passes a company newly added to the user on to the company port and then has the company list
 * fetched again. A payload that cannot be used is logged and dropped, with no reload in its place.
 * The reply to the current-company check is accepted and ignored.
 */
#include "core/socket/families/company_list_socket_provider.h"

#include "core/socket/families/company_socket_port.h"
#include "core/socket/families/family_payload.h"
#include "framework/state/provider_container.h"

CompanyListSocketHandlers::CompanyListSocketHandlers(ProviderContainer& container)
    : container_(container), log_(FamilyLog::tagged(QStringLiteral("CompanyListSocket"))) {
}

void CompanyListSocketHandlers::onNewCompany(const QJsonValue& payload) {
    log_(QStringLiteral("NewCompany received"));
    const std::optional<QJsonObject> object = unwrapDataObject(payload);
    if (!object) {
        log_(QStringLiteral("Unexpected payload type: %1").arg(json_fields::typeName(payload)));
        return;
    }
    // The port call is inside the try as well as the parsing, because the port throws when it
    // cannot build its company; the list is then not invalidated.
    try {
        const CompanyFrame company = CompanyFrame::fromJson(*object);
        // The id is unset for an absent, null or empty value alike, and the dereference in the log
        // line below relies on this test.
        if (!company.id) {
            log_(QStringLiteral("Company id is null — skipping"));
            return;
        }
        // Holding the shared_ptr keeps the port alive across both calls.
        const std::shared_ptr<CompanySocketPort> port = container_.read(companySocketPortProvider);
        port->onNewCompanyReceived(company);
        port->invalidateCompanyList();
        log_(QStringLiteral("Applied NewCompany %1 (%2)").arg(*company.id, company.name));
    } catch (const std::exception& error) {
        log_(QStringLiteral("Error processing NewCompany payload: %1")
                 .arg(QString::fromUtf8(error.what())));
    }
}

void CompanyListSocketHandlers::onHasCurrentCompanyCheckResult(const QJsonValue&) {
}

const UserChannelSocketFamily companyListSocketProvider(
    userChannelFamily(FamilyLog::tagged(QStringLiteral("CompanyListSocket")),
                      [](ProviderContainer& container) {
                          // No other owner remains once this function returns, so the handlers
                          // live on through what familyHandler is given.
                          auto handlers = std::make_shared<CompanyListSocketHandlers>(container);
                          using H = CompanyListSocketHandlers;
                          ReverbHandlerMap map{
                              {QStringLiteral("NewCompany"),
                               familyHandler(handlers, &H::onNewCompany)},
                              {QStringLiteral("client-has-current-company-check"),
                               familyHandler(handlers, &H::onHasCurrentCompanyCheckResult)},
                          };
                          return SocketFamilyBinding{{}, std::move(map), [] {}};
                      }),
    {.name = "companyListSocket"});
