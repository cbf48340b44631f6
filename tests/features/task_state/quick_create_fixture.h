#pragma once

#include "task_state_fixture.h"

#include "base_repositories/local_persistence/app_database.h"
#include "fake_keyword_server.h"
#include "features/member/domain/entities/company_member.h"
#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "test_dirs.h"
#include "utils/format/date_time_context.h"
#include "utils/shared_pref_utils.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <QTimeZone>

#include <optional>

class FakeHttpResponder;

// The roster the company member provider gives, as the test sets it; `failWith` makes the
// next build throw that error.
struct ScriptedRoster {
    QList<CompanyMember> members;
    std::exception_ptr failWith;
};

CompanyMember quickMember(const QString& id, const QString& name,
                          std::optional<QString> email = std::nullopt);

// Quick creation over the task world, on virtual time in Yangon: POST "/tasks" answers 201,
// or 422 with `refuseCreate`, and waits for release() while `holdCreate` is set. The "#"
// picker reads the keyword repository over a real cache file and the backend's keywords
// ("Budget 2027", "Leave policy").
struct QuickCreateHarness {
    QuickCreateHarness();
    ~QuickCreateHarness();

    bool settle(const std::function<bool()>& done);
    // Lets follow-ups of what already happened run.
    void drain() {
        spinUntil([] { return false; }, 20);
    }
    // Local time of the test zone.
    static QDateTime local(int y, int m, int d, int h, int min, int s = 0);
    void setNow(const QDateTime& now) { h.time.setNow(now); }
    void releaseCreate();
    QList<FakeHttpRequest> creates() const { return h.backend.requestsTo("/tasks", "POST"); }

    QuickCreateTaskNotifier& quick(TaskScope scope = TaskScope::mine) {
        return container.read(quickCreateTaskNotifierProvider(scope));
    }
    const QuickCreateTaskState& state(TaskScope scope = TaskScope::mine) {
        return quick(scope).state();
    }

    ApiHarness h;
    TaskWorld world{h.backend};
    ScriptedRoster roster;
    FakeKeywordServer keywords{h.backend};
    TestDirs dirs;
    std::shared_ptr<SharedPrefUtils> prefs;
    std::shared_ptr<AppDatabase> db;
    // The signed-in user's permission slugs.
    QSet<QString> permissions{QStringLiteral("create_task")};
    ProviderContainer container;
    bool holdCreate = false;
    std::optional<QString> refuseCreate;
    QPointer<FakeHttpResponder> heldCreate;
};

// The text part `name` of a multipart request, "<absent>" when there is none.
QString formPart(const FakeHttpRequest& request, const QString& name);
