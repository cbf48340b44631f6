/*
 * Wires quick creation to a fake HTTP backend on virtual time: the task, mention and keyword
 * sources are real, while the roster, the permissions and the socket service are replaced. Tests
 * steer it through plain fields that the overrides and the POST handler read when they run, so a
 * change counts from the next build or request. The constructor points the process-wide
 * DateTimeContext at this harness and the destructor clears it, so two harnesses must not be alive
 * at once.
 */
#include "quick_create_fixture.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/socket/reverb_providers.h"
#include "core/types/api_message_exception.h"
#include "fake_http_responder.h"
#include "features/ai_mention/data/datasources/ai_mention_remote_datasource.h"
#include "features/ai_mention/data/datasources/mentionable_keywords_local_data_source.h"
#include "features/ai_mention/presentation/providers/ai_mention_providers.h"
#include "features/member/presentation/member_providers.h"
#include "features/task/data/datasources/task_remote_datasource.h"
#include "features/task/data/repositories/task_repository_impl.h"

namespace {

class ScriptedRosterNotifier : public CompanySelectMembersNotifier {
public:
    explicit ScriptedRosterNotifier(ScriptedRoster* roster) : roster_(roster) {}

protected:
    QCoro::Task<QList<CompanyMember>> build(Ref&) override {
        // Taking the error out as it is thrown makes it fail one build only; the next build
        // returns the members.
        if (roster_->failWith) {
            std::rethrow_exception(std::exchange(roster_->failWith, nullptr));
        }
        const QList<CompanyMember> rows = roster_->members;
        co_return rows;
    }

private:
    ScriptedRoster* roster_;
};

// Yangon is 6:30 ahead of UTC, so a mix-up of local time and UTC shows in the minutes as well as
// the hours.
const QTimeZone kYangon("Asia/Yangon");

} // namespace

CompanyMember quickMember(const QString& id, const QString& name, std::optional<QString> email) {
    CompanyMember member;
    member.id = id;
    member.name = name;
    member.email = std::move(email);
    member.active = true;
    return member;
}

namespace {

// Called from the constructor's initialiser list, where a throw stops the harness from being built
// on unloaded preferences.
std::shared_ptr<SharedPrefUtils> quickCreatePrefs(const TestDirs& dirs) {
    auto prefs = std::make_shared<SharedPrefUtils>(dirs.filePath("prefs.json"));
    if (!runTask(prefs->init(), 10000)) {
        throw std::runtime_error("the preferences did not load");
    }
    return prefs;
}

} // namespace

// The initialisers depend on the member order in the header: dirs before prefs and db, and all of
// them and h before container. Destruction runs the other way, so the container goes before the
// service it refers to. The lambdas capture this, so a harness must stay where it was built.
QuickCreateHarness::QuickCreateHarness()
    : prefs(quickCreatePrefs(dirs)), db(std::make_shared<AppDatabase>(openAppDatabaseConnectionAt(
                                         dirs.filePath("app_database.sqlite")))),
      container({taskRepositoryProvider.overrideWithValue(std::make_shared<TaskRepositoryImpl>(
                     std::make_shared<TaskRemoteDatasource>(*h.service))),
                 aiMentionRemoteDatasourceProvider.overrideWithValue(
                     std::make_shared<AiMentionRemoteDatasource>(*h.service)),
                 mentionableKeywordsLocalDataSourceProvider.overrideWithValue(
                     std::make_shared<MentionableKeywordsLocalDataSource>(
                         db->cachedMentionableKeywordsDao(), prefs)),
                 reverbServiceProvider.overrideWithValue(nullptr),
                 companySelectMembersProvider.overrideWith(
                     [this] { return std::make_unique<ScriptedRosterNotifier>(&roster); }),
                 currentPermissionsProvider.overrideWith([this](Ref&) { return permissions; })},
                &h.time) {
    DateTimeContext::setTimeZone(kYangon);
    DateTimeContext::setTimeSource(&h.time);
    setNow(local(2026, 12, 28, 10, 0));
    keywords.put("k1", "Budget 2027", "2026-12-01T09:00:00Z");
    keywords.put("k2", "Leave policy", "2026-12-02T09:00:00Z");
    // Holding is checked before refusing, so a held request leaves refuseCreate set for a later
    // one. There is one slot: a second held request replaces the first.
    h.backend.onDeferred(
        "POST", "/tasks", [this](const FakeHttpRequest&, FakeHttpResponder* responder) {
            if (holdCreate) {
                heldCreate = responder;
                return;
            }
            // The refusal is used up here; the request after it gets 201.
            if (const auto refusal = std::exchange(refuseCreate, std::nullopt)) {
                responder->send(FakeHttpReply::json(422, QJsonObject{{"message", *refusal}}));
                return;
            }
            responder->send(FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{}}}));
        });
}

QuickCreateHarness::~QuickCreateHarness() {
    // The clock is a member of h, so the global pointer to it has to go before h does.
    DateTimeContext::setTimeSource(nullptr);
    DateTimeContext::setTimeZone(std::nullopt);
}

bool QuickCreateHarness::settle(const std::function<bool()>& done) {
    const bool reached = spinUntil(done);
    // The condition is never true, so this wait runs its full length and lets late effects appear.
    // The result is still that of the first wait.
    spinUntil([] { return false; }, 20);
    return reached;
}

QDateTime QuickCreateHarness::local(int y, int m, int d, int h, int min, int s) {
    return QDateTime(QDate(y, m, d), QTime(h, min, s), kYangon);
}

void QuickCreateHarness::releaseCreate() {
    // Later requests are answered at once again. The QPointer is null when nothing was held or the
    // responder is gone, and then nothing is sent.
    holdCreate = false;
    if (heldCreate) {
        heldCreate->send(FakeHttpReply::json(201, QJsonObject{{"data", QJsonObject{}}}));
    }
}

QString formPart(const FakeHttpRequest& request, const QString& name) {
    for (const FakeHttpPart& part : request.multipartParts()) {
        if (part.name == name) {
            return QString::fromUtf8(part.body);
        }
    }
    // A marker instead of an empty string keeps a missing part apart from one sent empty.
    return QStringLiteral("<absent>");
}
