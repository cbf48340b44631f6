/*
 * Runs a form that creates or edits a bot, avatar included. Seeding with a bot selects editing and
 * seeding without one selects creation; the stored bot id later decides which request submit
 * makes. The avatar is uploaded on its own beforehand and leaves an upload id in the state, which
 * the next submit sends along. Submit owns the busy flag and the list invalidation, while the
 * create and update steps record their own errors. After each wait the coroutines check that the
 * notifier still lives and read the state afresh.
 */
#include "features/member/presentation/providers/bot_form_notifier.h"

#include "core/logging/dev_log.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/member/domain/repositories/bot_repository.h"
#include "features/member/presentation/providers/bot_providers.h"

#include "framework/state/provider_container.h"

// Returns an empty form on every run, so seeding has to come afterwards.
BotFormState BotFormNotifier::build(Ref& ref) {
    repository_ = ref.watch(botRepositoryProvider);
    pick_ = ref.watch(pickSingleGalleryImageUseCaseProvider);
    return BotFormState{};
}

void BotFormNotifier::seed(const std::optional<CompanyBot>& bot) {
    if (!bot) {
        setState(BotFormState{});
        return;
    }
    // Starting from a fresh state also drops any error, upload id or API key left from earlier
    // use.
    BotFormState seeded;
    seeded.botId = bot->id;
    // The secret starts empty because only its existence is carried over, in hasExistingSecret.
    // Initial and current values start equal, so later differences are the user's edits.
    seeded.initial =
        BotFormValues{bot->name, bot->description, bot->webhookUrl.value_or(QString()), QString()};
    seeded.values = seeded.initial;
    seeded.existingProfile = bot->profile;
    seeded.hasExistingSecret = bot->hasWebhookSecret;
    setState(std::move(seeded));
}

// The field setters all end here. Only the values are replaced; an error stays until it is cleared
// or a new attempt starts.
void BotFormNotifier::setValues(BotFormValues values) {
    BotFormState next = state();
    next.values = std::move(values);
    setState(std::move(next));
}

void BotFormNotifier::setName(const QString& text) {
    BotFormValues values = state().values;
    values.name = text;
    setValues(std::move(values));
}

void BotFormNotifier::setDescription(const QString& text) {
    BotFormValues values = state().values;
    values.description = text;
    setValues(std::move(values));
}

void BotFormNotifier::setUrl(const QString& text) {
    BotFormValues values = state().values;
    values.url = text;
    setValues(std::move(values));
}

void BotFormNotifier::setSecretCode(const QString& text) {
    BotFormValues values = state().values;
    values.secretCode = text;
    setValues(std::move(values));
}

void BotFormNotifier::clearError() {
    BotFormState next = state();
    next.error.reset();
    setState(std::move(next));
}

QCoro::Task<void> BotFormNotifier::pickAndUploadAvatar(QString pickFailureText) {
    // One upload at a time, and none during a submit. The flag is set before the first wait, so a
    // second call made while the picker is open returns here.
    if (state().isUploadingPhoto || state().isSubmitting) {
        co_return;
    }
    BotFormState picking = state();
    picking.isUploadingPhoto = true;
    picking.error.reset();
    setState(std::move(picking));
    const LifetimeToken alive = guard();
    const std::shared_ptr<PickSingleGalleryImageUseCase> pick = pick_;
    QCoro::Task<Result<std::optional<PickedFile>>> picked = pick->call();
    const Result<std::optional<PickedFile>> pickResult = co_await picked;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = pickResult.failure()) {
        devLogAs<BotFormNotifier>(QStringLiteral("avatar pick failed: error=") + failure->message);
        BotFormState next = state();
        next.isUploadingPhoto = false;
        // The user sees the caller's text; the failure's own message goes only to the log.
        next.error = pickFailureText;
        setState(std::move(next));
        co_return;
    }
    const std::optional<PickedFile> file = pickResult.success()->data;
    // Success without a file means nothing was chosen: the busy flag is cleared, and an earlier
    // preview and upload id stay as they were.
    if (!file) {
        BotFormState next = state();
        next.isUploadingPhoto = false;
        setState(std::move(next));
        co_return;
    }
    BotFormState uploading = state();
    // The local file is previewed before its upload ends. The previous upload id is dropped at
    // once, so if picture A was uploaded and picture B then fails, a submit does not send A's id.
    uploading.previewPath = file->path;
    uploading.pendingUploadId.reset();
    setState(std::move(uploading));

    const std::shared_ptr<TolvikUploadProbe> probe = ref().read(tolvikUploadProbeProvider);
    QCoro::Task<Result<UploadedFile>> upload = probe->run(file->path, FileUploadType::botProfile);
    const Result<UploadedFile> uploaded = co_await upload;
    if (!alive) {
        co_return;
    }
    // Text typed during the upload is in the current state, which an older copy would overwrite.
    BotFormState next = state();
    next.isUploadingPhoto = false;
    if (const Failure* failure = uploaded.failure()) {
        devLogAs<BotFormNotifier>(QStringLiteral("avatar upload failed: error=") +
                                  failure->message);
        // The upload id was already reset, so after a failure neither the preview nor an id
        // remains.
        next.previewPath.reset();
        next.error = failure->message;
    } else {
        devLogAs<BotFormNotifier>(QStringLiteral("avatar upload ok: uploadId=") +
                                  uploaded.success()->data.id);
        next.pendingUploadId = uploaded.success()->data.id;
    }
    setState(std::move(next));
}

QCoro::Task<bool> BotFormNotifier::submit() {
    if (!state().canSubmit()) {
        co_return false;
    }
    BotFormState submitting = state();
    submitting.isSubmitting = true;
    submitting.error.reset();
    setState(std::move(submitting));
    const LifetimeToken alive = guard();
    // Copied before the wait, as it both selects the request and tells the invalidation which bot
    // changed; it is empty for a new bot.
    const std::optional<QString> botId = state().botId;
    QCoro::Task<bool> running = botId ? update() : create();
    const bool succeeded = co_await running;
    if (!alive) {
        co_return succeeded;
    }
    // Must be read after the request: create and update have by now put their error or the new API
    // key in the state, and an earlier copy would erase it.
    BotFormState next = state();
    next.isSubmitting = false;
    setState(std::move(next));
    if (succeeded) {
        invalidateBotLists(ref().container(), botId);
    }
    co_return succeeded;
}

QCoro::Task<bool> BotFormNotifier::create() {
    // Fields left empty after trimming stay unset in the payload, so a description of only spaces
    // is not sent.
    const BotFormValues values = state().values.trimmed();
    devLogAs<BotFormNotifier>(QStringLiteral("createBot start"));
    BotPayload payload;
    payload.name = values.name;
    if (!values.description.isEmpty()) {
        payload.description = values.description;
    }
    if (!values.url.isEmpty()) {
        payload.webhookUrl = values.url;
    }
    if (!values.secretCode.isEmpty()) {
        payload.webhookSecret = values.secretCode;
    }
    payload.uploadId = state().pendingUploadId;
    const LifetimeToken alive = guard();
    const std::shared_ptr<BotRepository> repository = repository_;
    QCoro::Task<Result<CreatedBot>> creating = repository->createBot(payload);
    const Result<CreatedBot> result = co_await creating;
    if (!alive) {
        co_return result.isSuccess();
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<BotFormNotifier>(QStringLiteral("createBot failed: error=") + failure->message);
        BotFormState next = state();
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    const CreatedBot& created = result.success()->data;
    devLogAs<BotFormNotifier>(QStringLiteral("createBot ok: id=") + created.bot.id);
    BotFormState next = state();
    // The key arrives with the creation result and is kept in the state for the form; the log line
    // gets only the bot's id.
    next.createdApiKey = created.apiKey;
    setState(std::move(next));
    co_return true;
}

// Sends only what differs from the seeded values, both sides trimmed. With the initial name "Ann",
// typing " Ann " leaves the name unset. Clearing a description does differ, so the empty text is
// sent, whereas create would leave it out.
QCoro::Task<bool> BotFormNotifier::update() {
    const BotFormValues values = state().values.trimmed();
    const BotFormValues initial = state().initial.trimmed();
    const QString botId = state().botId.value_or(QString());
    BotPayload payload;
    if (values.name != initial.name) {
        payload.name = values.name;
    }
    if (values.description != initial.description) {
        payload.description = values.description;
    }
    if (values.url != initial.url) {
        payload.webhookUrl = values.url;
    }
    // An empty field keeps the stored secret.
    if (!values.secretCode.isEmpty()) {
        payload.webhookSecret = values.secretCode;
    }
    // Unset unless a new picture was uploaded.
    payload.uploadId = state().pendingUploadId;
    devLogAs<BotFormNotifier>(QStringLiteral("updateBot start: id=") + botId);
    const LifetimeToken alive = guard();
    const std::shared_ptr<BotRepository> repository = repository_;
    QCoro::Task<Result<void>> updating = repository->updateBot(botId, payload);
    const Result<void> result = co_await updating;
    if (!alive) {
        co_return result.isSuccess();
    }
    if (const Failure* failure = result.failure()) {
        devLogAs<BotFormNotifier>(QStringLiteral("updateBot failed: id=") + botId +
                                  QStringLiteral(" error=") + failure->message);
        BotFormState next = state();
        next.error = failure->message;
        setState(std::move(next));
        co_return false;
    }
    devLogAs<BotFormNotifier>(QStringLiteral("updateBot ok: id=") + botId);
    co_return true;
}

// Not keyed by bot, so one form state serves creation and every edit; seeding is what switches it
// from one bot to another.
const NotifierProvider<BotFormNotifier> botFormProvider({.name = "botForm", .autoDispose = true});
