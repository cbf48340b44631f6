/*
 * Signs in to a seeded backend as the app would and runs the app's own data sources against it, so
 * that the backend's answers are read by the code that has to understand them. The fixture sets up
 * preferences and the auth repository; signing in asks for a code, takes it from the backend's
 * accounts and exchanges it for a session. Tests that call protected data put the returned token
 * into the harness first, since signing in does not do so. Each test, and each round of the
 * sign-in loop, builds a new world, so what one writes cannot reach another.
 */
#include "api_harness.h"

#include "core/device/device_repository.h"
#include "dev_accounts.h"
#include "dev_chat_world.h"
#include "dev_world.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/auth/data/remote/auth_repository_impl.h"
#include "features/auth/domain/auth_enums.h"
#include "features/auth/domain/auth_identifier.h"
#include "features/auth/domain/login_response.h"
#include "features/company/data/company_remote_data_source.h"
#include "features/conversation/data/datasources/message_remote_data_source.h"
#include "features/member/data/datasources/member_remote_datasource.h"
#include "features/role_permission/data/datasources/role_permission_remote_datasource.h"
#include "features/ticket_template/data/datasources/ticket_template_remote_datasource.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"
#include "test_dirs.h"
#include "utils/shared_pref_utils.h"

#include "features/attachment/data/datasources/attachment_remote_data_source_impl.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Answers with fixed values, so a sign-in does not depend on the machine the tests run on.
class ContractDeviceRepository final : public DeviceRepository {
public:
    QCoro::Task<QString> getDeviceId() override { co_return QStringLiteral("contract-device"); }
    QCoro::Task<DeviceInfo> getDeviceInfo() override {
        co_return DeviceInfo{QStringLiteral("contract-device"), DevicePlatform::desktop,
                             QStringLiteral("Contract Desk")};
    }
    QCoro::Task<QString> getDeviceName() override { co_return QStringLiteral("Contract Desk"); }
    DevicePlatform getPlatform() const override { return DevicePlatform::desktop; }
};

// Starts out signed out. A test calls signIn() and then stores the token in h.tokens itself when
// the calls that follow need a session.
struct DevWorld {
    DevWorld() {
        seedWorld(h.backend);
        prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
        // Initialised before the auth repository is given the preferences.
        runTask(prefs->init());
        auth = std::make_unique<AuthRepositoryImpl>(
            *h.service, std::make_shared<ContractDeviceRepository>(), h.time, prefs);
    }

    // Requests a code, reads it from the world as a person reads the console, signs in.
    LoginResponse signIn(const AuthIdentifier& identifier) {
        auto asked = runTask(auth->requestOtp(identifier, OtpType::login));
        // EXPECT is used in this helper because the fatal ASSERT macros return without a value and
        // do not compile in a function that returns one.
        EXPECT_TRUE(asked && asked->isSuccess());
        // The code is looked up with the same purpose, field and value it was requested for, and
        // only after the request has finished, since that request creates it.
        const auto code = DevAccounts::of(h.backend).pendingCode(
            QStringLiteral("login"), {identifier.field, identifier.value});
        EXPECT_TRUE(code.has_value());
        // A missing code is sent as an empty string: the expectation above has already reported
        // it, and value() would throw here instead.
        auto response = runTask(auth->loginWithOtp(identifier, code.value_or(QString()), {}));
        EXPECT_TRUE(response.has_value());
        // With no answer the caller gets a default response, so tests check the token before they
        // use it.
        return response.value_or(LoginResponse{});
    }

    TestDirs dirs;
    ApiHarness h;
    std::shared_ptr<SharedPrefUtils> prefs;
    // Declared last, so it is destroyed first, while the service it was built from still exists.
    std::unique_ptr<AuthRepositoryImpl> auth;
};

} // namespace

TEST(DevWorldContract, SignInByEmailOrPhoneGivesTheSessionTheAppReads) {
    const AuthIdentifier identifiers[] = {
        {QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")},
        {QStringLiteral("phone"), QStringLiteral("9421234567")},
    };
    for (const AuthIdentifier& identifier : identifiers) {
        SCOPED_TRACE(identifier.field.toStdString());
        // A new world for each identifier, so the code and session of the first sign-in cannot
        // help the second.
        DevWorld world;
        const LoginResponse response = world.signIn(identifier);
        ASSERT_TRUE(response.token.has_value());
        EXPECT_FALSE(response.token->isEmpty());
        ASSERT_TRUE(response.user.has_value());
        // The same email is expected after the phone sign-in, which shows that both identifiers
        // lead to one account.
        EXPECT_EQ(response.user->email, QStringLiteral("aungminthu@shwepyitrading.com.mm"));
        // Comparing with a filled optional makes a missing value fail as well as false.
        EXPECT_EQ(response.hasCompany, std::optional<bool>(true));
        ASSERT_TRUE(response.companies.has_value());
        EXPECT_EQ(response.companies->size(), 3);
        ASSERT_TRUE(response.currentCompany.has_value());
        EXPECT_FALSE(response.currentCompany->id.value_or(QString()).isEmpty());
    }
}

TEST(DevWorldContract, TheSignedInUserListsAndCreatesCompanies) {
    DevWorld world;
    const LoginResponse response = world.signIn(
        {QStringLiteral("email"), QStringLiteral("sumyatnoe@goldenlandlogistics.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    CompanyRemoteDataSource companies(*world.h.service, world.h.time);

    auto listed = runTask(companies.getCompanies());
    ASSERT_TRUE(listed && listed->isSuccess());
    // Asserted, not just expected, because first() below must not be called on an empty list.
    ASSERT_EQ(listed->data()->size(), 1);
    const Company company = listed->data()->first();
    EXPECT_EQ(company.name, QStringLiteral("Golden Land Logistics Co., Ltd."));

    auto created = runTask(companies.createCompany(QStringLiteral("Mandalay Tea House")));
    ASSERT_TRUE(created && created->isSuccess());
    auto relisted = runTask(companies.getCompanies());
    ASSERT_TRUE(relisted && relisted->isSuccess());
    // One seeded company and the one just created make 2. The list is fetched again, so this
    // checks what the backend kept and not just the reply to the create call.
    EXPECT_EQ(relisted->data()->size(), 2);
}

TEST(DevWorldContract, AWrongCodeIsRefusedWithoutASession) {
    DevWorld world;
    const AuthIdentifier identifier{QStringLiteral("email"),
                                    QStringLiteral("aungminthu@shwepyitrading.com.mm")};
    // A code is requested first, so a real one is pending and the refusal is about the wrong
    // digits, not about a login nobody asked for.
    auto asked = runTask(world.auth->requestOtp(identifier, OtpType::login));
    ASSERT_TRUE(asked && asked->isSuccess());
    QCoro::Task<LoginResponse> login =
        world.auth->loginWithOtp(identifier, QStringLiteral("000000"), {});
    // A refused login comes out as an exception when the task is run, while requestOtp reports
    // through its Result, so there is no isSuccess() to look at here.
    EXPECT_ANY_THROW(runTask(std::move(login)));
}

TEST(DevWorldContract, ThePickersListsReadAsTheAppsRecords) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    // The lists below are read with this session.
    world.h.tokens->setToken(*response.token);

    MemberRemoteDatasource members(*world.h.service, world.h.time);
    auto roster = runTask(members.fetchCompanySelectMembers(QStringLiteral("active")));
    ASSERT_TRUE(roster && roster->isSuccess());
    const QList<CompanyMember> rows = roster->data()->members;
    QStringList names;
    for (const CompanyMember& member : rows) {
        EXPECT_FALSE(member.id.isEmpty());
        names << member.name;
    }
    EXPECT_TRUE(names.contains(QStringLiteral("Aung Min Thu")));
    EXPECT_TRUE(names.contains(QStringLiteral("Joanna Myint")));

    AiApiService ai(*world.h.service);
    auto options = runTask(ai.getAiBehaviorOptions());
    ASSERT_TRUE(options && options->isSuccess());
    ASSERT_FALSE(options->data()->isEmpty());
    EXPECT_EQ(options->data()->first().name, QStringLiteral("Sales Assistant"));

    RolePermissionRemoteDatasource roles(*world.h.service);
    auto types = runTask(roles.getSystemRoleList());
    ASSERT_TRUE(types && types->isSuccess());
    // The size is asserted before first() is read, and the owner has to head the list, so the
    // order counts too.
    ASSERT_EQ(types->data()->size(), 7);
    EXPECT_EQ(types->data()->first().key, QStringLiteral("owner"));
}

TEST(DevWorldContract, AttachmentFilesResumeAndFollowAReplacedContent) {
    DevWorld world;
    const QString url = world.h.url(QStringLiteral("/dev-files/sample-invoice/invoice-march.pdf"));
    AttachmentRemoteDataSourceImpl files(*world.h.service);
    const QString target = world.dirs.filePath(QStringLiteral("invoice.part"));

    auto whole = runTask(files.downloadFileTo(nullptr, url, {}, target));
    ASSERT_TRUE(whole && whole->isSuccess());
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Closed before the next download writes to the same path; opening it again later reads the
    // new content from its start.
    file.close();
    EXPECT_EQ(content.size(), 48213);

    // Half of it kept: the rest comes as a range of the same content.
    ASSERT_TRUE(file.resize(20000));
    // The full download asked for the same path, so its request has to be forgotten before the
    // resumed one is counted.
    world.h.backend.clearRequests();
    auto resumed = runTask(files.downloadFileTo(nullptr, url, {}, target));
    ASSERT_TRUE(resumed && resumed->isSuccess());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    file.close();
    const auto requests =
        world.h.backend.requestsTo(QStringLiteral("/dev-files/sample-invoice/invoice-march.pdf"));
    // Exactly one request: the download resumes without asking the server anything beforehand.
    ASSERT_EQ(requests.size(), 1);
    // Byte offsets start at 0, so with 20000 bytes kept the next one wanted is number 20000, and
    // the open end asks for all the rest. If-Range makes the range conditional: the server sends
    // the part only while its content is still the one the partial came from, and otherwise the
    // whole file.
    EXPECT_EQ(requests.first().header("Range"), "bytes=20000-");
    EXPECT_FALSE(requests.first().header("If-Range").isEmpty());

    // The content is replaced on the server: the stale partial is rewritten from its start.
    ASSERT_TRUE(file.resize(20000));
    auto replaced = runTask(
        world.h.repo->post(world.h.url(QStringLiteral("/debug/files/sample-invoice/replace"))));
    ASSERT_TRUE(replaced.has_value());
    auto fresh = runTask(files.downloadFileTo(nullptr, url, {}, target));
    ASSERT_TRUE(fresh && fresh->isSuccess());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Looking at the start of the file tells a rewrite from an append: had the new content been
    // added after the kept bytes, the old content would still come first.
    EXPECT_TRUE(file.readAll().startsWith("Replaced content of sample-invoice"));
}

TEST(DevWorldContract, TemplatesListByTabAndFilterAndReopenAsWritten) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    TicketTemplateRemoteDatasource templates(*world.h.service);

    // Runs one query and returns the template names in the order the backend lists them, so the
    // comparisons below check order as well as membership. A failed query is reported here and
    // gives an empty list.
    const auto names = [&templates](TicketTemplateQuery query) {
        auto listed = runTask(templates.getTemplates(query));
        EXPECT_TRUE(listed && listed->isSuccess());
        QStringList found;
        for (const TicketTemplate& row : listed->dataOr(QList<TicketTemplate>())) {
            found << row.name;
        }
        return found;
    };
    // With the two templates of the default form layouts, the procurement committee and the
    // equipment loan.
    EXPECT_EQ(names({}).size(), 12);
    // Only the named field is set; the other filters keep their defaults.
    EXPECT_EQ(names({.tab = TicketTemplateTab::archived}),
              (QStringList{"Old purchase form", "Old helpdesk"}));
    EXPECT_EQ(names({.tab = TicketTemplateTab::external}),
              (QStringList{"IT support", "Expense claim", "Client onboarding"}));
    // The capitals are deliberate: the search has to find the name whatever its case.
    EXPECT_EQ(names({.search = QStringLiteral("LEAVE")}), QStringList{"Leave request"});
    // Two filters at once, and a template has to match both to be listed.
    EXPECT_EQ(
        names({.kind = TicketTemplateKind::supportTicket, .tab = TicketTemplateTab::internal}),
        (QStringList{"Facilities request", "General enquiry", "Bug report"}));
    EXPECT_EQ(names({.audienceType = TicketTemplateAudience::position}),
              QStringList{"Leave request"});

    // Fetched once, before the loop adds copies. The loop and the lookups after it use this list,
    // so they see the templates as they were then and the loop does not go on to copy its own
    // copies.
    auto listed = runTask(templates.getTemplates({}));
    ASSERT_TRUE(listed && listed->isSuccess());
    for (const TicketTemplate& row : *listed->data()) {
        SCOPED_TRACE(row.name.toStdString());
        EXPECT_TRUE(row.createdAt.has_value());
        auto detail = runTask(templates.getTemplate(row.id));
        ASSERT_TRUE(detail && detail->isSuccess());
        // The round trip runs from detail to form state to save request, creates a template from
        // that, reads it back and turns it into a request again. A field lost on the way, in the
        // form or in the backend, makes the two sets of form fields differ.
        const SaveTicketTemplateRequest copy =
            TicketTemplateFormState::fromDetail(*detail->data()).toRequest();
        auto created = runTask(templates.createTemplate(copy));
        ASSERT_TRUE(created && created->isSuccess());
        // The backend has to give the copy an id of its own, or the next read would return the
        // original and prove nothing.
        EXPECT_NE(created->data()->id, row.id);
        auto reopened = runTask(templates.getTemplate(created->data()->id));
        ASSERT_TRUE(reopened && reopened->isSuccess());
        EXPECT_EQ(TicketTemplateFormState::fromDetail(*reopened->data()).toRequest().toFormFields(),
                  copy.toFormFields());
    }

    // Relies on the leave request being first in the list. If another template came first, the
    // check on the archived tab below would fail.
    const QString leaveId = listed->data()->first().id;
    ASSERT_TRUE(runTask(templates.archiveTemplate(leaveId))->isSuccess());
    EXPECT_TRUE(names({.tab = TicketTemplateTab::archived}).contains("Leave request"));
    ASSERT_TRUE(runTask(templates.restoreTemplate(leaveId))->isSuccess());
    // The restore is checked through the archived tab too, so the pair shows the template entering
    // and leaving it.
    EXPECT_FALSE(names({.tab = TicketTemplateTab::archived}).contains("Leave request"));

    // Found by name because ids are given by the backend. It stays empty if no template has that
    // name.
    QString laptopId;
    for (const TicketTemplate& row : *listed->data()) {
        if (row.name == QLatin1String("Laptop purchase")) {
            laptopId = row.id;
        }
    }
    auto preview = runTask(templates.getActorPreview(laptopId));
    ASSERT_TRUE(preview && preview->isSuccess());
    // Asserted so that at(0) and at(1) are valid. The second of the three steps is the expense one
    // and has two tiers.
    ASSERT_EQ(preview->data()->size(), 3);
    EXPECT_EQ(preview->data()->at(1).approverMode, TicketTemplateApproverMode::expense);
    EXPECT_EQ(preview->data()->at(1).tiers.size(), 2);
    EXPECT_FALSE(preview->data()->at(0).candidates.isEmpty());
}

TEST(DevWorldContract, MentionableUsersCheckAndSyncAgreeWithTheirList) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    MessageRemoteDataSourceImpl remote(*world.h.service, world.h.time);
    const QString slug = QStringLiteral("golden-land-shipment-log");

    auto listed = runTask(remote.getMentionableUsers(slug));
    ASSERT_TRUE(listed && listed->isSuccess());
    const QList<MentionableUserModel> users = listed->dataOr(QList<MentionableUserModel>());
    ASSERT_FALSE(users.isEmpty());
    std::optional<QDateTime> newest;
    for (const MentionableUserModel& user : users) {
        // Stops the test at a user without a time, since the next line dereferences it.
        ASSERT_TRUE(user.updatedAt.has_value()) << user.id.toStdString();
        // Keeps the latest time seen. The first user is compared with itself, as newest is still
        // empty: times of 10:00, 12:00 and 11:00 give 10:00, 12:00 and 12:00.
        newest = std::max(newest.value_or(*user.updatedAt), *user.updatedAt);
    }

    // From nothing: changes to fetch, and one sync page gives the same people.
    auto cold = runTask(remote.checkMentionableUsers(std::nullopt, slug));
    ASSERT_TRUE(cold && cold->isSuccess());
    EXPECT_EQ(cold->data()->needToSync, true);
    EXPECT_FALSE(cold->data()->reset);
    auto synced = runTask(remote.syncMentionableUsers(std::nullopt, slug, std::nullopt));
    ASSERT_TRUE(synced && synced->isSuccess());
    EXPECT_EQ(synced->data()->users.size(), users.size());

    // From the newest update: nothing to do.
    const QString since = newest->toUTC().toString(Qt::ISODateWithMs);
    auto current = runTask(remote.checkMentionableUsers(since, slug));
    ASSERT_TRUE(current && current->isSuccess());
    EXPECT_EQ(current->data()->needToSync, false);
    EXPECT_FALSE(current->data()->reset);
}

TEST(DevWorldContract, TheSiteUpdatesServeRealFilesAndRefusedSendsComeBackAfterTheirCount) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    MessageRemoteDataSourceImpl remote(*world.h.service, world.h.time);
    const QString slug = QStringLiteral("shwe-pyi-site-updates");

    MessageListQuery query;
    query.slug = slug;
    auto listed = runTask(remote.getMessageList(query));
    ASSERT_TRUE(listed && listed->isSuccess());
    const QList<ChatMessageModel> messages = listed->data()->messages;
    // Each generated file starts as its format does.
    const QList<std::pair<QString, QByteArray>> expected = {
        {QStringLiteral(".jpg"), QByteArray::fromHex("ffd8ff")},
        {QStringLiteral(".png"), QByteArray::fromHex("89504e47")},
        {QStringLiteral(".pdf"), QByteArray("%PDF-")},
    };
    AttachmentRemoteDataSourceImpl files(*world.h.service);
    for (const auto& [suffix, magic] : expected) {
        QString url;
        for (const ChatMessageModel& message : messages) {
            for (const Attachment& attachment : message.attachments) {
                if (attachment.fileName.value_or(QString()).endsWith(suffix)) {
                    // The search does not stop at a match, so the last attachment with the suffix
                    // is the one downloaded.
                    url = attachment.fileUrl;
                }
            }
        }
        // An empty address means that no message carries a file of this type.
        ASSERT_FALSE(url.isEmpty()) << suffix.toStdString();
        auto bytes = runTask(files.downloadFileBytes(url));
        ASSERT_TRUE(bytes && bytes->isSuccess()) << suffix.toStdString();
        EXPECT_TRUE(bytes->data()->startsWith(magic)) << suffix.toStdString();
    }
    bool forwardedReply = false;
    bool bulletList = false;
    for (const ChatMessageModel& message : messages) {
        // Both conditions have to hold for the same message; a forwarded one and a separate reply
        // do not add up.
        forwardedReply |= message.wasForwarded && message.replyTo != nullptr;
        // The content is searched as raw text, so this matches the key and value only as written,
        // with no space after the colon.
        bulletList |= message.content.contains(QStringLiteral("\"list\":\"bullet\""));
    }
    EXPECT_TRUE(forwardedReply);
    EXPECT_TRUE(bulletList);

    // Two sends refused on purpose, then sending works again.
    auto armed = runTask(
        world.h.repo->post(world.h.url(QStringLiteral("/debug/chat")),
                           QJsonObject{{"slug", slug}, {"action", "fail_sends"}, {"count", 2}}));
    ASSERT_TRUE(armed.has_value());
    // One request is reused for the three sends, and only its text changes.
    SendMessageRequest send;
    send.slug = slug;
    send.type = QStringLiteral("text");
    QList<bool> outcomes;
    for (int i = 0; i < 3; ++i) {
        send.message = QStringLiteral("Attempt %1").arg(i);
        auto sent = runTask(remote.sendMessage(send));
        // A refused send still has to return a Result. No result at all would be a different
        // failure, so it ends the test here.
        ASSERT_TRUE(sent.has_value());
        outcomes << sent->isSuccess();
    }
    // The count of 2 is used up by attempts 0 and 1, and attempt 2 goes through with nothing reset
    // in between.
    EXPECT_EQ(outcomes, (QList<bool>{false, false, true}));
}

TEST(DevWorldContract, TheRenderingShowcaseCarriesEveryRowKindAndKeepsTheListOrder) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    MessageRemoteDataSourceImpl remote(*world.h.service, world.h.time);

    MessageListQuery query;
    query.slug = QStringLiteral("shwe-pyi-rendering-showcase");
    // The checks below see one page only, so a row beyond the first 100 would be missed.
    query.perPage = 100;
    auto listed = runTask(remote.getMessageList(query));
    ASSERT_TRUE(listed && listed->isSuccess());
    const QList<ChatMessageModel> messages = listed->data()->messages;

    // The sets are compared for equality further down, so an unexpected kind fails the test just
    // as a missing one does. The flags only need one message that fits.
    QSet<QString> systemTypes;
    QHash<QString, int> callSeconds;
    QSet<AttachmentType> quotedKinds;
    QSet<int> windows;
    bool tickOnly = false;
    bool seenPreviewCut = false;
    bool unseenPreviewCut = false;
    bool forwarded = false;
    bool fourteenLines = false;
    bool cutLongBody = false;
    bool nameless = false;
    for (const ChatMessageModel& m : messages) {
        if (m.messageType == MessageType::system) {
            systemTypes.insert(m.systemEventType.value_or(QString()));
            if (m.callDurationSeconds) {
                // A later row of the same type replaces the earlier duration, so one value is kept
                // for each kind of call.
                callSeconds.insert(*m.systemEventType, *m.callDurationSeconds);
            }
            // System rows add only their type and call length; the checks below are for ordinary
            // messages.
            continue;
        }
        if (m.replyTo) {
            // A quote without attachments is recorded as unknown, which gives text quotes a place
            // of their own in the set. Otherwise only the first attachment decides the kind.
            quotedKinds.insert(m.replyTo->attachments.isEmpty()
                                   ? AttachmentType::unknown
                                   : m.replyTo->attachments.first().type);
        }
        if (m.autoDeleteSeconds) {
            windows.insert(*m.autoDeleteSeconds);
        }
        // The tick has to be the message's only reaction and come from user 1; a tick among other
        // reactions does not count.
        tickOnly |= m.reactions.size() == 1 && m.reactions.first().type == QStringLiteral("✅") &&
                    m.reactions.first().userId == QStringLiteral("1");
        // True when more people have seen the message than are listed, for instance a count of 12
        // with 5 listed. The list must not be empty, so a bare count does not pass as a shortened
        // preview.
        seenPreviewCut |= m.seenCount > m.seenBy.size() && !m.seenBy.isEmpty();
        unseenPreviewCut |= m.unseenCount > m.unseenBy.size() && !m.unseenBy.isEmpty();
        forwarded |= m.wasForwarded;
        // Thirteen line breaks separate fourteen lines.
        fourteenLines |= m.content.count(QLatin1Char('\n')) == 13;
        cutLongBody |= m.seeMore;
        for (const MessageReaction& r : m.reactions) {
            // A missing name and an empty one are treated alike.
            nameless |= r.name.value_or(QString()).isEmpty();
        }
    }
    EXPECT_EQ(systemTypes,
              (QSet<QString>{"conversation_created", "member_invited", "member_joined",
                             "external_user_joined", "bot_added", "voice_call", "video_call",
                             "missed_call", "missed_video_call", "screen_share_started"}));
    EXPECT_EQ(callSeconds.value(QStringLiteral("video_call")), 600);
    EXPECT_TRUE(callSeconds.contains(QStringLiteral("voice_call")));
    // A text quote (no attachment), a photo, a file and a voice message.
    EXPECT_EQ(quotedKinds, (QSet<AttachmentType>{AttachmentType::unknown, AttachmentType::image,
                                                 AttachmentType::file, AttachmentType::audio}));
    // The exact set of self-delete times in the chat; messages without one were left out above.
    EXPECT_EQ(windows, (QSet<int>{1, 125}));
    EXPECT_TRUE(tickOnly);
    EXPECT_TRUE(seenPreviewCut);
    EXPECT_TRUE(unseenPreviewCut);
    EXPECT_TRUE(forwarded);
    EXPECT_TRUE(fourteenLines);
    EXPECT_TRUE(cutLongBody);
    EXPECT_TRUE(nameless);

    // Older than every other chat of the company but the photo log, so the seeded list
    // order is unchanged.
    DevChatWorld::ListFilter filter;
    filter.companyId = QStringLiteral("1");
    // Asked directly of the backend's chat world, not through the API, because the order of the
    // seeded list is what matters here.
    const QList<DevChatWorld::Conversation*> chats =
        DevChatWorld::of(world.h.backend).conversationsFor(QStringLiteral("1"), filter);
    // Two chats are the least for which size() - 2 is a valid index; with exactly two it is 0.
    ASSERT_GE(chats.size(), 2);
    EXPECT_EQ(chats[chats.size() - 2]->name, QStringLiteral("Rendering Showcase"));
    EXPECT_EQ(chats.last()->name, QStringLiteral("Photo Log"));
}

TEST(DevWorldContract, TheMediaDeskCarriesEveryAttachmentKindAndPinsOfEach) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    MessageRemoteDataSourceImpl remote(*world.h.service, world.h.time);
    const QString slug = QStringLiteral("shwe-pyi-media-desk");

    MessageListQuery query;
    query.slug = slug;
    // A single page again, so the counts below cover the first 100 messages at most.
    query.perPage = 100;
    auto listed = runTask(remote.getMessageList(query));
    ASSERT_TRUE(listed && listed->isSuccess());
    QSet<AttachmentType> kinds;
    QStringList names;
    bool purged = false;
    int withoutAttachments = 0;
    QStringList selfDeleting;
    for (const ChatMessageModel& m : listed->data()->messages) {
        // Counts messages that claim to be something other than text but arrive with nothing
        // attached.
        if (m.messageType != MessageType::text && m.attachments.isEmpty()) {
            ++withoutAttachments;
        }
        // Messages sent by user 1 are left out, so only self-deleting ones from others are tried
        // below.
        if (m.autoDeleteSeconds && m.senderId != QStringLiteral("1")) {
            selfDeleting << m.id;
        }
        for (const Attachment& a : m.attachments) {
            kinds << a.type;
            names << a.fileName.value_or(QString());
            purged = purged || a.isPurged;
        }
    }
    // No separate kind appears for video: the set is exact and the names below include an mp4, so
    // the clip has to arrive as one of these three.
    EXPECT_EQ(kinds, (QSet<AttachmentType>{AttachmentType::image, AttachmentType::audio,
                                           AttachmentType::file}));
    for (const char* name : {"site-walk.mp4", "delivery-contract.pdf", "stock-notes.docx",
                             "photos.zip", "voice-note.wav"}) {
        EXPECT_TRUE(names.contains(QString::fromLatin1(name))) << name;
    }
    EXPECT_TRUE(purged);
    EXPECT_EQ(withoutAttachments, 2);

    // One self-deleting message starts its clock, the other is refused.
    ASSERT_EQ(selfDeleting.size(), 2);
    QList<bool> started;
    for (const QString& id : selfDeleting) {
        auto start = runTask(remote.startAutoDelete(id));
        ASSERT_TRUE(start.has_value());
        started << start->isSuccess();
    }
    // Counting leaves open which of the two is refused, so the test does not depend on their order
    // in the list.
    EXPECT_EQ(started.count(true), 1);
    EXPECT_EQ(started.count(false), 1);

    auto pinned = runTask(remote.getPinnedMessages(slug, 1));
    ASSERT_TRUE(pinned && pinned->isSuccess());
    EXPECT_EQ(pinned->data()->messages.size(), 4);
}

TEST(DevWorldContract, RolesAgreeWithTheSessionAndWritesKeepNamesUnique) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value() && response.currentCompany.has_value());
    world.h.tokens->setToken(*response.token);
    const Company company = *response.currentCompany;
    const QString companyId = company.id.value_or(QString());

    RolePermissionRemoteDatasource roles(*world.h.service);
    auto current = runTask(roles.getCurrentRole());
    ASSERT_TRUE(current && current->isSuccess() && current->data()->has_value());
    // The data is a pointer to an optional role, because a user may have none. The first star
    // reaches the optional and the second the role, and both were checked above.
    const RoleDetail role = **current->data();
    ASSERT_TRUE(company.role.has_value());
    EXPECT_EQ(role.id, company.role->id.value_or(QString()))
        << "the session's role is the server's";
    // The lists are compared as they stand, so the session and the role call have to give the
    // permissions in the same order.
    EXPECT_EQ(role.permissions, company.role->permissions.value_or(QStringList()));

    auto catalogue = runTask(roles.getPermissionGroups());
    ASSERT_TRUE(catalogue && catalogue->isSuccess());
    QStringList slugs;
    // The groups are flattened into one list of slugs, since it matters here only that each one
    // exists, not which group holds it.
    for (const PermissionGroup& group : *catalogue->data()) {
        for (const PermissionItem& item : group.allPermissions()) {
            slugs << item.slug;
        }
    }
    for (const char* slug : {"view_roles", "create_roles", "edit_roles", "view_department",
                             "invite_user", "edit_company"}) {
        EXPECT_TRUE(slugs.contains(QLatin1String(slug))) << slug;
    }

    auto list = runTask(roles.getRoleList(companyId));
    ASSERT_TRUE(list && list->isSuccess());
    QStringList types;
    for (const RoleListItem& item : *list->data()) {
        // A role without a system type adds an empty string, so it still takes its place in the
        // comparison below.
        types << item.systemType.value_or(QString());
    }
    // The last two are the positions the request templates name.
    EXPECT_EQ(types, (QStringList{"owner", "management", "staff", "contractor", "intern", "staff",
                                  "staff"}));

    // The name is already taken, so the store is refused and the message holds a code, not a
    // sentence.
    auto taken = runTask(roles.storeRole(companyId, "staff", {"view_user"}, std::nullopt));
    ASSERT_TRUE(taken && !taken->isSuccess());
    EXPECT_EQ(taken->failure()->message, QStringLiteral("role_already_exists"));
    // No role has the id 999, so the update has to fail and not create one.
    auto missing =
        runTask(roles.updateRole(companyId, "Ghost", {"view_user"}, "999", std::nullopt));
    ASSERT_TRUE(missing && !missing->isSuccess());
    EXPECT_EQ(missing->failure()->message, QStringLiteral("role_not_found"));
    auto stored =
        runTask(roles.storeRole(companyId, "Night shift", {"view_user"}, QString("staff")));
    ASSERT_TRUE(stored && stored->isSuccess());
    // The lower-case search has to find "Night shift" and nothing else, which also shows that the
    // new role was kept.
    auto after = runTask(roles.getRoleList(companyId, QString("night")));
    ASSERT_TRUE(after && after->isSuccess());
    ASSERT_EQ(after->data()->size(), 1);
    EXPECT_EQ(after->data()->first().permissions, QStringList{"view_user"});
}

TEST(DevWorldContract, ShwePyisKeysConnectAndDisconnectAsTheAppReadsThem) {
    DevWorld world;
    const LoginResponse response =
        world.signIn({QStringLiteral("email"), QStringLiteral("aungminthu@shwepyitrading.com.mm")});
    ASSERT_TRUE(response.token.has_value());
    world.h.tokens->setToken(*response.token);
    AiApiService ai(*world.h.service);

    auto configs = runTask(ai.getLlmConfigs());
    ASSERT_TRUE(configs && configs->isSuccess());
    // One provider is connected from the seed. The test adds and removes another one, so this one
    // stays as it was.
    ASSERT_EQ(configs->data()->size(), 1);
    EXPECT_EQ(configs->data()->first().provider, QStringLiteral("chatgpt"));
    EXPECT_TRUE(configs->data()->first().isConnected());

    auto refused = runTask(ai.testApiKey(QStringLiteral("not-a-key"), QStringLiteral("claude")));
    ASSERT_TRUE(refused);
    // Unlike the role errors above, this text is a full sentence.
    EXPECT_EQ(refused->error(), QStringLiteral("The API key is invalid."));
    auto saved =
        runTask(ai.testApiKey(QStringLiteral("sk-claude-1234567890"), QStringLiteral("claude")));
    ASSERT_TRUE(saved && saved->isSuccess());
    EXPECT_TRUE(saved->data()->id.has_value());

    // Removes the provider that was connected just above, so it has to come after the accepted
    // key.
    auto removed = runTask(ai.disconnectProvider(QStringLiteral("claude")));
    ASSERT_TRUE(removed && removed->isSuccess());
    // Asked for the seeded provider, whose models have to be there still after the other one was
    // disconnected.
    auto models = runTask(ai.getLlmModels(QStringLiteral("chatgpt")));
    ASSERT_TRUE(models && models->isSuccess());
    EXPECT_FALSE(models->data()->isEmpty());
    auto behaviour = runTask(ai.getBotBehavior());
    ASSERT_TRUE(behaviour && behaviour->isSuccess());
    EXPECT_TRUE(behaviour->data()->gem.has_value());
    auto options = runTask(ai.getBotBehaviorOptions());
    ASSERT_TRUE(options && options->isSuccess());
    // The first category is checked by its key, so the order of the options matters here.
    EXPECT_EQ(options->data()->categories.first().key, QStringLiteral("gender"));
}
