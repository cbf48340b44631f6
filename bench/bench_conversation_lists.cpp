// The conversation lists at a company's scale. First paint: 1,000 conversations cached, the
// 200 newest read back, filtered by the list type and ordered as the list paints them.
// Unread total: three lists of 1,000 rows held by their notifiers; one row's unread count
// changes and the total over the three lists is recomputed.

#include "base_repositories/local_persistence/app_database.h"
#include "core/socket/check/socket_check_providers.h"
#include "features/conversation/data/datasources/conversation_local_data_source.h"
#include "features/conversation/data/db/cached_conversations_dao.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "features/conversation/presentation/report/providers/report_providers.h"
#include "framework/async/coro.h"
#include "framework/state/provider_container.h"
#include "utils/shared_pref_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QJsonObject>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace {

constexpr int kListRows = 1000;

ConversationModel listBenchRow(int i, const QString& aiAction, bool external) {
    const QDateTime base = QDateTime::fromString("2026-04-01T08:00:00Z", Qt::ISODate);
    const QString id = QStringLiteral("%1-%2-%3").arg(aiAction).arg(external).arg(i);
    return ConversationModel::fromJson(QJsonObject{
        {"id", id},
        {"slug", "slug-" + id},
        {"name", "Conversation " + id},
        {"type", "group"},
        {"ai_action", aiAction},
        {"is_external_enabled", external},
        {"unseen_messages_count", i % 7},
        {"created_at", base.toString(Qt::ISODateWithMs)},
        {"updated_at", base.addSecs(i * 37LL).toString(Qt::ISODateWithMs)},
    });
}

template <class T> auto listBenchFinish(QCoro::Task<T> task) {
    auto result = runTask(std::move(task), 60000);
    if (!result) {
        throw std::runtime_error("the call did not finish");
    }
    return std::move(*result);
}

void BM_PaintNewest200Of1000(benchmark::State& state) {
    QTemporaryDir dir;
    auto prefs = std::make_shared<SharedPrefUtils>(dir.filePath("prefs.json"));
    listBenchFinish(prefs->init());
    AppDatabase db(openAppDatabaseConnectionAt(dir.filePath("app_database.sqlite")));
    ConversationLocalDataSource source(db.cachedConversationsDao(), prefs);
    QList<ConversationModel> rows;
    for (int i = 0; i < kListRows; ++i) {
        rows.append(listBenchRow(i, "none", false));
    }
    listBenchFinish(source.reconcileConversations(QDateTime::currentDateTime(), "company-1", rows,
                                                  true, "chat"));
    for (auto _ : state) {
        const QList<ConversationModel> cached =
            listBenchFinish(source.getConversations("company-1", 200, "chat"));
        QList<Conversation> shown;
        for (const ConversationModel& row : cached) {
            if (conversationListTypeAccepts(ConversationListType::chat, row)) {
                shown.append(row);
            }
        }
        std::stable_sort(
            shown.begin(), shown.end(),
            [](const Conversation& a, const Conversation& b) { return a.updatedAt > b.updatedAt; });
        if (shown.size() != 200) {
            state.SkipWithError("expected 200 rows");
            break;
        }
        benchmark::DoNotOptimize(shown);
    }
}
BENCHMARK(BM_PaintNewest200Of1000)->Unit(benchmark::kMillisecond);

void BM_UnreadTotalOverThreeLists(benchmark::State& state) {
    // The lists only hold rows here: nothing loads, so no data layer is needed.
    ProviderContainer container({
        socketCheckCompanyIdProvider.overrideWithValue(QStringLiteral("company-1")),
        conversationExternalOnlyProvider.overrideWithValue(false),
        getConversationsUseCaseProvider.overrideWithValue(nullptr),
        createConversationUseCaseProvider.overrideWithValue(nullptr),
        checkConversationsUseCaseProvider.overrideWithValue(nullptr),
        syncConversationsUseCaseProvider.overrideWithValue(nullptr),
        conversationRepositoryProvider.overrideWithValue(nullptr),
    });
    const ConversationListKey chat{"company-1", ConversationListType::chat};
    const ConversationListKey client{"", ConversationListType::client};
    const ConversationListKey report{"company-1", ConversationListType::report};
    const std::pair<ConversationListKey, std::pair<const char*, bool>> lists[] = {
        {chat, {"none", false}}, {client, {"none", true}}, {report, {"feed", false}}};
    for (const auto& [key, kind] : lists) {
        ConversationListNotifier& list = container.read(conversationListProvider(key));
        for (int i = 0; i < kListRows; ++i) {
            list.addConversationFromSocket(listBenchRow(i, kind.first, kind.second));
        }
    }
    const ProviderSubscription watching =
        container.listen(conversationUnreadTotalProvider, [](const int&) {});
    ConversationListNotifier& chatList = container.read(conversationListProvider(chat));
    const QString slug = chatList.state().conversations.at(500).slug;
    int count = 0;
    for (auto _ : state) {
        chatList.setConversationUnreadBySlug(slug, ++count % 50);
        benchmark::DoNotOptimize(container.read(conversationUnreadTotalProvider));
    }
}
BENCHMARK(BM_UnreadTotalOverThreeLists)->Unit(benchmark::kMicrosecond);

void dropListBenchLogOutput(QtMsgType, const QMessageLogContext&, const QString&) {
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    qInstallMessageHandler(dropListBenchLogOutput);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
