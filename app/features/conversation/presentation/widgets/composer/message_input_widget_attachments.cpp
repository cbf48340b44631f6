// How files enter the composer, the checks against its policy and the hand-over of a
// message with uploads.
#include "features/conversation/presentation/offered/message_input_widget.h"

// The actions header (for the send record) includes the bubble's, whose inline accessors
// need these full types.
#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/composer/composer_attachment_picker.h"
#include "common_widget/delta_content/delta_content.h"
#include "core/audio/audio_recorder_state.h"
#include "core/logging/dev_log.h"
#include "features/attachment/domain/entities/uploaded_file.h"
#include "features/conversation/presentation/offered/chat_message_actions.h"
#include "features/conversation/presentation/providers/audio_recorder_notifier.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "features/conversation/presentation/widgets/bubble/message_bubble_shell.h"
#include "features/conversation/presentation/widgets/composer/spotlight_lock_toggle.h"
#include "features/conversation/presentation/widgets/rendering_helpers.h"
#include "features/document/domain/document_kind.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/file_upload/presentation/offered/attachment_upload_preview.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/data_directories.h"
#include "shared/toast/app_toast.h"
#include "utils/image/clipboard_image_util.h"
#include "utils/image/image_downscale_util.h"

#include "framework/state/provider_container.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The last path segment.
QString composerDisplayName(const QString& path) {
    // A negative index counts from the end, so "/tmp/a/b.pdf" gives "b.pdf". A name without a
    // slash comes back whole, and a path ending in a slash gives an empty name.
    return path.section(QLatin1Char('/'), -1);
}

// After the last ".", lower-cased; empty without one.
QString composerExtensionOf(const QString& name) {
    // Only the last dot counts: "notes.tar.GZ" gives "gz" and ".profile" gives "profile". A name
    // ending in a dot gives an empty string, the same as a name with no dot.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

QString composerJoinedNames(const QStringList& names) {
    return names.join(QStringLiteral(", "));
}

} // namespace

// Looks the list up from the current composer key on each call instead of keeping a reference, so
// a change of key leads to the matching list the next time.
AttachmentUploadNotifier& MessageInputWidget::uploadList() const {
    const ComposerKey key = composerKey();
    return container_.read(
        attachmentUploadNotifierProvider(AttachmentUploadKey{key.scope, key.slug}));
}

// Without a conversation id the upload goes out with no extra fields at all, rather than with an
// empty id.
std::optional<QJsonObject> MessageInputWidget::uploadFields() const {
    if (params_.conversationId.isEmpty()) {
        return std::nullopt;
    }
    return QJsonObject{{QStringLiteral("conversation_id"), params_.conversationId}};
}

// Counts the whole list, not just the completed uploads, so a failed entry holds its slot until it
// is removed. A recorded clip lives in another provider and takes no slot here.
int MessageInputWidget::freeSlots() const {
    return params_.attachmentPolicy.freeSlots(int(uploadList().state().files.size()));
}

void MessageInputWidget::showAttachmentError(const QString& text) const {
    AppToast::Options options;
    options.isError = true;
    AppToast::show(text, options);
}

// The strings are taken by value because a coroutine keeps its parameters in its own frame; a
// reference could dangle once the first await suspends. No member is touched after the await, so
// no check for a destroyed widget is needed here.
QCoro::Task<void> MessageInputWidget::addFileAndUpload(QString name, QString path, qint64 size,
                                                       FileSource source) {
    QCoro::Task<void> uploading = uploadList().addFileAndUpload(
        std::move(name), std::move(path), size, source, params_.uploadType, uploadFields());
    co_await uploading;
}

void MessageInputWidget::handleDroppedFiles(const QList<QUrl>& files) {
    // A QCoro task starts running when it is called and goes on after its Task object is gone, so
    // dropping the local does not cancel the work. The slot returns at the first suspension.
    QCoro::Task<void> dropping = dropFiles(files);
}

QCoro::Task<void> MessageInputWidget::dropFiles(QList<QUrl> files) {
    if (files.isEmpty()) {
        co_return;
    }
    // Becomes null if the widget is destroyed while the coroutine is suspended. After each await
    // it has to be tested before any member is used.
    const QPointer<MessageInputWidget> self(this);
    const InputAttachmentPolicy policy = params_.attachmentPolicy;
    const int maxFiles = policy.effectiveMaxFiles();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Read once before the loop. Uploads started below add to the list, so reading it again in the
    // loop condition would count them twice, once in the list and once through the index.
    const int free = freeSlots();
    if (free == 0) {
        showAttachmentError(texts.conversationTexts().composer_max_files().arg(maxFiles));
        co_return;
    }
    const QStringList accepted = policy.acceptedExtensions();
    QStringList acceptedPaths;
    QStringList unsupported;
    for (const QUrl& url : files) {
        // A URL that is not a local file keeps its full text, so the name shown in a message is
        // still its last segment.
        const QString path = url.isLocalFile() ? url.toLocalFile() : url.toString();
        const QString name = composerDisplayName(path);
        if (accepted.contains(composerExtensionOf(name))) {
            acceptedPaths.append(path);
        } else {
            unsupported.append(name);
        }
    }
    // Unsupported files are only reported; the accepted ones from the same drop carry on. This is
    // a plain toast, not an error one.
    if (!unsupported.isEmpty()) {
        AppToast::show(texts.conversationTexts().composer_unsupported_file_type().arg(
            composerJoinedNames(unsupported)));
    }
    QStringList tooLarge;
    QList<ImageEditItem> images;
    // The index runs over accepted files, so one that is too large still uses up a place. With 2
    // free slots and accepted files big, a, b, only a gets through and b falls under the limit
    // message below.
    for (qsizetype i = 0; i < acceptedPaths.size() && i < free; ++i) {
        const QString& path = acceptedPaths.at(i);
        const QString name = composerDisplayName(path);
        const qint64 size = QFileInfo(path).size();
        if (policy.exceedsMaxSize(size)) {
            tooLarge.append(name);
            continue;
        }
        // Documents upload straight away, one after another. Images are only collected here, so
        // that the editor opens once for all of them.
        if (!InputAttachmentPolicy::isImageExtension(composerExtensionOf(name))) {
            QCoro::Task<void> uploading = addFileAndUpload(name, path, size, FileSource::document);
            co_await uploading;
            // The widget can go away during an upload; the remaining files are then dropped
            // without a message.
            if (!self) {
                co_return;
            }
            continue;
        }
        images.append(ImageEditItem{path, name, size, FileSource::gallery});
    }
    if (!tooLarge.isEmpty()) {
        showAttachmentError(texts.conversationTexts().composer_file_too_large().arg(
            policy.maxFileSizeLabel(), composerJoinedNames(tooLarge)));
    }
    // Compares the accepted files, not all that were dropped, so unsupported ones never trigger
    // this message. The text names the policy's total limit, not the free slots: with a limit of 5
    // and 2 free, a third accepted file reports 5.
    if (acceptedPaths.size() > free) {
        showAttachmentError(texts.conversationTexts().composer_upload_limit().arg(maxFiles));
    }
    if (!images.isEmpty()) {
        QCoro::Task<bool> attaching = previewAndAttachImages(images);
        co_await attaching;
    }
}

// Runs the images through the editor, shrinks them, then uploads them. The result says whether at
// least one upload was started, not whether it succeeded; pasteImageFromClipboard uses it to
// decide if its temporary file can go.
QCoro::Task<bool> MessageInputWidget::previewAndAttachImages(QList<ImageEditItem> items,
                                                             bool opensToolRail) {
    if (items.isEmpty()) {
        co_return false;
    }
    // One editor at a time per widget. Images arriving while it is open are dropped with a log
    // line and no toast.
    if (imagePreviewOpen_) {
        devLogAs<MessageInputWidget>(
            QStringLiteral("Preview already open — ignoring %1 image(s)").arg(items.size()));
        co_return false;
    }
    const QPointer<MessageInputWidget> self(this);
    // Has to be set before the first await, because a second call can arrive while this one is
    // suspended in the editor.
    imagePreviewOpen_ = true;
    ImageMarkupRequest request;
    request.items = items;
    request.key = ImageMarkupEditorKey{QStringLiteral("chat_input"), params_.slug};
    request.maxItems = freeSlots();
    // Holds the guarded pointer rather than this, since the editor may ask for more after the
    // widget is gone. The number already queued there is taken off the free slots: with 5 free and
    // 3 queued, 2 more can be picked.
    request.onPickMore = [self](int alreadyQueued) -> QCoro::Task<QList<ImageEditItem>> {
        if (!self) {
            co_return QList<ImageEditItem>{};
        }
        QCoro::Task<QList<ImageEditItem>> picking = self->collectGalleryCandidates(alreadyQueued);
        co_return co_await picking;
    };
    request.opensToolRail = opensToolRail;
    request.allowsExpiry = params_.isPrivate;
    ImageMarkupResult result;
    // The flag must also be cleared when the editor throws, or this widget would refuse every
    // later preview. The exception then goes on to the caller.
    try {
        QCoro::Task<ImageMarkupResult> editing = openImageEditor(std::move(request));
        result = co_await editing;
    } catch (...) {
        if (self) {
            imagePreviewOpen_ = false;
        }
        throw;
    }
    if (!self) {
        co_return false;
    }
    imagePreviewOpen_ = false;
    // Replaced by every editor result, even one without images. sendWithAttachments reads it only
    // when the list holds an image.
    expiry_ = result.expiry;
    if (result.images.isEmpty()) {
        co_return false;
    }
    // Shrinking comes before the size check below, so an edited image over the limit still passes
    // if its smaller version fits.
    QCoro::Task<QList<EditedImage>> shrinking = downscaleForUpload(result.images);
    const QList<EditedImage> images = co_await shrinking;
    if (!self) {
        co_return false;
    }
    QStringList tooLarge;
    // Each task is already running when it is stored, so the uploads overlap; the second loop only
    // waits for them to end.
    std::vector<QCoro::Task<void>> uploads;
    for (const EditedImage& image : images) {
        if (params_.attachmentPolicy.exceedsMaxSize(image.size)) {
            tooLarge.append(image.name);
            continue;
        }
        uploads.push_back(addFileAndUpload(image.name, image.path, image.size, image.source));
    }
    // Settled before waiting, so the answer stays valid in a local even if the widget is destroyed
    // during the uploads.
    const bool started = !uploads.empty();
    for (QCoro::Task<void>& upload : uploads) {
        co_await upload;
    }
    // The waiting loop touches only locals, so one check after it is enough before members are
    // used again.
    if (self && !tooLarge.isEmpty()) {
        showAttachmentError(
            AppLocalizations::orEnglish(this).conversationTexts().composer_file_too_large().arg(
                params_.attachmentPolicy.maxFileSizeLabel(), composerJoinedNames(tooLarge)));
    }
    co_return started;
}

// Handles the images one at a time and returns as many as it got, in the same order. It uses no
// member, which is why it needs no guard of its own.
QCoro::Task<QList<EditedImage>> MessageInputWidget::downscaleForUpload(QList<EditedImage> images) {
    QList<EditedImage> result;
    for (EditedImage image : images) {
        QCoro::Task<DownscaledImage> shrinking =
            ImageDownscaleUtil::forUpload(image.path, image.size);
        const DownscaledImage shrunk = co_await shrinking;
        // Path and size must change together, as the caller checks the size and uploads the path.
        // Name and source stay those of the edited image.
        if (shrunk.downscaled) {
            image.path = shrunk.path;
            image.size = shrunk.size;
        }
        result.append(image);
    }
    co_return result;
}

// True means the clipboard held an image and the paste was dealt with, even if it was then refused
// with a toast or cancelled in the editor. False means images are not allowed, the read failed,
// there was no image, or the widget went away during the read.
QCoro::Task<bool> MessageInputWidget::pasteImageFromClipboard() {
    if (!params_.attachmentPolicy.allowImages) {
        co_return false;
    }
    const QPointer<MessageInputWidget> self(this);
    QCoro::Task<Result<std::optional<PastedImage>>> reading = ClipboardImageUtil::readImage();
    const Result<std::optional<PastedImage>> read = co_await reading;
    if (!self) {
        co_return false;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const auto* success = read.success();
    if (!success) {
        showAttachmentError(texts.conversationTexts().report_paste_failed_prefix() +
                            read.error().value_or(QString()));
        co_return false;
    }
    // The read worked but the clipboard holds no image: no message, since nothing went wrong.
    if (!success->data) {
        co_return false;
    }
    const InputAttachmentPolicy& policy = params_.attachmentPolicy;
    // Checked after the read, so pasting something other than an image into a full composer does
    // not complain about slots.
    if (freeSlots() == 0) {
        showAttachmentError(
            texts.conversationTexts().composer_max_images().arg(policy.effectiveMaxFiles()));
        co_return true;
    }
    const PastedImage& image = *success->data;
    const PastedImageNaming naming = ClipboardImageUtil::buildPastedImageNaming(image.extension);
    if (policy.exceedsMaxSize(image.bytes.size())) {
        showAttachmentError(texts.conversationTexts().composer_file_too_large().arg(
            policy.maxFileSizeLabel(), naming.displayName));
        co_return true;
    }
    // The editor and the uploads work on paths, so the bytes have to be written to a file first.
    const QString folder = appTemporaryDirectory();
    QDir().mkpath(folder);
    // Two pastes within one millisecond get the same name; neither may take the other's file.
    QString path = QDir(folder).filePath(naming.fileName);
    for (int n = 1; QFileInfo::exists(path); ++n) {
        // Everything before the last dot is the base, so the number goes in front of the suffix:
        // if "a.b.png" exists, "a.b_1.png" is tried next, then "a.b_2.png".
        const QString base = naming.fileName.section(QLatin1Char('.'), 0, -2);
        const QString suffix = naming.fileName.section(QLatin1Char('.'), -1);
        path = QDir(folder).filePath(QStringLiteral("%1_%2.%3").arg(base).arg(n).arg(suffix));
    }
    {
        // The inner scope closes the file before the editor is given its path.
        QFile out(path);
        // NewOnly makes the open fail if the file has appeared since the exists check, instead of
        // overwriting it. The permissions let only the owner read and write the new file.
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            showAttachmentError(texts.conversationTexts().report_paste_failed_prefix() +
                                out.errorString());
            co_return true;
        }
        // A buffered write can report the full count before the data has reached the file, so
        // flush is needed to bring out a late failure such as a full disk. The partial file is
        // then removed.
        if (out.write(image.bytes) != image.bytes.size() || !out.flush()) {
            showAttachmentError(texts.conversationTexts().report_paste_failed_prefix() +
                                out.errorString());
            out.remove();
            co_return true;
        }
    }
    QCoro::Task<bool> attaching = previewAndAttachImages(
        {ImageEditItem{path, naming.displayName, qint64(image.bytes.size()), FileSource::gallery}});
    const bool attached = co_await attaching;
    // No upload was started, for example because the editor was cancelled, so nothing needs the
    // file. This uses only a local and works even if the widget is gone.
    if (!attached) {
        QFile::remove(path);
    }
    co_return true;
}

void MessageInputWidget::removeUploadedFile(const QString& localId) {
    uploadList().removeFile(localId);
}

void MessageInputWidget::retryFile(const QString& localId) {
    // Upload type and conversation id are read at the time of the retry, not kept from the first
    // attempt.
    QCoro::Task<void> retrying =
        uploadList().retryUpload(localId, params_.uploadType, uploadFields());
}

void MessageInputWidget::clearAllImages() {
    uploadList().removeImages();
}

// Any text makes it a text message. Without text, files win over a clip: two files and a clip give
// file, and a clip alone gives audio. An empty list can stand for audio because
// sendWithAttachments has by then made sure that there is some upload.
MessageType MessageInputWidget::mediaMessageType(const AttachmentUploadState& list,
                                                 const QString& text) {
    if (!text.isEmpty()) {
        return MessageType::text;
    }
    return list.files.isEmpty() ? MessageType::audio : MessageType::file;
}

// Passes a row of gates before sending: nothing still uploading, nothing failed, and at least one
// upload id. Each gate returns without clearing the inputs, so the draft stays.
void MessageInputWidget::sendWithAttachments(const QString& content) {
    const ComposerKey key = composerKey();
    const AttachmentUploadState list = uploadList().state();
    std::optional<AudioRecorderState> clip;
    if (container_.exists(audioRecorderNotifierProvider(key))) {
        clip = container_.read(audioRecorderNotifierProvider(key)).state();
        // A recorder without a recorded path has no clip to send; resetting it lets the checks
        // below treat both cases alike.
        if (!clip->recordedPath) {
            clip.reset();
        }
    }
    // The send control is disabled meanwhile.
    if (!list.pendingFiles().isEmpty() || (clip && clip->uploadStatus == UploadStatus::uploading)) {
        return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // One failed file holds back the whole message: with three completed and one failed, nothing
    // is sent until that one is retried or removed.
    if (!list.failedFiles().isEmpty()) {
        showAttachmentError(texts.conversationTexts().report_some_uploads_failed());
        return;
    }
    // The clip shows its own retry control.
    if (clip && clip->uploadStatus == UploadStatus::failed) {
        return;
    }
    // File ids come first and the clip's id last.
    QStringList uploadIds = list.completedUploadIds();
    if (clip && clip->uploadId) {
        uploadIds.append(*clip->uploadId);
    }
    // Text alone does not get past this point; this path needs at least one finished upload.
    if (uploadIds.isEmpty()) {
        showAttachmentError(texts.conversationTexts().composer_no_files_uploaded());
        return;
    }
    MessageInputSend send;
    send.text = content;
    send.messageType = mediaMessageType(list, content);
    send.uploadIds = uploadIds;
    send.spotlightUploadIds = list.spotlightUploadIds();
    send.attachmentPreviews = list.completedFiles();
    // A value left over from an earlier image edit must not travel with a message that has only
    // documents or a clip.
    if (list.hasImage()) {
        send.expiry = expiry_;
    }
    const QPointer<MessageInputWidget> self(this);
    if (params_.onSend) {
        params_.onSend(std::move(send));
    }
    // The callback may lead to this widget being destroyed, so the inputs are cleared only if it
    // is still there.
    if (self) {
        clearInputs();
    }
}

// Brings the strip in line with the upload list: removes it when the list is empty, builds it when
// needed, and otherwise updates it in place.
void MessageInputWidget::refreshUploadPreview() {
    const AttachmentUploadState& list = uploadList().state();
    // The strip may be asking for this change from one of its own controls: it goes later.
    const auto dropPreview = [this] {
        // Hidden at once because deletion waits for the event loop; otherwise the old strip could
        // show next to its replacement. The null pointer is what makes the code below build a new
        // one.
        uploadPreview_->hide();
        uploadPreview_->deleteLater();
        uploadPreview_ = nullptr;
    };
    if (list.files.isEmpty()) {
        if (uploadPreview_) {
            dropPreview();
        }
        return;
    }
    const InputAttachmentPolicy& policy = params_.attachmentPolicy;
    // With a limit of 4, the add control is offered at 3 files and gone at 4.
    const bool addsImages = policy.allowImages && list.files.size() < policy.effectiveMaxFiles();
    const bool offersLocks =
        !params_.slug.isEmpty() && confidentialSpotlightLockAvailable(container_, params_.slug);
    // The strip gets its callbacks only when it is built, so a change in what it offers calls for
    // a new strip.
    if (uploadPreview_ &&
        (uploadPreviewAddsImages_ != addsImages || uploadPreviewOffersLocks_ != offersLocks)) {
        dropPreview();
    }
    if (!uploadPreview_) {
        AttachmentUploadPreviewCallbacks callbacks;
        callbacks.onRemove = [this](const QString& id) { removeUploadedFile(id); };
        callbacks.onRetry = [this](const QString& id) { retryFile(id); };
        if (addsImages) {
            callbacks.onAddImages = [this] { QCoro::Task<void> picking = pickImagesFromGallery(); };
        }
        callbacks.onClearImages = [this] { clearAllImages(); };
        if (offersLocks) {
            callbacks.lockControlFor = [this](const UploadedFile& file,
                                              QWidget* parent) -> QWidget* {
                if (!offersSpotlightLock(file)) {
                    return nullptr;
                }
                // Copied so that the toggle's callback does not depend on the file reference,
                // which is only good for this call.
                const QString id = file.id;
                auto* toggle = new SpotlightLockToggle(
                    uploadList().state().isLocked(id),
                    [this, id] { uploadList().toggleSpotlightLock(id); }, parent);
                // Ties the toggle to its file; the loop at the end of refreshUploadPreview reads
                // this property to find the lock state.
                toggle->setProperty("localId", id);
                return toggle;
            };
        }
        uploadPreview_ = new AttachmentUploadPreview(std::move(callbacks), smallSurface_);
        uploadPreviewAddsImages_ = addsImages;
        uploadPreviewOffersLocks_ = offersLocks;
        // Above the input box, below the link card.
        auto* column = static_cast<QVBoxLayout*>(smallSurface_->layout());
        column->insertWidget(column->indexOf(inputBox_), uploadPreview_);
    }
    uploadPreview_->setFiles(list.files);
    // A lock change leaves the files as they were; the toggles follow it here.
    for (SpotlightLockToggle* toggle : uploadPreview_->findChildren<SpotlightLockToggle*>()) {
        toggle->setLocked(list.isLocked(toggle->property("localId").toString()));
    }
    uploadPreview_->show();
}

// Only PDFs get a lock, and only where the lock is available for this slug. A missing file name
// counts as empty, which leaves the path to tell the kind.
bool MessageInputWidget::offersSpotlightLock(const UploadedFile& file) const {
    if (params_.slug.isEmpty() || !confidentialSpotlightLockAvailable(container_, params_.slug)) {
        return false;
    }
    return resolveDocumentKind(file.fileName.value_or(QString()), file.filePath) ==
           DocumentKind::pdf;
}

void MessageInputWidget::showImagePicker() {
    const InputAttachmentPolicy& policy = params_.attachmentPolicy;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (freeSlots() == 0) {
        showAttachmentError(
            policy.allowImages
                ? texts.conversationTexts().composer_max_images().arg(policy.effectiveMaxFiles())
                : texts.conversationTexts().composer_max_files().arg(policy.effectiveMaxFiles()));
        return;
    }
    // The desktop menu serves every layout of this desktop client.
    QCoro::Task<void> menu = [](QPointer<MessageInputWidget> self) -> QCoro::Task<void> {
        QCoro::Task<std::optional<AttachmentMenuChoice>> asking =
            ComposerAttachmentPicker::showDesktopMenu(self->attachButton_, self,
                                                      self->params_.attachmentPolicy.allowFiles,
                                                      self->params_.attachmentPolicy.allowImages);
        const std::optional<AttachmentMenuChoice> choice = co_await asking;
        if (!self || !choice) {
            co_return;
        }
        if (*choice == AttachmentMenuChoice::image) {
            QCoro::Task<void> picking = self->pickImagesFromGallery();
            co_await picking;
        } else {
            QCoro::Task<void> picking = self->pickFile();
            co_await picking;
        }
    }(this);
}

QCoro::Task<void> MessageInputWidget::pickImagesFromGallery() {
    const QPointer<MessageInputWidget> self(this);
    QCoro::Task<QList<ImageEditItem>> collecting = collectGalleryCandidates();
    const QList<ImageEditItem> items = co_await collecting;
    // An empty list needs no message here, as collectGalleryCandidates has already reported its
    // own refusals.
    if (!self || items.isEmpty()) {
        co_return;
    }
    QCoro::Task<bool> attaching = previewAndAttachImages(items);
    co_await attaching;
}

QCoro::Task<QList<ImageEditItem>> MessageInputWidget::collectGalleryCandidates(int alreadyQueued) {
    const QPointer<MessageInputWidget> self(this);
    const InputAttachmentPolicy policy = params_.attachmentPolicy;
    const int maxFiles = policy.effectiveMaxFiles();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // With a limit of 5 and 2 files in the list, 3 slots are free; 2 images queued in the editor
    // leave 1. Should more be queued than are free, the clamp turns the negative number into 0 and
    // the picker does not open.
    const int allowed = std::clamp(freeSlots() - alreadyQueued, 0, maxFiles);
    if (allowed == 0) {
        showAttachmentError(texts.conversationTexts().composer_max_images().arg(maxFiles));
        co_return {};
    }
    std::shared_ptr<PickGalleryImagesUseCase> picker =
        container_.read(pickGalleryImagesUseCaseProvider);
    QCoro::Task<Result<QList<PickedFile>>> picking = picker->call();
    const Result<QList<PickedFile>> picked = co_await picking;
    if (!self) {
        co_return {};
    }
    if (!picked.success()) {
        showAttachmentError(texts.conversationTexts().report_paste_failed_prefix() +
                            picked.error().value_or(QString()));
        co_return {};
    }
    // Entries without an existing file are dropped before counting, so they take no place and
    // cannot set off the limit message.
    QList<PickedFile> files;
    for (const PickedFile& file : picked.success()->data) {
        if (!file.path.isEmpty() && QFileInfo::exists(file.path)) {
            files.append(file);
        }
    }
    QList<ImageEditItem> items;
    QStringList tooLarge;
    for (qsizetype i = 0; i < files.size() && i < allowed; ++i) {
        const PickedFile& file = files.at(i);
        const qint64 size = QFileInfo(file.path).size();
        const QString name = file.name.isEmpty() ? composerDisplayName(file.path) : file.name;
        // Judged on the size as picked; previewAndAttachImages checks again after editing and
        // shrinking.
        if (policy.exceedsMaxSize(size)) {
            tooLarge.append(name);
            continue;
        }
        items.append(ImageEditItem{file.path, name, size, FileSource::gallery});
    }
    if (!tooLarge.isEmpty()) {
        showAttachmentError(texts.conversationTexts().composer_file_too_large().arg(
            policy.maxFileSizeLabel(), composerJoinedNames(tooLarge)));
    }
    if (files.size() > allowed) {
        showAttachmentError(texts.conversationTexts().composer_upload_limit().arg(maxFiles));
    }
    co_return items;
}

// Unlike dropFiles, this checks names against the document extensions only and never opens the
// image editor.
QCoro::Task<void> MessageInputWidget::pickFile() {
    const QPointer<MessageInputWidget> self(this);
    const InputAttachmentPolicy policy = params_.attachmentPolicy;
    const int maxFiles = policy.effectiveMaxFiles();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (freeSlots() == 0) {
        showAttachmentError(texts.conversationTexts().composer_max_files().arg(maxFiles));
        co_return;
    }
    std::shared_ptr<PickFilesUseCase> picker = container_.read(pickFilesUseCaseProvider);
    QCoro::Task<Result<QList<PickedFile>>> picking = picker->call();
    const Result<QList<PickedFile>> picked = co_await picking;
    if (!self) {
        co_return;
    }
    if (!picked.success()) {
        showAttachmentError(texts.conversationTexts().composer_pick_file_failed_prefix() +
                            picked.error().value_or(QString()));
        co_return;
    }
    const QList<PickedFile>& files = picked.success()->data;
    if (files.isEmpty()) {
        co_return;
    }
    const QStringList documents = policy.documentExtensions();
    // Counted again after the picker, since the list may have changed while it was open, then kept
    // fixed while the loop adds uploads.
    const int free = freeSlots();
    QStringList unsupported;
    QStringList tooLarge;
    for (qsizetype i = 0; i < files.size() && i < free; ++i) {
        const PickedFile& file = files.at(i);
        if (file.path.isEmpty()) {
            continue;
        }
        const QString name = file.name.isEmpty() ? composerDisplayName(file.path) : file.name;
        // Here a name without a dot is its own extension.
        const QString extension =
            name.contains(QLatin1Char('.')) ? composerExtensionOf(name) : name.toLower();
        if (!documents.contains(extension)) {
            unsupported.append(name);
            continue;
        }
        // The size reported by the picker wins; the size on disk stands in when there is none.
        const qint64 size = file.size.value_or(QFileInfo(file.path).size());
        if (policy.exceedsMaxSize(size)) {
            tooLarge.append(name);
            continue;
        }
        QCoro::Task<void> uploading = addFileAndUpload(name, file.path, size, FileSource::document);
        // Files go up one after another, so the messages below appear only once the last upload
        // has ended.
        co_await uploading;
        if (!self) {
            co_return;
        }
    }
    if (!unsupported.isEmpty()) {
        AppToast::show(texts.conversationTexts().composer_unsupported_file_type().arg(
            composerJoinedNames(unsupported)));
    }
    if (!tooLarge.isEmpty()) {
        showAttachmentError(texts.conversationTexts().composer_file_too_large().arg(
            policy.maxFileSizeLabel(), composerJoinedNames(tooLarge)));
    }
    // Counts everything picked, unsupported files included. With 2 free slots and 3 picked files,
    // the third is never looked at and this message appears.
    if (files.size() > free) {
        showAttachmentError(texts.conversationTexts().composer_upload_limit().arg(maxFiles));
    }
}

// Does no checks of its own: the limits go along to the upload list, and a refusal comes back as a
// value that is turned into a message here.
QCoro::Task<void> MessageInputWidget::attachSticker(QString assetPath, QString stickerId) {
    const QPointer<MessageInputWidget> self(this);
    const InputAttachmentPolicy policy = params_.attachmentPolicy;
    QCoro::Task<std::optional<StickerRejection>> adding = uploadList().addStickerAndUpload(
        std::move(assetPath), std::move(stickerId),
        [policy](qint64 size) { return policy.exceedsMaxSize(size); }, policy.effectiveMaxFiles(),
        uploadFields(), params_.uploadType);
    const std::optional<StickerRejection> refused = co_await adding;
    if (!self || !refused) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    switch (refused->reason) {
    case StickerAttachRejection::unreadable:
        showAttachmentError(texts.conversationTexts().composer_sticker_failed());
        break;
    case StickerAttachRejection::noSlots:
        showAttachmentError(
            texts.conversationTexts().composer_max_images().arg(policy.effectiveMaxFiles()));
        break;
    case StickerAttachRejection::tooLarge:
        showAttachmentError(texts.conversationTexts().composer_file_too_large().arg(
            policy.maxFileSizeLabel(), refused->displayName));
        break;
    }
}
