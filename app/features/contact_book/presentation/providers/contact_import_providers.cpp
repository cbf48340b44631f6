/*
 * Wires up the spreadsheet import: one provider builds the repository from a remote source and a
 * sheet reader, and two more create the notifiers for the import and its template.
 */
#include "features/contact_book/presentation/providers/contact_import_providers.h"

#include "base_repositories/api/base_api_service.h"
#include "features/contact_book/data/datasources/contact_import_remote_datasource.h"
#include "features/contact_book/data/repositories/contact_import_repository_impl.h"
#include "features/contact_book/data/services/member_import_sheet_reader.h"
#include "shared/env.h"

const Provider<std::shared_ptr<ContactImportRepository>> contactImportRepositoryProvider(
    [](Ref&) -> std::shared_ptr<ContactImportRepository> {
        Env::defaultUrl();
        // Both parts are made here and handed over, so code reading this provider depends on the
        // ContactImportRepository type alone.
        return std::make_shared<ContactImportRepositoryImpl>(
            std::make_shared<ContactImportRemoteDatasource>(BaseAPIService::shared()),
            std::make_shared<MemberImportSheetReader>());
    },
    {.name = "contactImportRepository"});

const NotifierProvider<ContactExcelImportNotifier>
    contactExcelImportProvider({.name = "contactExcelImport", .autoDispose = true});

const NotifierProvider<MemberImportTemplateNotifier>
    memberImportTemplateProvider({.name = "memberImportTemplate", .autoDispose = true});
