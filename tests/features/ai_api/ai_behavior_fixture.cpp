/*
 * Scripts the server, the image picker and the upload so that tests can run the AI behaviour state
 * code against known answers. SetUp installs the routes, whose handlers mostly read the fixture's
 * members when a request arrives, so a test may change a status or a list between two requests.
 * startWith comes after it, because the container it builds hands out the fakes that exist at that
 * moment. The read-back helpers at the end turn the recorded requests into page numbers and bodies
 * to compare.
 */
#include "ai_behavior_fixture.h"

#include "common_widget/permission/current_permissions_provider.h"
#include "core/session/app_keys.h"
#include "features/ai_api/data/datasources/ai_api_service.h"
#include "features/ai_api/presentation/ai_api_providers.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "framework/async/coro.h"

#include <QLabel>
#include <QUrlQuery>

QCoro::Task<std::optional<PickedImage>>
ScriptedImagePicker::pickImage(Source, int quality, int maxWidth, int maxHeight) {
    // Recorded before the outcome is chosen, so cancelled and failing picks count in `asked` too.
    // `fail` is tested first and wins over a path that is set.
    asked.append({quality, maxWidth, maxHeight});
    if (fail) {
        // Thrown inside a coroutine, so the exception is kept in the task and reaches the caller
        // when it awaits the result.
        throw std::runtime_error("picker broke");
    }
    if (!path) {
        co_return std::nullopt;
    }
    co_return PickedImage{*path, std::nullopt};
}

// The call is recorded at once, but the answer waits until the test has moved the clock on by
// `delayMs`. `failure` is read after that wait, so it can still be set while an upload is pending.
QCoro::Task<Result<UploadedFile>> ScriptedUploadUseCase::call(Params params) {
    calls.append(params);
    QCoro::Task<void> waiting = delay(time_, delayMs);
    co_await waiting;
    if (failure) {
        co_return Failure{*failure};
    }
    UploadedFile file;
    file.id = QStringLiteral("up-1");
    file.filePath = params.filePath;
    file.uploadUrl = QStringLiteral("https://files.example/up-1.png");
    co_return Success<UploadedFile>{file};
}

void AiBehaviorFixture::SetUp() {
    AiApiFixture::SetUp();
    // Made here and not in the header because it needs the clock of `h_`. startWith copies this
    // pointer, so replacing it later would not reach a container already built.
    uploads_ = std::make_shared<ScriptedUploadUseCase>(h_.time);
    // The null value marks the option without a limit; the others carry the number that goes out
    // as the quota.
    quotaOptions_ = QJsonArray{QJsonObject{{"key", "unlimited"}, {"value", QJsonValue::Null}},
                               QJsonObject{{"key", "100k"}, {"value", 100000}},
                               QJsonObject{{"key", "1m"}, {"value", 1000000}}};
    avatars_ = QJsonArray{QJsonObject{{"id", "av-1"}, {"url", "assets/svgs/ai_avatar/default.svg"}},
                          QJsonObject{{"id", "av-2"}, {"url", "assets/svgs/brain_icon.svg"}}};
    FakeBackend& backend = h_.backend;
    // Serves both lists: a status other than "inactive", even a missing one, reads `active_`.
    // `per_page` must be above zero, since it is the divisor for the last page.
    backend.on("GET", "/gems", [this](const FakeHttpRequest& r) {
        const bool active = r.query.queryItemValue("status") != QLatin1String("inactive");
        const int page = r.query.queryItemValue("page").toInt();
        const int perPage = r.query.queryItemValue("per_page").toInt();
        // remove() is true only while the number is in the set, so a page fails once and its retry
        // succeeds. The set is shared by both statuses.
        if (failingPages_.remove(page)) {
            return FakeHttpReply::json(500, QJsonObject{{"message", "Server busy"}});
        }
        const QJsonArray& all = active ? active_ : inactive_;
        QJsonArray rows;
        // Pages count from 1. With 32 rows and 15 per page, page 3 copies indexes 30 and 31; a
        // page past the end comes back empty.
        for (int i = (page - 1) * perPage; i < all.size() && i < page * perPage; ++i) {
            rows.append(all[i]);
        }
        // Rounds up: 32 rows give (32 + 14) / 15 = 3. An empty list would give 0 and is raised to
        // 1.
        const int last = qMax(1, int((all.size() + perPage - 1) / perPage));
        return FakeHttpReply::json(200, QJsonObject{{"data", rows},
                                                    {"meta", QJsonObject{{"current_page", page},
                                                                         {"last_page", last},
                                                                         {"per_page", perPage},
                                                                         {"total", all.size()}}}});
    });
    backend.on("GET", "/gems/{id}", [this](const FakeHttpRequest&) {
        if (detailStatus_ != 200) {
            return FakeHttpReply::json(detailStatus_, QJsonObject{{"message", "Detail failed"}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", detail_}});
    });
    // Answers both create and update by echoing the sent body with an id, "new-1" when the path
    // has none. `active_` is left alone, so a saved row is not served by a later page request.
    const auto write = [this](const FakeHttpRequest& r) {
        if (writeStatus_ != 200) {
            return FakeHttpReply::json(writeStatus_, QJsonObject{{"message", writeMessage_}});
        }
        QJsonObject saved = r.jsonObject();
        saved.insert("id", r.param("id").isEmpty() ? QStringLiteral("new-1") : r.param("id"));
        return FakeHttpReply::json(200, QJsonObject{{"data", saved}});
    };
    backend.on("POST", "/gems", write);
    backend.on("POST", "/gems/{id}", write);
    // Only the status is scripted; the row stays in `active_` and would be served again.
    backend.on("DELETE", "/gems/{id}", [this](const FakeHttpRequest&) {
        return FakeHttpReply::json(deleteStatus_, deleteStatus_ == 200
                                                      ? QJsonObject{{"message", "ok"}}
                                                      : QJsonObject{{"message", "Cannot delete"}});
    });
    backend.on("GET", "/gems/options", [this](const FakeHttpRequest&) {
        QJsonArray rows;
        for (const QJsonValue& g : active_) {
            rows.append(QJsonObject{{"id", g["id"]}, {"name", g["name"]}});
        }
        return FakeHttpReply::json(200, QJsonObject{{"data", rows}});
    });
    // One status drives both adding and removing a user, so a test cannot fail one and accept the
    // other.
    const auto assign = [this](const FakeHttpRequest&) {
        return FakeHttpReply::json(assignStatus_, assignStatus_ == 200
                                                      ? QJsonObject{{"message", "ok"}}
                                                      : QJsonObject{{"message", "Assign failed"}});
    };
    backend.on("POST", "/gems/{id}/users", assign);
    backend.on("DELETE", "/gems/{id}/users/{user}", assign);
    backend.on("GET", "/llm/quota-options", [this](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"data", quotaOptions_}});
    });
    backend.on("GET", "/llm/bot-behavior-options", [this](const FakeHttpRequest&) {
        if (optionsStatus_ != 200) {
            return FakeHttpReply::json(optionsStatus_, QJsonObject{{"message", "down"}});
        }
        // This body is sent without the `data` wrapper that the list routes use.
        return FakeHttpReply::bytes(
            200,
            R"({"tone":[{"value":"friendly","label":"Friendly"},{"value":"formal","label":"Formal"}],)"
            R"("working_style":[{"value":"concise","label":"Concise"},{"value":"detailed","label":"Detailed"}]})",
            "application/json");
    });
    backend.on("GET", "/llm/models", [](const FakeHttpRequest& r) {
        const QString provider = r.query.queryItemValue("provider");
        // Any provider other than "chatgpt" gets the second list, including an unknown one.
        const QStringList models = provider == QLatin1String("chatgpt")
                                       ? QStringList{"gpt-4o", "gpt-4o-mini"}
                                       : QStringList{"claude-sonnet-4", "claude-haiku"};
        return FakeHttpReply::json(200, QJsonObject{{"data", QJsonArray::fromStringList(models)}});
    });
    backend.on("GET", "/avatars", [this](const FakeHttpRequest&) {
        return FakeHttpReply::json(200, QJsonObject{{"data", avatars_}});
    });
    serveConfigs(QJsonArray{
        QJsonObject{
            {"provider", "chatgpt"}, {"id", "cfg-1"}, {"api_key", "sk-abcdefghijklmnopqrst"}},
        QJsonObject{{"provider", "claude"}, {"id", "cfg-2"}, {"api_key", "sk-zyxwvutsrqponmlkjih"}},
    });
}

void AiBehaviorFixture::startWith(const QSet<QString>& permissions, QSize window) {
    // Held as a plain pointer by the override, so `h_.service` has to live as long as the
    // container may build the service. The picker and uploads are shared, which lets a test script
    // and inspect the same objects the container gives out.
    BaseAPIService* service = h_.service.get();
    std::shared_ptr<ScriptedImagePicker> picker = picker_;
    std::shared_ptr<ScriptedUploadUseCase> uploads = uploads_;
    container_ = std::make_unique<ProviderContainer>(
        std::vector<ProviderOverride>{
            aiApiServiceProvider.overrideWith(
                [service](Ref&) { return std::make_shared<AiApiService>(*service); }),
            aiKeyModeProvider.overrideWithValue(QStringLiteral("company")),
            currentPermissionsProvider.overrideWithValue(permissions),
            imagePickerProvider.overrideWith(
                [picker](Ref&) -> std::shared_ptr<ImagePicker> { return picker; }),
            tolvikUploadProbeProvider.overrideWith(
                [uploads](Ref&) { return std::make_shared<TolvikUploadProbe>(uploads); }),
        },
        &h_.time);
    navigator_ = std::make_unique<Navigator>();
    navigator_->resize(window);
    navigator_->setHome(new QLabel(QStringLiteral("home")));
    navigator_->show();
    navigatorKey.attach(navigator_.get());
}

// `tone` is a list while `working_style` is a single string.
QJsonObject AiBehaviorFixture::gem(const QString& id, const QString& name,
                                   const QJsonArray& providers) {
    return {{"id", id},
            {"name", name},
            {"instruction", "Be helpful."},
            {"tone", QJsonArray{"friendly"}},
            {"working_style", "concise"},
            {"providers", providers}};
}

// Numbering restarts at 1 on each call, so seeding twice would repeat the ids.
void AiBehaviorFixture::seedActive(int count) {
    for (int i = 1; i <= count; ++i) {
        active_.append(gem(QStringLiteral("a%1").arg(i), QStringLiteral("Behavior %1").arg(i)));
    }
}

// Keeps request order and repeats, so a page asked again after a failure shows up twice, as in 1,
// 2, 2.
QList<int> AiBehaviorFixture::pagesAsked(const QString& status) const {
    QList<int> pages;
    for (const FakeHttpRequest& r : requestsTo("/gems")) {
        if (r.method == "GET" && r.query.queryItemValue("status") == status) {
            pages.append(r.query.queryItemValue("page").toInt());
        }
    }
    return pages;
}

// Later matches overwrite earlier ones. With no match the result is an empty object, the same as
// for an empty body.
QJsonObject AiBehaviorFixture::lastBody(const QByteArray& method, const QString& path) const {
    QJsonObject body;
    for (const FakeHttpRequest& r : requestsTo(path)) {
        if (r.method == method) {
            body = r.jsonObject();
        }
    }
    return body;
}
