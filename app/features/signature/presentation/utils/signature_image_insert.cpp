/*
 * Carries a picture from the gallery into the editor: pick, background removal, upload, cache
 * entry, insertion. The screen, the controller or the loaded template may go away during any wait,
 * so the flow holds guarded pointers and compares a generation number kept on the controller. The
 * uploading flag in the container is shared by the buttons built here; it drives their spinners
 * and turns presses away while it is set.
 */
#include "features/signature/presentation/utils/signature_image_insert.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "features/file_upload/domain/entities/file_upload_type.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/utils/signature_background_remover.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/state/provider_container.h"

#include <QJsonObject>

namespace {

const char kSignatureDocumentProperty[] = "signatureDocumentGeneration";

void logInsert(const QString& line) {
    devLogAs<SignatureImageInsert>(line);
}

void setUploading(ProviderContainer& container, bool uploading) {
    container.read(signatureImageUploadingProvider).set(uploading);
}

} // namespace

QString signaturePngName(const QString& pickedName) {
    const qsizetype dot = pickedName.lastIndexOf(u'.');
    // Only the last extension goes, so "scan.tar.gz" becomes "scan.tar.png".
    if (dot > 0) {
        return pickedName.left(dot) + QStringLiteral(".png");
    }
    return pickedName + QStringLiteral(".png");
}

void markSignatureDocumentReplaced(RichTextController* controller) {
    controller->setProperty(kSignatureDocumentProperty,
                            signatureDocumentGeneration(controller) + 1);
}

int signatureDocumentGeneration(const RichTextController* controller) {
    // A controller that was never marked has no such property, which converts to 0, so live
    // controllers count up from 0 and -1 stands for a missing one.
    return controller ? controller->property(kSignatureDocumentProperty).toInt() : -1;
}

void insertSignatureImageAtCaret(RichTextController& controller, const QString& uploadId) {
    const QJsonObject embed{{QStringLiteral("image"), uploadId}};
    int offset = 0;
    if (!controller.isCollapsed()) {
        // A selection from 4 to 9 has its 5 characters from offset 4 replaced by the embed.
        offset = controller.selectionStart();
        controller.replaceWithEmbed(offset, controller.selectionEnd() - offset, embed);
    } else {
        // With length 12 the embed goes in at 11, ahead of the closing line break; the max keeps a
        // length of 0 from giving -1.
        offset = std::max(0, controller.length() - 1);
        controller.replaceWithEmbed(offset, 0, embed);
    }
    // An embed takes up one position in the document, so offset + 1 is right behind it.
    controller.setCaret(offset + 1);
    logInsert(QStringLiteral("inserted upload %1 at %2").arg(uploadId).arg(offset));
}

// The container is held by plain reference across the waits and is used even after the screen has
// gone, so it must outlive this coroutine.
QCoro::Task<void> pickUploadAndInsert(QPointer<QWidget> screen,
                                      QPointer<RichTextController> controller,
                                      ProviderContainer& container) {
    // Read before the first wait, so that a template switch while the gallery is open counts as
    // well as one during the upload.
    const int generation = signatureDocumentGeneration(controller);
    const std::shared_ptr<PickGalleryImagesUseCase> pick =
        container.read(pickGalleryImagesUseCaseProvider);
    QCoro::Task<Result<QList<PickedFile>>> picking = pick->call();
    const Result<QList<PickedFile>> picked = co_await picking;
    if (!screen) {
        co_return;
    }
    if (const Failure* failure = picked.failure()) {
        logInsert(QStringLiteral("gallery pick failed: ") + failure->message);
        AppToast::show(
            AppLocalizations::orEnglish(screen).documentTexts().signature_gallery_failed(),
            AppToast::Options{.isError = true});
        co_return;
    }
    // A pick that succeeds with no files ends quietly, before the uploading flag is raised.
    if (picked.success()->data.isEmpty()) {
        co_return;
    }
    const PickedFile file = picked.success()->data.first();
    setUploading(container, true);
    std::optional<QString> written;
    std::optional<Result<UploadedFile>> uploaded;
    // An exception becomes a Failure here so that the flag is lowered below in every case; left
    // set, it would keep the upload buttons blocked.
    try {
        QCoro::Task<std::optional<QString>> removing = writeTransparentSignature(file.path);
        written = co_await removing;
        UploadFileUseCase::Params params;
        // Without a background-removed copy the picked file itself is uploaded under its own name.
        params.filePath = written.value_or(file.path);
        params.fileName = written ? signaturePngName(file.name) : file.name;
        params.typeOverride = FileUploadType::userSignature;
        const std::shared_ptr<UploadFileUseCase> upload = container.read(uploadFileUseCaseProvider);
        QCoro::Task<Result<UploadedFile>> uploading = upload->call(std::move(params));
        // Named first: GCC 12 mishandles a co_await whose value is passed on to build another.
        Result<UploadedFile> sent = co_await uploading;
        uploaded = std::move(sent);
    } catch (...) {
        uploaded = Result<UploadedFile>(Failure{exceptionText(std::current_exception())});
    }
    setUploading(container, false);
    const UploadedFile* done = uploaded->success() ? &uploaded->success()->data : nullptr;
    // The null test is needed besides the comparison: a controller missing from the start gives -1
    // both times, which would count as equal, and it is dereferenced further down.
    const bool sameDocument = controller && signatureDocumentGeneration(controller) == generation;
    // When the upload returns no URL, the cache entry below points at the local PNG, so that file
    // has to stay. After a failure, with a URL, or once the template was switched, the entry does
    // not need it and it is deleted. This comes before the screen check so that a closed screen
    // does not skip the deletion.
    const bool keepsPng = done && !done->uploadUrl && sameDocument;
    if (written && !keepsPng) {
        deleteTransparentSignature(*written);
    }
    if (!screen) {
        co_return;
    }
    if (const Failure* failure = uploaded->failure()) {
        logInsert(QStringLiteral("signature image upload failed: ") + failure->message);
        AppToast::show(
            AppLocalizations::orEnglish(screen).documentTexts().signature_upload_failed_prefix() +
                failure->message,
            AppToast::Options{.isError = true});
        co_return;
    }
    if (!sameDocument) {
        logInsert(QStringLiteral("signature changed mid-upload; image not inserted"));
        co_return;
    }
    // The source is, in order of preference, the URL, the cleaned PNG, then the picked file. It is
    // stored before the embed that names its id enters the document.
    container.read(signatureUploadCacheProvider)
        .put(done->id, done->uploadUrl.value_or(written.value_or(file.path)));
    insertSignatureImageAtCaret(*controller, done->id);
}

QWidget* signatureUploadImageButton(QuillEditorWithToolbar* editor, RichTextController* controller,
                                    ProviderContainer& container) {
    const QPointer<QuillEditorWithToolbar> host(editor);
    const QPointer<RichTextController> target(controller);
    QuillEditorWithToolbar::ToolbarButton spec;
    spec.iconAsset = QStringLiteral("assets/svgs/image_plus_icon.svg");
    spec.tooltip = AppLocalizations::orEnglish(editor).documentTexts().signature_upload_image();
    spec.onPressed = [host, target, &container] {
        if (!host || !target || container.read(signatureImageUploadingProvider).state()) {
            return;
        }
        // A QCoro task starts at once and runs on when its handle is dropped, so the press handler
        // need not wait.
        QCoro::Task<void> inserting =
            pickUploadAndInsert(QPointer<QWidget>(host.data()), target, container);
        Q_UNUSED(inserting);
    };
    QWidget* button = editor->addToolbarButton(spec);
    button->setObjectName(QStringLiteral("signatureUploadImage"));
    auto* spinner = new AppLoadingIndicator(
        16, 2, ThemeController::themeOf(editor).colorScheme.primary, button);
    spinner->setObjectName(QStringLiteral("signatureUploadSpinner"));
    // The spinner is centred anew at each change, because the button may not have its final size
    // when it is created: 16 wide in a button of 40 puts it at x = 12. The icon is cleared
    // meanwhile so the two do not overlap.
    const auto follow = [button, spinner](bool uploading) {
        if (auto* ink = qobject_cast<InkIconButton*>(button)) {
            ink->setIconPath(uploading ? QString()
                                       : QStringLiteral("assets/svgs/image_plus_icon.svg"));
        }
        spinner->move((button->width() - spinner->width()) / 2,
                      (button->height() - spinner->height()) / 2);
        spinner->setVisible(uploading);
    };
    container.listen(signatureImageUploadingProvider, button, follow);
    // Applies the current state, so an editor built while an upload runs starts with its spinner
    // showing.
    follow(container.read(signatureImageUploadingProvider).state());
    return button;
}
