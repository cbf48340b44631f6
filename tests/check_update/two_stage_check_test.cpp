/*
 * Runs the update check against a loopback server and judges it by the resulting state, the
 * requests each folder received and the lines logged. The backend folder is asked first, and the
 * legacy folder only when that stage ends as skipped. Replies are real I/O and need the event loop
 * to spin, but the fetch timeout runs on the harness's virtual clock and passes only when a test
 * advances it. Some tests go through the provider in a container, others drive the view model
 * directly.
 */
#include "check_update_test_support.h"
#include "dev_log_capture.h"
#include "dev_world.h"

#include "check_update/check_update_providers.h"
#include "shared/env.h"
#include "update_repository.h"
#include "update_view_model.h"

#include "framework/state/provider_container.h"

#include <gtest/gtest.h>

namespace {

// A manifest folder's answer: a status with a fixture's manifest, or a bare status.
struct FolderAnswer {
    int status = 404;
    const char* fixture = nullptr;
};

// An answer without a fixture becomes an empty manifest, which the harness serves as the status
// alone.
void serveFolder(UpdateBackendHarness& h, const QString& path, const FolderAnswer& answer) {
    h.serve(path, answer.status,
            answer.fixture ? updateManifestFixture(QString::fromLatin1(answer.fixture))
                           : QJsonObject{});
}

// Only loading is ruled out, so a check that failed counts as ended too.
bool twoStageEnded(ProviderContainer& container) {
    return !container.read(checkUpdateFutureProvider).state().isLoading();
}

// The two-stage result once the check has ended; nothing when it did not end or failed.
std::optional<UpdateState> twoStageResult(ProviderContainer& container) {
    // The subscription keeps the provider in use while the loop spins and is released on return. A
    // caller can therefore look at the container afterwards with nothing listening.
    const auto subscription = container.listen(checkUpdateFutureProvider, [] {});
    const bool ended = spinUntilUpdate([&] { return twoStageEnded(container); });
    const AsyncValue<UpdateState>& result = container.read(checkUpdateFutureProvider).state();
    if (!ended || result.hasError() || !result.hasValue()) {
        return std::nullopt;
    }
    return result.value();
}

// Counted at the server, so a request that was received but never answered is included.
int manifestAsks(const UpdateBackendHarness& h, const QString& path) {
    return int(h.backend.requestsTo(path, "GET").size());
}

// The lines logged under "CheckUpdate", without the name.
QStringList checkUpdateLines(const DevLogCapture& log) {
    // A log line starts with its logger's name: "CheckUpdate: [CheckUpdate] Starting..." gives
    // "[CheckUpdate] Starting...", while the lines of UpdateViewModel do not match and are left
    // out.
    QStringList lines;
    const QString prefix = QStringLiteral("CheckUpdate: ");
    for (const QString& line : log.lines) {
        if (line.startsWith(prefix)) {
            lines.append(line.mid(prefix.size()));
        }
    }
    return lines;
}

const QString kStartLine = QStringLiteral("[CheckUpdate] Starting check for updates...");

} // namespace

TEST(TwoStageCheckTest, TheLegacyFolderIsAskedOnlyWhenTheBackendCheckIsSkipped) {
    const QString newerLink = QStringLiteral("https://downloads.example.com/quorvane/2.1.0");
    const QString noSource = QStringLiteral("skipped: No update source for this platform");
    const UpdateState upToDate = UpdateNotAvailable{kInstalledVersion};
    const UpdateState newer = availableUpdate(QStringLiteral("2.1.0"), newerLink, true);
    const UpdateState skipped =
        UpdateCheckSkipped{QStringLiteral("No update source for this platform")};
    // The two outcomes are the log text that follows each host's label. `failedStatuses` lists the
    // HTTP statuses expected in fetch failure lines, in the order the folders are asked.
    struct Case {
        const char* name;
        FolderAnswer backend;
        FolderAnswer legacy;
        UpdateState expected;
        QString backendOutcome;
        QString legacyOutcome; // empty: the legacy folder is not asked
        QStringList failedStatuses;
    };
    // In the first case the backend's 404 logs one failure and ends as skipped, so the legacy
    // folder is asked and its 2.1.0 wins. A manifest without a download link is skipped as well,
    // but its fetch succeeded, so no failure is logged. In "backend up to date" the legacy folder
    // offers 2.1.0 to show that a settled backend answer is not overruled.
    const Case cases[] = {
        {"backend 404",
         {404},
         {200, "manifest_newer.json"},
         newer,
         noSource,
         "update 2.1.0 at " + newerLink,
         {"404"}},
        {"no download link",
         {200, "manifest_without_download_link.json"},
         {200, "manifest_up_to_date.json"},
         upToDate,
         noSource,
         "up to date (1.4.0)",
         {}},
        {"backend up to date",
         {200, "manifest_up_to_date.json"},
         {200, "manifest_newer.json"},
         upToDate,
         "up to date (1.4.0)",
         {},
         {}},
        {"backend newer",
         {200, "manifest_newer.json"},
         {404},
         newer,
         "update 2.1.0 at " + newerLink,
         {},
         {}},
        {"both fail", {500}, {403}, skipped, noSource, noSource, {"500", "403"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateBackendHarness h;
        serveFolder(h, kBackendManifestPath, c.backend);
        serveFolder(h, kLegacyManifestPath, c.legacy);
        // The capture starts before the container exists, so the check's first line cannot be
        // missed.
        DevLogCapture log;
        ProviderContainer container(&h.time);

        EXPECT_EQ(twoStageResult(container), std::optional<UpdateState>(c.expected));
        EXPECT_EQ(manifestAsks(h, kBackendManifestPath), 1);
        EXPECT_EQ(manifestAsks(h, kLegacyManifestPath), c.legacyOutcome.isEmpty() ? 0 : 1);
        // The lists are compared whole, so order and extra lines matter: two lines when the
        // backend settles the check, three when the legacy folder is asked too.
        QStringList expectedLines{kStartLine, QStringLiteral("[CheckUpdate] Backend host: ") +
                                                  c.backendOutcome};
        if (!c.legacyOutcome.isEmpty()) {
            expectedLines.append(QStringLiteral("[CheckUpdate] Legacy CDN host: ") +
                                 c.legacyOutcome);
        }
        EXPECT_EQ(checkUpdateLines(log), expectedLines);
        QStringList expectedFailures;
        // For "both fail" this builds two lines, ending in 500 and then 403.
        for (const QString& status : c.failedStatuses) {
            expectedFailures.append(
                QStringLiteral("UpdateViewModel: version JSON fetch failed: Version check failed: "
                               "HTTP ") +
                status);
        }
        EXPECT_EQ(log.lines.filter(QStringLiteral("fetch failed")), expectedFailures);
    }
}

TEST(TwoStageCheckTest, TheManifestIsFetchedPlainlyOncePerContainer) {
    UpdateBackendHarness h;
    serveFolder(h, kBackendManifestPath, {200, "manifest_up_to_date.json"});
    {
        ProviderContainer container(&h.time);
        ASSERT_TRUE(twoStageResult(container).has_value());
        // Kept alive: with nothing listening the result stays and is not fetched again.
        EXPECT_TRUE(container.exists(checkUpdateFutureProvider));
        // A second listener in the same container gets the kept result, so the server's count
        // stays at one.
        ASSERT_TRUE(twoStageResult(container).has_value());
        EXPECT_EQ(manifestAsks(h, kBackendManifestPath), 1);
    }
    // A new session container checks again.
    ProviderContainer next(&h.time);
    ASSERT_TRUE(twoStageResult(next).has_value());
    const auto requests = h.backend.requestsTo(kBackendManifestPath, "GET");
    // The harness outlives both containers and counts across them: one request from the first, one
    // from `next`.
    ASSERT_EQ(requests.size(), 2);
    // Not the API client: no API key, token or version headers.
    EXPECT_FALSE(requests.first().hasHeader("X-API-KEY"));
    EXPECT_FALSE(requests.first().hasHeader("Authorization"));
    EXPECT_FALSE(requests.first().hasHeader("X-VERSION"));
}

TEST(TwoStageCheckTest, WithoutHostSettingsNothingIsAskedAndTheCheckIsSkipped) {
    UpdateBackendHarness h;
    // Has to follow the harness, whose constructor sets both hosts. Its destructor clears these
    // values along with the rest.
    Env::setOverrideForTesting(QStringLiteral("UPDATE_BACKEND_HOST"), QString(""));
    Env::setOverrideForTesting(QStringLiteral("UPDATE_CDN_HOST"), QString(""));
    DevLogCapture log;
    ProviderContainer container(&h.time);
    const UpdateState skipped =
        UpdateCheckSkipped{QStringLiteral("No update source for this platform")};
    EXPECT_EQ(twoStageResult(container), std::optional<UpdateState>(skipped));
    EXPECT_TRUE(h.backend.requests().isEmpty());
    // The start line, then one outcome line for each of the two hosts.
    EXPECT_EQ(checkUpdateLines(log).size(), 3);
}

TEST(TwoStageCheckTest, ABackendThatDoesNotAnswerIsLeftAfterFifteenSeconds) {
    UpdateBackendHarness h;
    // The handler leaves its responder unused, so the request stays open until the client gives
    // up.
    h.backend.onDeferred("GET", kBackendManifestPath,
                         [](const FakeHttpRequest&, FakeHttpResponder*) {});
    serveFolder(h, kLegacyManifestPath, {200, "manifest_up_to_date.json"});
    DevLogCapture log;
    ProviderContainer container(&h.time);
    // Listens directly instead of calling twoStageResult(), because the clock has to be moved
    // while the check is still running.
    const auto subscription = container.listen(checkUpdateFutureProvider, [] {});
    // The clock may move only once the request has reached the server; by then the fetch, and with
    // it the timeout, is under way.
    ASSERT_TRUE(spinUntilUpdate([&] { return manifestAsks(h, kBackendManifestPath) == 1; }));

    // One millisecond short of the limit: with the 15 s that the log names, 14999 ms pass and the
    // check must still be loading, with the legacy folder unasked.
    h.time.advance(UpdateRepository::kTimeoutMs - 1);
    EXPECT_TRUE(container.read(checkUpdateFutureProvider).state().isLoading());
    EXPECT_EQ(manifestAsks(h, kLegacyManifestPath), 0);

    // The last millisecond ends the backend stage. The legacy request that follows is real I/O
    // again, so the loop must spin before the result can be read.
    h.time.advance(1);
    ASSERT_TRUE(spinUntilUpdate([&] { return twoStageEnded(container); }));
    const UpdateState upToDate = UpdateNotAvailable{kInstalledVersion};
    EXPECT_EQ(container.read(checkUpdateFutureProvider).state().value(), upToDate);
    EXPECT_TRUE(log.lines.contains(
        QStringLiteral("UpdateViewModel: version JSON fetch failed: Version check failed: "
                       "timed out after 15 s")));
    EXPECT_TRUE(checkUpdateLines(log).contains(
        QStringLiteral("[CheckUpdate] Backend host: skipped: No update source for this platform")));
}

TEST(TwoStageCheckTest, TheViewModelStreamsItsStatesUntilDisposed) {
    UpdateBackendHarness h;
    // The status is 200 but the JSON breaks off after the key, so the request succeeds and the
    // parsing fails.
    h.backend.on("GET", kBackendManifestPath, [](const FakeHttpRequest&) {
        return FakeHttpReply::bytes(200, "{\"version\": ", "application/json");
    });
    QStringList debugLines;
    // The test keeps its own share of the repository so that it can ask later whether dispose()
    // closed it.
    auto repository = std::make_shared<UpdateRepository>(
        UpdateConfig{updateManifestUrl(updateBackendBase())}, h.time);
    UpdateViewModel viewModel(repository, [&](const QString& line) { debugLines.append(line); });
    std::vector<UpdateState> streamed;
    // The signal is connected after construction, so the initial state is not in `streamed`; the
    // first entry is UpdateChecking.
    QObject::connect(&viewModel, &UpdateViewModel::stateChanged,
                     [&](const UpdateState& state) { streamed.push_back(state); });
    EXPECT_EQ(viewModel.state(), UpdateState(UpdateInitial{}));

    TaskResult<void> check(viewModel.checkForUpdate());
    ASSERT_TRUE(spinUntilUpdate([&] { return check.isDone(); }));
    const UpdateState skipped =
        UpdateCheckSkipped{QStringLiteral("No update source for this platform")};
    EXPECT_EQ(streamed, (std::vector<UpdateState>{UpdateChecking{}, skipped}));
    EXPECT_EQ(debugLines, QStringList{QStringLiteral(
                              "UpdateViewModel: version JSON fetch failed: Version check failed: "
                              "the manifest is not a JSON object")});

    // Disposed: the client is closed and the stream is silent, though the state still moves.
    viewModel.dispose();
    EXPECT_TRUE(repository->isClosed());
    // A check started after dispose() still completes, but without a request or a signal: the
    // server's count stays at one and `streamed` at two entries.
    TaskResult<void> again(viewModel.checkForUpdate());
    ASSERT_TRUE(spinUntilUpdate([&] { return again.isDone(); }));
    EXPECT_EQ(streamed.size(), 2u);
    EXPECT_EQ(viewModel.state(), skipped);
    EXPECT_EQ(manifestAsks(h, kBackendManifestPath), 1);
}

TEST(TwoStageCheckTest, DisposingDuringAFetchEndsItAtOnce) {
    UpdateBackendHarness h;
    h.backend.onDeferred("GET", kBackendManifestPath,
                         [](const FakeHttpRequest&, FakeHttpResponder*) {});
    auto viewModel = std::make_shared<UpdateViewModel>(std::make_shared<UpdateRepository>(
        UpdateConfig{updateManifestUrl(updateBackendBase())}, h.time));
    TaskResult<void> check(viewModel->checkForUpdate());
    ASSERT_TRUE(spinUntilUpdate([&] { return manifestAsks(h, kBackendManifestPath) == 1; }));
    viewModel->dispose();
    // The virtual clock is not advanced here, so it is dispose() and not the timeout that ends the
    // fetch. The check then finishes as skipped instead of throwing.
    ASSERT_TRUE(spinUntilUpdate([&] { return check.isDone(); }));
    EXPECT_FALSE(check.hasFailed());
    EXPECT_TRUE(std::holds_alternative<UpdateCheckSkipped>(viewModel->state()));
    // Nothing is left pending on the clock.
    EXPECT_EQ(h.time.pendingTimers(), 0);
}

TEST(TwoStageCheckTest, TheDevBackendAnnouncesAVersionNewerThanTheApp) {
    UpdateBackendHarness h;
    seedUpdate(h.backend);
    ProviderContainer container(&h.time);
    const std::optional<UpdateState> result = twoStageResult(container);
    ASSERT_TRUE(result.has_value());
    // get_if gives null for any other state, so the assertion below must hold before `available`
    // is dereferenced.
    const auto* available = std::get_if<UpdateAvailable>(&*result);
    ASSERT_NE(available, nullptr);
    EXPECT_EQ(available->data.version, QStringLiteral("99.0.0"));
    EXPECT_FALSE(available->data.force);
    // The download page is served by the same backend.
    EXPECT_EQ(available->data.downloadLink, h.backend.httpBaseUrl() + "/downloads/quorvane");
    EXPECT_EQ(manifestAsks(h, kLegacyManifestPath), 0);
}
