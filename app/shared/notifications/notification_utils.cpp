/*
 * Turns push payloads into desktop notifications with an optional picture and sound, and turns
 * clicks on them back into navigation. Showing runs a suppression check, then the picture lookup,
 * then the service, then the sound; a click comes back as payload text through
 * NotificationResponseStream and is decoded again by navigateFromPayload. The clock, the tap
 * sources, the id counter and the running downloads sit in one static state without a lock, so
 * callers must stay on the UI thread; only file writing and pruning run in the background. Clicks
 * lead nowhere until startListeningToTaps has run.
 */
#include "shared/notifications/notification_utils.h"

#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/session/app_keys.h"
#include "core/session/session_scope_controller.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/buzz_providers.h"
#include "features/notification/domain/notification_model.h"
#include "features/notification/domain/push_navigation_decision.h"
#include "shared/main_layout/main_layout_providers.h"
#include "shared/notifications/local_notification_service.h"
#include "shared/notifications/notification_sound_player.h"
#include "utils/background/background_task.h"
#include "utils/common/json_text.h"
#include "utils/files/private_folder.h"
#include "utils/shared_pref_utils.h"

#include "framework/async/coro.h"
#include "framework/async/real_time_source.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCoroFuture>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QStandardPaths>
#include <QUrl>
#include <QWidget>

#include <chrono>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

namespace {

// Counted from the start of the request, as is the response limit; the body limit starts when the
// 200 head arrives. A head after 4.9 s therefore gives the body until 9.9 s.
constexpr std::int64_t kImageConnectTimeoutMs = 4000;
constexpr std::int64_t kImageResponseTimeoutMs = 5000;
constexpr std::int64_t kImageBodyTimeoutMs = 5000;
// Seven days: 7 * 24 * 3600 = 604800.
constexpr qint64 kImageCacheMaxAgeSeconds = 604800;
// Clears the top bit so that an unsigned hash or counter fits a non-negative int.
constexpr quint32 kNotificationIdMask = 0x7FFFFFFF;

// Null while no navigator is mounted; navigateFromPayload then drops the click.
ProviderContainer* navigatorSessionContainer() {
    return navigatorKey.currentState() ? currentSessionContainer() : nullptr;
}

QWidget* rootNavigator() {
    return navigatorKey.currentState();
}

// Shared by the free functions here and the static NotificationUtils methods, and kept as long as
// the process. An entry in imageDownloadsInFlight exists only while its download runs:
// resolveImageFile adds it and runSharedImageDownload removes it.
struct NotifyUtilsState {
    // Not owned; null selects the real clock.
    TimeSource* time = nullptr;
    std::function<ProviderContainer*()> tapContainerSource = navigatorSessionContainer;
    std::function<QWidget*()> tapContextSource = rootNavigator;
    // Last number given to a payload without a usable `id`; the first one handed out is 1.
    quint32 idCounter = 0;
    bool listening = false;
    // Cache key -> the running download of that picture (its file path, empty for none).
    std::unordered_map<QString, QFuture<QString>> imageDownloadsInFlight;
};

NotifyUtilsState& notifyState() {
    static NotifyUtilsState state;
    return state;
}

TimeSource& notifyTime() {
    NotifyUtilsState& state = notifyState();
    return state.time ? *state.time : RealTimeSource::instance();
}

// Works on whole 16-bit units, not bytes, and relies on unsigned overflow wrapping modulo 2^32.
// "a" (0x61) gives 0x811C9DC5 ^ 0x61 = 0x811C9DA4, and the multiplication leaves 0xE40C292C; empty
// text returns the start value. Cached file names rest on this, so after a change here existing
// pictures are no longer found.
quint32 fnv1a32(const QString& text) {
    quint32 hash = 0x811C9DC5u;
    for (const QChar unit : text) {
        hash ^= unit.unicode();
        hash *= 0x01000193u;
    }
    return hash;
}

// Preferences before the store is loaded read as absent.
std::shared_ptr<SharedPrefUtils> loadedNotifyPrefs() {
    std::shared_ptr<SharedPrefUtils> prefs = SharedPrefUtils::instance();
    return prefs && prefs->isLoaded() ? prefs : nullptr;
}

// Treats an empty string, a number and a missing key alike as absent, which lets callers move on
// to the next place a value may be.
std::optional<QString> nonEmptyText(const QJsonValue& value) {
    if (value.isString() && !value.toString().isEmpty()) {
        return value.toString();
    }
    return std::nullopt;
}

// "/conversation/<slug>[/...]" -> the slug.
std::optional<QString> actionUrlSlug(const QJsonObject& payload) {
    const QJsonValue actionUrl = payload.value(QStringLiteral("action_url"));
    if (!actionUrl.isString() ||
        !actionUrl.toString().startsWith(QStringLiteral("/conversation/"))) {
        return std::nullopt;
    }
    // The leading slash makes the first part empty: "/conversation/abc/5" splits into "",
    // "conversation", "abc" and "5", so the slug is at index 2. "/conversation/" has an empty
    // third part and gives no slug.
    const QStringList parts = actionUrl.toString().split(QLatin1Char('/'));
    if (parts.size() >= 3 && !parts.at(2).isEmpty()) {
        return parts.at(2);
    }
    return std::nullopt;
}

// Tells two kinds of "no object" apart: malformed text sets `failed`, while well-formed JSON of
// another kind, such as an array, returns nothing with `failed` false. `failed` must not be null,
// because it is written on both paths.
std::optional<QJsonObject> decodeJsonObject(const QString& text, bool* failed) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        *failed = true;
        return std::nullopt;
    }
    *failed = false;
    if (!document.isObject()) {
        return std::nullopt;
    }
    return document.object();
}

// Null and undefined both read as "null", so a payload without a `conversation` still gives a
// printable log line.
QString jsonValueText(const QJsonValue& value) {
    if (value.isObject() || value.isArray()) {
        return compactJsonText(value);
    }
    if (value.isString()) {
        return value.toString();
    }
    if (value.isBool()) {
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    }
    if (value.isDouble()) {
        return QString::number(value.toDouble());
    }
    return QStringLiteral("null");
}

// `is_external_enabled` of the conversation map, of the conversation JSON text, then of the
// payload; the first that gives a value.
std::optional<bool> payloadExternalFlag(const QJsonObject& payload) {
    const QString key = QStringLiteral("is_external_enabled");
    const QJsonValue conversation = payload.value(QStringLiteral("conversation"));
    if (conversation.isObject()) {
        // A map without a usable flag does not end the search: control falls through to the
        // payload's own flag at the bottom.
        if (const std::optional<bool> flag = jsonFlagOf(conversation.toObject().value(key))) {
            return flag;
        }
    } else if (conversation.isString() && !conversation.toString().isEmpty()) {
        bool failed = false;
        const std::optional<QJsonObject> decoded =
            decodeJsonObject(conversation.toString(), &failed);
        if (failed) {
            devLogAs<NotificationUtils>(
                QStringLiteral("failed to decode nested conversation for is_external_enabled"));
        } else if (decoded) {
            if (const std::optional<bool> flag = jsonFlagOf(decoded->value(key))) {
                return flag;
            }
        }
    }
    return jsonFlagOf(payload.value(key));
}

// Accepts the conversation as a map or as JSON text holding one. Empty text, malformed text or
// another JSON kind gives nothing.
std::optional<QJsonObject> nestedConversation(const QJsonObject& payload) {
    const QJsonValue conversation = payload.value(QStringLiteral("conversation"));
    if (conversation.isObject()) {
        return conversation.toObject();
    }
    if (conversation.isString() && !conversation.toString().isEmpty()) {
        bool failed = false;
        std::optional<QJsonObject> decoded = decodeJsonObject(conversation.toString(), &failed);
        if (failed) {
            devLogAs<NotificationUtils>(QStringLiteral("failed to decode nested conversation"));
        }
        return decoded;
    }
    return std::nullopt;
}

// Writes through a temporary file so a concurrent reader never sees half a picture.
QString writeImageFile(const QString& target, const QByteArray& bytes) {
    // Failures in this function are thrown; it runs on a background thread, and
    // downloadNotificationImage turns the exception into a log line.
    if (const std::optional<QString> refused =
            PrivateFolder::ensure(QFileInfo(target).absolutePath())) {
        throw std::runtime_error(refused->toStdString());
    }
    const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const QString temporary =
        target + QLatin1Char('.') + QString::number(micros) + QStringLiteral(".tmp");
    QFile file(temporary);
    // NewOnly makes the open fail if the temporary name already exists instead of writing into
    // that file, and the permissions given here limit the new file to its owner from the moment it
    // is created.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        throw std::runtime_error(
            ("cannot write " + temporary + ": " + file.errorString()).toStdString());
    }
    // Flushing here brings out a write error, such as a full disk, before the rename; otherwise a
    // cut-short file could take the target's place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // Taken before close(), which can clear it.
        const QString error = file.errorString();
        file.close();
        QFile::remove(temporary);
        throw std::runtime_error(("cannot write " + temporary + ": " + error).toStdString());
    }
    file.close();
    std::error_code renameError;
    // The temporary file lies in the target's own folder, so the rename stays within one file
    // system and replaces an older target in one step.
    std::filesystem::rename(temporary.toStdString(), target.toStdString(), renameError);
    if (renameError) {
        QFile::remove(temporary);
        throw std::runtime_error("cannot rename the image into place: " + renameError.message());
    }
    return target;
}

// GET the picture with the connect, response and body time-outs; empty for no picture.
QCoro::Task<QString> downloadNotificationImage(QUrl url, QString target) {
    // Shared by the signal handlers and timers below; abortReason stays empty unless one of them
    // ended the request.
    struct ImageFetch {
        bool connected = false;
        bool headArrived = false;
        int status = 0;
        QString abortReason;
    };
    // Taken once for the whole download, so a clock set through setTimeSource must outlive the
    // downloads started with it.
    TimeSource& time = notifyTime();
    // A plain client of its own: no API headers or interceptors for a picture.
    auto network = std::make_unique<QNetworkAccessManager>();
    // Goes null by itself if the reply is destroyed while the coroutine waits; the checks after
    // the wait rely on that.
    QPointer<QNetworkReply> reply;
    QString result;
    QString failure;
    try {
        const QString scheme = url.scheme().toLower();
        if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
            throw std::runtime_error("not an http address");
        }
        reply = network->get(QNetworkRequest(url));
        auto fetch = std::make_shared<ImageFetch>();
        QNetworkReply* raw = reply.data();
        // Only the first reason is kept, and a finished reply is left alone. The reason is set
        // before abort() because abort() emits finished at once, and the waiting coroutine may
        // resume inside that call and read it.
        const auto abortWith = [fetch, raw](const QString& reason) {
            if (fetch->abortReason.isEmpty() && !raw->isFinished()) {
                fetch->abortReason = reason;
                raw->abort();
            }
        };
        const auto markConnected = [fetch] { fetch->connected = true; };
        QObject::connect(raw, &QNetworkReply::requestSent, raw, markConnected);
        QObject::connect(raw, &QNetworkReply::encrypted, raw, markConnected);
        QObject::connect(raw, &QNetworkReply::metaDataChanged, raw, [fetch, raw, abortWith, &time] {
            fetch->connected = true;
            const QVariant status = raw->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // metaDataChanged can fire more than once for one reply; without this test the body
            // timer would be started again.
            if (fetch->headArrived || !status.isValid()) {
                return;
            }
            fetch->headArrived = true;
            fetch->status = status.toInt();
            if (fetch->status != 200) {
                // No picture comes of it; do not wait for the body. Aborting inside this
                // signal would confuse the reply, so it happens right after.
                QMetaObject::invokeMethod(
                    raw,
                    [abortWith, fetch] {
                        abortWith(QStringLiteral("status %1").arg(fetch->status));
                    },
                    Qt::QueuedConnection);
                return;
            }
            time.singleShot(kImageBodyTimeoutMs, raw, [abortWith] {
                abortWith(QStringLiteral("no complete body within 5 s"));
            });
        });
        // The timers are not cancelled on success: each one tests its own condition or leaves it
        // to abortWith, which ignores a finished reply.
        time.singleShot(kImageConnectTimeoutMs, raw, [fetch, abortWith] {
            if (!fetch->connected) {
                abortWith(QStringLiteral("connection time-out after 4 s"));
            }
        });
        time.singleShot(kImageResponseTimeoutMs, raw, [fetch, abortWith] {
            if (!fetch->headArrived) {
                abortWith(QStringLiteral("no response within 5 s"));
            }
        });
        co_await awaitReply(raw);
        // Tested before abortReason because the handler above also aborts on a bad status: a 404
        // sets abortReason to "status 404" and would otherwise be thrown and logged.
        if (fetch->headArrived && fetch->status != 200) {
            // Not a failure worth a log line: the server has no such picture.
        } else if (!fetch->abortReason.isEmpty()) {
            throw std::runtime_error(fetch->abortReason.toStdString());
        } else if (!reply || reply->error() != QNetworkReply::NoError) {
            throw std::runtime_error(
                (reply ? reply->errorString() : QStringLiteral("request dropped")).toStdString());
        } else {
            // An empty body with status 200 leaves `result` empty, which means no picture, and
            // logs nothing.
            const QByteArray bytes = reply->readAll();
            if (!bytes.isEmpty()) {
                // The lambda holds its own copies, since it runs on another thread. The coroutine
                // goes on only after the write, so the path it returns names a finished file.
                QCoro::Task<QString> writing = runInBackground<QString>(
                    [target, bytes] { return writeImageFile(target, bytes); });
                result = co_await writing;
            }
        }
    } catch (...) {
        // A failure becomes text here instead of leaving the coroutine. runSharedImageDownload
        // depends on that: an exception would skip its erase and leave an old entry in the way of
        // later requests for the picture.
        failure = exceptionText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        devLogAs<NotificationUtils>(
            QStringLiteral("notification image download failed, using launcher fallback: ") +
            failure);
    }
    // Stops a request that is still running after a failure; on a finished reply it has no effect.
    if (reply) {
        reply->abort();
    }
    // Deferred: this may run inside the reply's own finished signal.
    network.release()->deleteLater();
    co_return result;
}

// Runs one download and hands its result to everyone waiting on `promise`.
QCoro::Task<void> runSharedImageDownload(QUrl url, QString target, QString key,
                                         std::shared_ptr<QPromise<QString>> promise) {
    QCoro::Task<QString> downloading = downloadNotificationImage(std::move(url), std::move(target));
    const QString file = co_await downloading;
    // The entry goes before the promise is finished, because finishing can resume the waiters; one
    // that asks again then finds the file on disk or starts a new download, not an old entry. An
    // empty result is not remembered, so a failed picture is tried again with the next request.
    notifyState().imageDownloadsInFlight.erase(key);
    promise->addResult(file);
    promise->finish();
}

} // namespace

NotificationResponseStream& NotificationResponseStream::instance() {
    static NotificationResponseStream stream;
    return stream;
}

QCoro::Task<void> NotificationUtils::initialize() {
    const std::shared_ptr<LocalNotificationService> service = LocalNotificationService::installed();
    // The callback only re-emits the payload, so a click that arrives before startListeningToTaps
    // has connected is lost.
    QCoro::Task<void> initializing = service->initialize([](const QString& payload) {
        emit NotificationResponseStream::instance().responded(payload);
    });
    co_await initializing;
    // Not awaited: a stale cache only costs disk space.
    QCoro::Task<void> pruning = pruneImageCache();
    Q_UNUSED(pruning);
}

void NotificationUtils::startListeningToTaps() {
    NotifyUtilsState& state = notifyState();
    // A second connection would handle each click twice and open its conversation twice.
    if (state.listening) {
        return;
    }
    state.listening = true;
    QObject::connect(&NotificationResponseStream::instance(),
                     &NotificationResponseStream::responded, [](const QString& payload) {
                         devLogAs<NotificationUtils>(
                             QStringLiteral("notification tap (foreground): payload=") + payload);
                         // A click on the desktop comes while another window has the focus.
                         if (QWidget* context = notifyState().tapContextSource()) {
                             QWidget* window = context->window();
                             // A minimised window has to be restored first; raise() alone would
                             // leave it minimised.
                             if (window->isMinimized()) {
                                 window->showNormal();
                             }
                             window->raise();
                             window->activateWindow();
                         }
                         // Runs even when there is no widget to raise; navigateFromPayload makes
                         // its own checks.
                         navigateFromPayload(payload);
                     });
}

QCoro::Task<void> NotificationUtils::requestPermissions() {
    co_return;
}

QCoro::Task<void> NotificationUtils::showNotificationWithActions(QString body, QJsonObject payload,
                                                                 QString title,
                                                                 std::optional<QString> imageUrl) {
    // Checked once, before the picture is fetched. A suppressed push is neither shown nor heard.
    if (isSuppressed(payload)) {
        devLogAs<NotificationUtils>(
            QStringLiteral("suppressed: user is already viewing this conversation (payload=") +
            jsonValueText(payload.value(QStringLiteral("conversation"))) + QStringLiteral(")"));
        co_return;
    }
    // Read before the wait, so the setting at the time of the push counts even if the user changes
    // it during a download.
    const std::optional<NotificationSound> sound = selectedSound();
    QCoro::Task<std::optional<QString>> resolving = resolveImageFile(std::move(imageUrl));
    const std::optional<QString> image = co_await resolving;

    LocalNotificationDetails details;
    // The notification is shown either way. A picture cached without a known extension is left
    // out, as is one that could not be fetched.
    if (image && isAttachableImage(*image)) {
        details.attachmentPath = image;
    }
    // The whole payload travels with the notification as JSON text, the form navigateFromPayload
    // reads after a click.
    const QString payloadText = jsonValueText(payload);
    devLogAs<NotificationUtils>(QStringLiteral("show → title=") + title + QStringLiteral(" body=") +
                                body + QStringLiteral(" payload=") + payloadText);
    const std::shared_ptr<LocalNotificationService> service = LocalNotificationService::installed();
    QCoro::Task<void> showing =
        service->show(notificationIdFor(payload), title, body, details, payloadText);
    co_await showing;
    // Comes after the await: if the service throws, the exception leaves the coroutine and no
    // sound is played for a notification that was not shown.
    if (sound) {
        NotificationSoundPlayer::installed()->play(sound->asset());
    }
}

QCoro::Task<void> NotificationUtils::cancelForPushId(QString pushId) {
    // The id is worked out again from the push id, not looked up, so it matches a notification
    // whose payload carried this same text as `id`.
    const int id = notificationIdFor(QJsonObject{{QStringLiteral("id"), pushId}});
    std::exception_ptr failure;
    try {
        const std::shared_ptr<LocalNotificationService> service =
            LocalNotificationService::installed();
        QCoro::Task<void> cancelling = service->cancel(id);
        co_await cancelling;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        devLogAs<NotificationUtils>(QStringLiteral("cancel failed for push ") + pushId +
                                    QStringLiteral(": ") + exceptionText(failure));
    }
}

std::optional<NotificationSound> NotificationUtils::selectedSound() {
    const std::shared_ptr<SharedPrefUtils> prefs = loadedNotifyPrefs();
    // Before the store is loaded the default sound is used, so an early push is still heard.
    if (!prefs) {
        return NotificationSound(NotificationSound::liquidSync);
    }
    // A missing setting counts as on.
    if (!prefs->getBool(notification_sound_pref_keys::soundOn(), true).value_or(true)) {
        return std::nullopt;
    }
    return NotificationSound::fromId(prefs->getString(notification_sound_pref_keys::soundId()));
}

QCoro::Task<void> NotificationUtils::playSelectedSound() {
    if (const std::optional<NotificationSound> sound = selectedSound()) {
        NotificationSoundPlayer::installed()->play(sound->asset());
    }
    co_return;
}

QCoro::Task<void> NotificationUtils::playBuzzSound() {
    const std::shared_ptr<SharedPrefUtils> prefs = loadedNotifyPrefs();
    // Without loaded preferences the buzz is heard, the same choice as in selectedSound; only a
    // stored false silences it.
    if (!prefs || prefs->getBool(notification_sound_pref_keys::soundOn(), true).value_or(true)) {
        NotificationSoundPlayer::installed()->play(buzzSoundAsset());
    }
    co_return;
}

// Finds the slug, lets decidePushNavigation settle what to open, then records the buzz and the
// scroll target and starts the open. Empty text, text that is not a JSON object and a missing
// session end it without moving the user.
void NotificationUtils::navigateFromPayload(const QString& payloadText) {
    if (payloadText.isEmpty()) {
        return;
    }
    bool failed = false;
    const std::optional<QJsonObject> decoded = decodeJsonObject(payloadText, &failed);
    if (failed) {
        devLogAs<NotificationUtils>(QStringLiteral("failed to decode notification payload: ") +
                                    payloadText);
        return;
    }
    if (!decoded) {
        return;
    }
    const QJsonObject& payload = *decoded;
    const std::function<ProviderContainer*()>& source = notifyState().tapContainerSource;
    ProviderContainer* container = source ? source() : nullptr;
    if (!container) {
        return;
    }
    const QJsonValue typeValue = payload.value(QStringLiteral("type"));
    const QJsonValue eventValue = payload.value(QStringLiteral("event"));
    const std::optional<QString> event =
        eventValue.isString() ? std::optional<QString>(eventValue.toString()) : std::nullopt;

    // Tried in order: the conversation map's slug, the slug in `action_url`, then
    // `conversationSlug`. With {"conversation": {"slug": ""}, "action_url": "/conversation/abc"}
    // the empty slug is passed over and the result is "abc".
    std::optional<QString> slug;
    const QJsonValue conversation = payload.value(QStringLiteral("conversation"));
    if (conversation.isObject()) {
        slug = nonEmptyText(conversation.toObject().value(QStringLiteral("slug")));
    }
    if (!slug) {
        slug = actionUrlSlug(payload);
    }
    if (!slug) {
        slug = nonEmptyText(payload.value(QStringLiteral("conversationSlug")));
    }
    QJsonValue messageValue = payload.value(QStringLiteral("message_id"));
    // Only a missing or null `message_id` moves on to `messageId`. An empty one does not, so ""
    // there means no message even if `messageId` has a value.
    if (messageValue.isUndefined() || messageValue.isNull()) {
        messageValue = payload.value(QStringLiteral("messageId"));
    }
    const std::optional<QString> messageId = nonEmptyText(messageValue);

    // From here on the decision's own slug and message id count; the raw values above are only its
    // input.
    const PushNavigationDecision decision =
        decidePushNavigation(slug, event, payloadExternalFlag(payload), messageId);
    if (!decision.slug) {
        // Without a conversation to open, the click lands on the notifications tab; an
        // `incoming_call` leaves the current tab as it is.
        if (!(typeValue.isString() && typeValue.toString() == QLatin1String("incoming_call"))) {
            container->read(selectedTabProvider).select(AppTab::notifications);
        }
        return;
    }
    const QString targetSlug = *decision.slug;
    const std::optional<QJsonObject> nested = nestedConversation(payload);
    // Compared in lower case, so "MESSAGE_BUZZED" counts too.
    if (event && event->toLower() == QLatin1String("message_buzzed")) {
        container->read(buzzNotifierProvider)
            .onBuzzReceived(decision.messageId.value_or(QString()), targetSlug, false);
    }
    // Set before the open starts, so the scroll target is already in place by then.
    if (decision.messageId) {
        container->read(pendingChatScrollTargetProvider)
            .set(ChatScrollTarget{*decision.messageId, targetSlug});
    }
    std::optional<QString> conversationId;
    std::optional<ConversationCollectionHint> hint;
    // Both stay empty if the payload carried no readable conversation; the open then has no id or
    // hint to go with the slug.
    if (nested) {
        conversationId = nonEmptyText(nested->value(QStringLiteral("id")));
        hint = NotificationModel::collectionHintFrom(*nested);
    }
    // Nothing waits for the open: a later tap supersedes it.
    QCoro::Task<void> opening =
        openConversationBySlug(*container, notifyState().tapContextSource(), targetSlug, hint,
                               conversationId, decision.isExternal);
    Q_UNUSED(opening);
}

namespace {
std::function<bool()>& notifyWindowActiveSource() {
    // Empty until set; isSuppressed then leaves the window out and judges by the slug alone.
    static std::function<bool()> source;
    return source;
}
} // namespace

void NotificationUtils::setWindowActiveSource(std::function<bool()> isActive) {
    notifyWindowActiveSource() = std::move(isActive);
}

// Each doubt ends in false, so the push is shown. With `active_chat_slug` "team-a", a payload
// whose only slug source is the `action_url` "/conversation/team-a/42" gives "team-a" and is held
// back; one for "team-b" is shown.
bool NotificationUtils::isSuppressed(const QJsonObject& payload) {
    // A window in the background does not show the open conversation to anyone.
    if (const std::function<bool()>& active = notifyWindowActiveSource(); active && !active()) {
        return false;
    }
    const std::shared_ptr<SharedPrefUtils> prefs = loadedNotifyPrefs();
    if (!prefs) {
        return false;
    }
    const QString active = prefs->getString(QStringLiteral("active_chat_slug")).value_or(QString());
    if (active.isEmpty()) {
        return false;
    }
    const std::optional<QString> slug = suppressionSlug(payload);
    return slug && !slug->isEmpty() && *slug == active;
}

// A map with an empty slug falls back to `action_url`, while JSON text with an empty slug ends the
// search with nothing. Text that cannot be decoded, or that has no string slug, also falls back.
std::optional<QString> NotificationUtils::suppressionSlug(const QJsonObject& payload) {
    const QJsonValue conversation = payload.value(QStringLiteral("conversation"));
    if (conversation.isObject()) {
        if (const std::optional<QString> slug =
                nonEmptyText(conversation.toObject().value(QStringLiteral("slug")))) {
            return slug;
        }
    } else if (conversation.isString() && !conversation.toString().isEmpty()) {
        bool failed = false;
        const std::optional<QJsonObject> decoded =
            decodeJsonObject(conversation.toString(), &failed);
        if (!failed && decoded) {
            const QJsonValue slug = decoded->value(QStringLiteral("slug"));
            if (slug.isString()) {
                // An empty slug here means the push names no conversation.
                return slug.toString().isEmpty() ? std::nullopt
                                                 : std::optional<QString>(slug.toString());
            }
        }
    }
    return actionUrlSlug(payload);
}

// A text `id` gives the same number each time, which lets cancelForPushId reach the notification:
// "a" hashes to 0xE40C292C and the mask leaves 0x640C292C, or 1678518572. A missing, empty or
// non-text `id`, such as the number 42, takes the next counter value, so two calls with that
// payload give two ids.
int NotificationUtils::notificationIdFor(const QJsonObject& payload) {
    if (const std::optional<QString> id = nonEmptyText(payload.value(QStringLiteral("id")))) {
        return static_cast<int>(fnv1a32(*id) & kNotificationIdMask);
    }
    NotifyUtilsState& state = notifyState();
    // After 0x7FFFFFFF the count goes on at 0 instead of turning negative.
    state.idCounter = (state.idCounter + 1) & kNotificationIdMask;
    return static_cast<int>(state.idCounter);
}

QCoro::Task<std::optional<QString>>
NotificationUtils::resolveImageFile(std::optional<QString> imageUrl) {
    if (!imageUrl || imageUrl->isEmpty()) {
        co_return std::nullopt;
    }
    // Strict parsing turns a malformed address away instead of repairing it.
    const QUrl url(*imageUrl, QUrl::StrictMode);
    if (!url.isValid()) {
        co_return std::nullopt;
    }
    const QString path = url.path(QUrl::FullyEncoded);
    // Host and query play no part: addresses ending in /a.png?x=1 and /a.png?x=2 share one key,
    // one cached file and one download.
    const QString key = stableHash(path);
    const QString folder = imageCacheDir();
    // Comes before a file in the folder is looked at; a refusal costs the picture, not the
    // notification.
    if (const std::optional<QString> refused = PrivateFolder::ensure(folder)) {
        devLogAs<NotificationUtils>(QStringLiteral("notification image cache refused: ") +
                                    *refused);
        co_return std::nullopt;
    }
    const QString target = folder + QLatin1Char('/') + key + imageExtension(path);
    // Only a file the program wrote itself is shown; anything else is downloaded over.
    if (PrivateFolder::isOwnFile(target) && QFileInfo(target).size() >= 1) {
        co_return target;
    }
    QFuture<QString> running;
    std::unordered_map<QString, QFuture<QString>>& downloads = notifyState().imageDownloadsInFlight;
    // There is no co_await between this lookup and the emplace, so on the UI thread two calls for
    // one picture cannot both start a download.
    const auto inFlight = downloads.find(key);
    if (inFlight != downloads.end()) {
        running = inFlight->second;
    } else {
        auto promise = std::make_shared<QPromise<QString>>();
        promise->start();
        running = promise->future();
        // Registered before the download starts: the coroutine runs at once and can finish inside
        // the call, for example on an ftp address, and its erase must find the entry. Added
        // afterwards, the finished entry would stay and answer later requests with no picture.
        downloads.emplace(key, running);
        // The coroutine goes on after its task object is gone; it takes its arguments by value, so
        // it does not refer to this frame.
        QCoro::Task<void> download = runSharedImageDownload(url, target, key, promise);
        Q_UNUSED(download);
    }
    QString file;
    // A download that ended inside the call above is read directly, without suspending.
    if (running.isFinished()) {
        file = running.result();
    } else {
        file = co_await running;
    }
    co_return file.isEmpty() ? std::nullopt : std::optional<QString>(file);
}

QCoro::Task<void> NotificationUtils::pruneImageCache() {
    const QString folder = imageCacheDir();
    // Worked out on the calling thread, so the background work touches neither the shared state
    // nor the clock.
    const QDateTime cutoff = notifyTime().now().addSecs(-kImageCacheMaxAgeSeconds);
    QString failure;
    try {
        QCoro::Task<QString> pruning = runInBackground<QString>([folder, cutoff]() -> QString {
            const QDir dir(folder);
            // exists() follows links, so a link to nowhere would look like a missing folder. The
            // link test sends it on to PrivateFolder::ensure, while a folder that is simply
            // missing is not created just to be pruned.
            if (!QFileInfo(folder).isSymLink() && !dir.exists()) {
                return {};
            }
            if (const std::optional<QString> refused = PrivateFolder::ensure(folder)) {
                throw std::runtime_error(refused->toStdString());
            }
            // Temporary files left by an interrupted write are listed too and age out like
            // pictures. Age counts from the last write; a cache hit does not renew it.
            const QFileInfoList entries =
                dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
            for (const QFileInfo& entry : entries) {
                // A file that cannot be removed now is tried again at the next start.
                if (PrivateFolder::isOwnFile(entry.absoluteFilePath()) &&
                    entry.lastModified() < cutoff) {
                    QFile::remove(entry.absoluteFilePath());
                }
            }
            return {};
        });
        co_await pruning;
    } catch (...) {
        failure = exceptionText(std::current_exception());
    }
    if (!failure.isEmpty()) {
        devLogAs<NotificationUtils>(QStringLiteral("notification image cache prune failed: ") +
                                    failure);
    }
}

QString NotificationUtils::imageCacheDir() {
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
           QStringLiteral("/noti_images");
}

// Written without leading zeros, so the length varies from one to eight digits: 0x0000ABCD becomes
// "abcd".
QString NotificationUtils::stableHash(const QString& text) {
    return QString::number(fnv1a32(text), 16);
}

// The text from the last dot on is compared as a whole: "/p/Cat.JPG" gives ".jpg", while
// "/v1.2/photo" gives ".2/photo", which is not in the list, so the result is empty.
QString NotificationUtils::imageExtension(const QString& path) {
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return {};
    }
    const QString extension = path.mid(dot).toLower();
    static const QStringList known = {QStringLiteral(".jpg"), QStringLiteral(".jpeg"),
                                      QStringLiteral(".png"), QStringLiteral(".gif")};
    return known.contains(extension) ? extension : QString();
}

// Goes by the name alone, not the content. A cached file without an extension fails even if a
// folder name has a dot: "/home/u/.cache/app/e40c292c" yields ".cache/app/e40c292c", which is no
// known extension.
bool NotificationUtils::isAttachableImage(const QString& filePath) {
    return !imageExtension(filePath).isEmpty();
}

// The caller keeps ownership and must keep the clock alive until it is replaced and the downloads
// using it have ended.
void NotificationUtils::setTimeSource(TimeSource* time) {
    notifyState().time = time;
}

// An empty source restores the default, so the stored function can be called without a test;
// calling an empty std::function would throw.
void NotificationUtils::setTapContextSource(std::function<QWidget*()> source) {
    notifyState().tapContextSource =
        source ? std::move(source) : std::function<QWidget*()>(rootNavigator);
}

// An empty source brings back the default, which gives a session only while a navigator is
// mounted.
void NotificationUtils::setTapContainerSource(std::function<ProviderContainer*()> source) {
    notifyState().tapContainerSource =
        source ? std::move(source) : std::function<ProviderContainer*()>(navigatorSessionContainer);
}

// Hands out playBuzzSound itself, so the sound setting is checked at each call, not when the
// provider is read.
const Provider<std::function<QCoro::Task<void>()>> buzzSoundPlayerProvider(
    [](Ref&) { return std::function<QCoro::Task<void>()>(&NotificationUtils::playBuzzSound); },
    {.name = "buzzSoundPlayer"});
