/*
 * Declares the providers through which other code reaches the contact import repository and the
 * two import notifiers; the repository type is only forward-declared, since a shared_ptr to it
 * needs no full definition here.
 */
#pragma once

#include "features/contact_book/presentation/providers/contact_excel_import_notifier.h"
#include "features/contact_book/presentation/providers/member_import_template_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class ContactImportRepository;

extern const Provider<std::shared_ptr<ContactImportRepository>> contactImportRepositoryProvider;
extern const NotifierProvider<ContactExcelImportNotifier> contactExcelImportProvider;
extern const NotifierProvider<MemberImportTemplateNotifier> memberImportTemplateProvider;
