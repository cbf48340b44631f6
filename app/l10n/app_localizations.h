#pragma once

#include <QString>

#include <memory>

class QWidget;
struct AppLocale;

// One value per label key of keys/all.inc, in list order; defined in
// l10n/app_text_tables.h, so that adding a key changes no header of screens.
enum class AppTextKey : int;
struct AppTextGroups;
class AiTexts;
class AiApiTexts;
class AiMentionTexts;
class AiUsagePolicyTexts;
class AskTexts;
class AttachmentTexts;
class DocumentTexts;
class AuthTexts;
class BusinessInfraTexts;
class CallTexts;
class ChattingPolicyTexts;
class ClientInvitationTexts;
class CompanyTexts;
class ContactBookTexts;
class ConversationTexts;
class EventCalendarTexts;
class ExpenseApproverTexts;
class MeetingMinuteTexts;
class MemberTexts;
class OrganizationChartTexts;
class RequestTicketTexts;
class RolePermissionTexts;
class ShellTexts;
class DepositTexts;
class TokenManagementTexts;
class StorageTexts;
class TicketTemplateTexts;
class TodoTexts;
class SettingsTexts;
class TranslateTexts;
class VoiceAiIntegrationTexts;
class WidgetTexts;
class NotesTexts;
class NotificationTexts;
class ProfileTexts;
class ImageMarkupTexts;
class KnowledgeTexts;
class ApiIntegrationTexts;

// The text catalogue of one language (English or Myanmar). Screens read it at
// the point of use: AppLocalizations::of(this)->cancel() for a key of
// keys/common.inc, ->callTexts().call_dial_pad() for a key of one area's
// list (include that area's l10n/texts/ header). Immutable.
class AppLocalizations {
public:
    virtual ~AppLocalizations();
    AppLocalizations(const AppLocalizations&) = delete;
    AppLocalizations& operator=(const AppLocalizations&) = delete;

    // The catalogue of the nearest localisation scope above `widget` (a widget
    // outside every scope gets the application's), or null when there is none.
    static const AppLocalizations* of(const QWidget* widget);
    // As of(), with the English catalogue where no scope is set up (a control
    // built before the application's scope, or in a tool).
    static const AppLocalizations& orEnglish(const QWidget* widget);

    // "en" or "my".
    const QString& localeName() const { return localeName_; }

    // Any key's text, by its value; for the tables' own checks.
    const QString& text(AppTextKey key) const;

    // The labels of each area (keys/<area>.inc).
    const AiTexts& aiTexts() const;
    const AiApiTexts& aiApiTexts() const;
    const AiMentionTexts& aiMentionTexts() const;
    const AiUsagePolicyTexts& aiUsagePolicyTexts() const;
    const AskTexts& askTexts() const;
    const AttachmentTexts& attachmentTexts() const;
    const AuthTexts& authTexts() const;
    const BusinessInfraTexts& businessInfraTexts() const;
    const CallTexts& callTexts() const;
    const ChattingPolicyTexts& chattingPolicyTexts() const;
    const ClientInvitationTexts& clientInvitationTexts() const;
    const CompanyTexts& companyTexts() const;
    const ContactBookTexts& contactBookTexts() const;
    const ConversationTexts& conversationTexts() const;
    const DepositTexts& depositTexts() const;
    const DocumentTexts& documentTexts() const;
    const EventCalendarTexts& eventCalendarTexts() const;
    const ExpenseApproverTexts& expenseApproverTexts() const;
    const MeetingMinuteTexts& meetingMinuteTexts() const;
    const MemberTexts& memberTexts() const;
    const OrganizationChartTexts& organizationChartTexts() const;
    const RequestTicketTexts& requestTicketTexts() const;
    const RolePermissionTexts& rolePermissionTexts() const;
    const ShellTexts& shellTexts() const;
    const StorageTexts& storageTexts() const;
    const TicketTemplateTexts& ticketTemplateTexts() const;
    const TodoTexts& todoTexts() const;
    const SettingsTexts& settingsTexts() const;
    const TranslateTexts& translateTexts() const;
    const VoiceAiIntegrationTexts& voiceAiIntegrationTexts() const;
    const WidgetTexts& widgetTexts() const;
    const NotesTexts& notesTexts() const;
    const NotificationTexts& notificationTexts() const;
    const ProfileTexts& profileTexts() const;
    const TokenManagementTexts& tokenManagementTexts() const;
    const ImageMarkupTexts& imageMarkupTexts() const;
    const KnowledgeTexts& knowledgeTexts() const;
    const ApiIntegrationTexts& apiIntegrationTexts() const;

#define APP_TEXT(key) const QString& key() const;
#define APP_TEXT_WITH_NAME(key) QString key(const QString& name) const;
#include "l10n/keys/common.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

protected:
    // `texts` holds one text per AppTextKey, in key order, and `groups` the
    // areas' labels on the same texts; both outlive the catalogue.
    AppLocalizations(QString localeName, const QString* texts, const AppTextGroups* groups);

private:
    QString localeName_;
    const QString* texts_;
    const AppTextGroups* groups_;
};

// The English catalogue ("en").
class AppLocalizationsEn : public AppLocalizations {
public:
    AppLocalizationsEn();
};

// The Myanmar catalogue ("my").
class AppLocalizationsMy : public AppLocalizations {
public:
    AppLocalizationsMy();
};

// Whether the catalogue's texts are the Myanmar ones; code that builds texts in
// place branches on this.
bool isMyanmar(const AppLocalizations& catalogue);

// A new catalogue for the locale's language code: "en" or "my". Any other code
// is a fault of the caller and throws std::invalid_argument.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale);
