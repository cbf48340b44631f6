/*
 * Builds the English and Myanmar catalogues and answers label lookups by key. Each language's
 * UTF-8 table is converted once into an array indexed by AppTextKey, and one set of area groups is
 * built over that array. A catalogue holds only its name and pointers to these two shared objects,
 * so creating another one converts no texts. The label methods are generated from the key list by
 * two macros near the end. Widgets reach a catalogue through their nearest scope, while
 * lookupAppLocalizations creates one from a language code.
 */
#include "l10n/app_localizations.h"

#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/app_text_tables.h"
#include "l10n/texts/ai_api_texts.h"
#include "l10n/texts/ai_mention_texts.h"
#include "l10n/texts/ai_texts.h"
#include "l10n/texts/ai_usage_policy_texts.h"
#include "l10n/texts/api_integration_texts.h"
#include "l10n/texts/ask_texts.h"
#include "l10n/texts/attachment_texts.h"
#include "l10n/texts/auth_texts.h"
#include "l10n/texts/business_infra_texts.h"
#include "l10n/texts/call_texts.h"
#include "l10n/texts/chatting_policy_texts.h"
#include "l10n/texts/client_invitation_texts.h"
#include "l10n/texts/company_texts.h"
#include "l10n/texts/contact_book_texts.h"
#include "l10n/texts/conversation_texts.h"
#include "l10n/texts/deposit_texts.h"
#include "l10n/texts/document_texts.h"
#include "l10n/texts/event_calendar_texts.h"
#include "l10n/texts/expense_approver_texts.h"
#include "l10n/texts/image_markup_texts.h"
#include "l10n/texts/knowledge_texts.h"
#include "l10n/texts/meeting_minute_texts.h"
#include "l10n/texts/member_texts.h"
#include "l10n/texts/notes_texts.h"
#include "l10n/texts/notification_texts.h"
#include "l10n/texts/organization_chart_texts.h"
#include "l10n/texts/profile_texts.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/role_permission_texts.h"
#include "l10n/texts/settings_texts.h"
#include "l10n/texts/shell_texts.h"
#include "l10n/texts/storage_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "l10n/texts/todo_texts.h"
#include "l10n/texts/token_management_texts.h"
#include "l10n/texts/translate_texts.h"
#include "l10n/texts/voice_ai_integration_texts.h"
#include "l10n/texts/widgets_texts.h"

#include <stdexcept>

namespace {

using TextArray = std::array<QString, kAppTextKeyCount>;

// Position i of the result holds the text at position i of the table, so the key order of the
// table carries over and an AppTextKey can index either one.
TextArray toQStrings(const AppTextsByKey& utf8) {
    TextArray texts;
    for (std::size_t i = 0; i < kAppTextKeyCount; ++i) {
        texts[i] = QString::fromUtf8(utf8[i]);
    }
    return texts;
}

// Converted once per language; catalogues share them.
const QString* englishTexts() {
    // A function-local static: converted on the first call, with concurrent first calls waiting
    // for it, and kept until the program ends. That lifetime is what lets catalogues and groups
    // hold the bare pointer.
    static const TextArray texts = toQStrings(appTextsEn());
    return texts.data();
}

// The Myanmar table is converted only when something first asks for it, so a run that stays in
// English never builds this array.
const QString* myanmarTexts() {
    static const TextArray texts = toQStrings(appTextsMy());
    return texts.data();
}

// Puts a name into a label template. With "Call {name}" and "Ann", the placeholder is found at 5
// and the result is "Call Ann". Only the first placeholder is filled, and a template without one
// comes back unchanged.
QString fillName(const QString& text, const QString& name) {
    // One pass over the template: a name that itself holds "{name}" stays as it is.
    QString result = text;
    const qsizetype at = result.indexOf(QLatin1String("{name}"));
    if (at >= 0) {
        // 6 is the length of "{name}"; the two must change together.
        result.replace(at, 6, name);
    }
    return result;
}

} // namespace

// The areas' labels of one language.
struct AppTextGroups {
    // Every group gets the start of the whole array, not a slice of its own, because the generated
    // methods index by the global AppTextKey value. A new area needs a member here, its entry in
    // this initialiser list and an accessor in AppLocalizations.
    explicit AppTextGroups(const QString* texts)
        : ai(texts), ai_api(texts), ai_mention(texts), ai_usage_policy(texts), ask(texts),
          attachment(texts), auth(texts), business_infra(texts), call(texts),
          chatting_policy(texts), client_invitation(texts), company(texts), contact_book(texts),
          conversation(texts), deposit(texts), document(texts), event_calendar(texts),
          expense_approver(texts), meeting_minute(texts), member(texts), organization_chart(texts),
          request_ticket(texts), role_permission(texts), shell(texts), storage(texts),
          ticket_template(texts), todo(texts), translate(texts), voice_ai_integration(texts),
          widgets(texts), notes(texts), image_markup(texts), knowledge(texts), notification(texts),
          profile(texts), settings(texts), token_management(texts), api_integration(texts) {}

    AiTexts ai;
    AiApiTexts ai_api;
    AiMentionTexts ai_mention;
    AiUsagePolicyTexts ai_usage_policy;
    AskTexts ask;
    AttachmentTexts attachment;
    AuthTexts auth;
    BusinessInfraTexts business_infra;
    CallTexts call;
    ChattingPolicyTexts chatting_policy;
    ClientInvitationTexts client_invitation;
    CompanyTexts company;
    ContactBookTexts contact_book;
    ConversationTexts conversation;
    DepositTexts deposit;
    DocumentTexts document;
    EventCalendarTexts event_calendar;
    ExpenseApproverTexts expense_approver;
    MeetingMinuteTexts meeting_minute;
    MemberTexts member;
    OrganizationChartTexts organization_chart;
    RequestTicketTexts request_ticket;
    RolePermissionTexts role_permission;
    ShellTexts shell;
    StorageTexts storage;
    TicketTemplateTexts ticket_template;
    TodoTexts todo;
    TranslateTexts translate;
    VoiceAiIntegrationTexts voice_ai_integration;
    WidgetTexts widgets;
    NotesTexts notes;
    ImageMarkupTexts image_markup;
    KnowledgeTexts knowledge;
    NotificationTexts notification;
    ProfileTexts profile;
    SettingsTexts settings;
    TokenManagementTexts token_management;
    ApiIntegrationTexts api_integration;
};

namespace {

const AppTextGroups* englishGroups() {
    // englishTexts() runs inside this initialiser, so the text array is complete before the groups
    // are. Statics are destroyed in reverse order, hence the groups go first and never outlive the
    // array they are built on.
    static const AppTextGroups groups(englishTexts());
    return &groups;
}

const AppTextGroups* myanmarGroups() {
    static const AppTextGroups groups(myanmarTexts());
    return &groups;
}

} // namespace

// Takes no ownership of texts or groups and the destructor frees neither. Both must belong to the
// same language, otherwise common labels and area labels would come out in different ones.
AppLocalizations::AppLocalizations(QString localeName, const QString* texts,
                                   const AppTextGroups* groups)
    : localeName_(std::move(localeName)), texts_(texts), groups_(groups) {
}

AppLocalizations::~AppLocalizations() = default;

const AppLocalizations* AppLocalizations::of(const QWidget* widget) {
    const AppLocalizationsScope* scope = AppLocalizationsScope::nearest(widget);
    // Hands out the address of the scope's own catalogue object, not a copy, so read it at the
    // point of use and do not keep it beyond the scope.
    return scope ? &scope->localizations() : nullptr;
}

const AppLocalizations& AppLocalizations::orEnglish(const QWidget* widget) {
    if (const AppLocalizations* scoped = of(widget)) {
        return *scoped;
    }
    // Built on the first lookup that finds no scope, then shared by all later ones; the returned
    // reference therefore stays valid until the program ends. The text follows no language choice:
    // it is English even when "my" is stored.
    static const AppLocalizationsEn english;
    return english;
}

// The key's numeric value is the array index and is used unchecked, so it must lie from 0 to
// kAppTextKeyCount - 1.
const QString& AppLocalizations::text(AppTextKey key) const {
    return texts_[static_cast<std::size_t>(key)];
}

// This and the following accessors return a reference into the language's static groups. Nothing
// is built per call, two English catalogues give the same object, and the reference stays valid
// after the catalogue itself is gone.
const AiTexts& AppLocalizations::aiTexts() const {
    return groups_->ai;
}

const AiApiTexts& AppLocalizations::aiApiTexts() const {
    return groups_->ai_api;
}

const AiMentionTexts& AppLocalizations::aiMentionTexts() const {
    return groups_->ai_mention;
}

const AiUsagePolicyTexts& AppLocalizations::aiUsagePolicyTexts() const {
    return groups_->ai_usage_policy;
}

const AskTexts& AppLocalizations::askTexts() const {
    return groups_->ask;
}

const AttachmentTexts& AppLocalizations::attachmentTexts() const {
    return groups_->attachment;
}

const AuthTexts& AppLocalizations::authTexts() const {
    return groups_->auth;
}

const BusinessInfraTexts& AppLocalizations::businessInfraTexts() const {
    return groups_->business_infra;
}

const CallTexts& AppLocalizations::callTexts() const {
    return groups_->call;
}

const ChattingPolicyTexts& AppLocalizations::chattingPolicyTexts() const {
    return groups_->chatting_policy;
}

const ClientInvitationTexts& AppLocalizations::clientInvitationTexts() const {
    return groups_->client_invitation;
}

const CompanyTexts& AppLocalizations::companyTexts() const {
    return groups_->company;
}

const ContactBookTexts& AppLocalizations::contactBookTexts() const {
    return groups_->contact_book;
}

const ConversationTexts& AppLocalizations::conversationTexts() const {
    return groups_->conversation;
}

const KnowledgeTexts& AppLocalizations::knowledgeTexts() const {
    return groups_->knowledge;
}

const NotesTexts& AppLocalizations::notesTexts() const {
    return groups_->notes;
}

const ApiIntegrationTexts& AppLocalizations::apiIntegrationTexts() const {
    return groups_->api_integration;
}

const NotificationTexts& AppLocalizations::notificationTexts() const {
    return groups_->notification;
}

const ProfileTexts& AppLocalizations::profileTexts() const {
    return groups_->profile;
}

const TokenManagementTexts& AppLocalizations::tokenManagementTexts() const {
    return groups_->token_management;
}

const ImageMarkupTexts& AppLocalizations::imageMarkupTexts() const {
    return groups_->image_markup;
}

const DocumentTexts& AppLocalizations::documentTexts() const {
    return groups_->document;
}

const EventCalendarTexts& AppLocalizations::eventCalendarTexts() const {
    return groups_->event_calendar;
}

const ExpenseApproverTexts& AppLocalizations::expenseApproverTexts() const {
    return groups_->expense_approver;
}

const MeetingMinuteTexts& AppLocalizations::meetingMinuteTexts() const {
    return groups_->meeting_minute;
}

const MemberTexts& AppLocalizations::memberTexts() const {
    return groups_->member;
}

const OrganizationChartTexts& AppLocalizations::organizationChartTexts() const {
    return groups_->organization_chart;
}

const RequestTicketTexts& AppLocalizations::requestTicketTexts() const {
    return groups_->request_ticket;
}

const RolePermissionTexts& AppLocalizations::rolePermissionTexts() const {
    return groups_->role_permission;
}

const ShellTexts& AppLocalizations::shellTexts() const {
    return groups_->shell;
}

const DepositTexts& AppLocalizations::depositTexts() const {
    return groups_->deposit;
}

const StorageTexts& AppLocalizations::storageTexts() const {
    return groups_->storage;
}

const TicketTemplateTexts& AppLocalizations::ticketTemplateTexts() const {
    return groups_->ticket_template;
}

const TodoTexts& AppLocalizations::todoTexts() const {
    return groups_->todo;
}

const SettingsTexts& AppLocalizations::settingsTexts() const {
    return groups_->settings;
}

const TranslateTexts& AppLocalizations::translateTexts() const {
    return groups_->translate;
}

const VoiceAiIntegrationTexts& AppLocalizations::voiceAiIntegrationTexts() const {
    return groups_->voice_ai_integration;
}

// The member is named widgets, in the plural, unlike the accessor and the type.
const WidgetTexts& AppLocalizations::widgetTexts() const {
    return groups_->widgets;
}

// Common keys read through the catalogue; an area's keys through its group,
// on the same texts.
#define APP_TEXT(key)                                                                              \
    const QString& APP_TEXT_OWNER::key() const {                                                   \
        return texts_[static_cast<std::size_t>(AppTextKey::key)];                                  \
    }
// Returns by value because the text is made anew for each name, while a plain label is a reference
// into the shared array. APP_TEXT_OWNER is expanded only where a key is listed, so the same macro
// can define methods of the catalogue and of an area's class; whichever class it names needs a
// texts_ member indexed by AppTextKey.
#define APP_TEXT_WITH_NAME(key)                                                                    \
    QString APP_TEXT_OWNER::key(const QString& name) const {                                       \
        return fillName(texts_[static_cast<std::size_t>(AppTextKey::key)], name);                  \
    }
#include "l10n/keys/all.inc"
#undef APP_TEXT
#undef APP_TEXT_WITH_NAME

// Both arguments lead to the same static array, since englishGroups() itself calls englishTexts();
// the order in which they are evaluated does not matter.
AppLocalizationsEn::AppLocalizationsEn()
    : AppLocalizations(QStringLiteral("en"), englishTexts(), englishGroups()) {
}

AppLocalizationsMy::AppLocalizationsMy()
    : AppLocalizations(QStringLiteral("my"), myanmarTexts(), myanmarGroups()) {
}

// Decides by the object's class, not by localeName(): a catalogue that is not an
// AppLocalizationsMy, or derived from it, counts as not Myanmar whatever its name says.
bool isMyanmar(const AppLocalizations& catalogue) {
    return dynamic_cast<const AppLocalizationsMy*>(&catalogue) != nullptr;
}

// Only the language code counts, so "en_US" gives the English catalogue. The comparison is
// case-sensitive: "EN" throws. A code taken straight from the preferences may be unsupported and
// has to be mapped to a supported locale first.
std::unique_ptr<AppLocalizations> lookupAppLocalizations(const AppLocale& locale) {
    if (locale.languageCode == QLatin1String("en")) {
        return std::make_unique<AppLocalizationsEn>();
    }
    if (locale.languageCode == QLatin1String("my")) {
        return std::make_unique<AppLocalizationsMy>();
    }
    // The message shows the whole locale, for example "zh_Hant_TW", although the language code
    // alone caused the refusal.
    throw std::invalid_argument(
        QStringLiteral("AppLocalizations.delegate failed to load unsupported locale \"%1\". "
                       "This is likely an issue with the localizations generation tool: "
                       "it produced no catalogue for this locale.")
            .arg(locale.toString())
            .toStdString());
}
