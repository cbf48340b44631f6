/*
 * Builds the upload feature's objects from one another. The uploader goes into the repository, the
 * repository into the upload use case and that into the probe, while a single image picker serves
 * the gallery, single-image and camera use cases. Each factory asks its Ref for what it needs and
 * hands out a shared pointer, so a holder keeps its object alive by itself.
 */
#include "features/file_upload/presentation/providers/file_upload_providers.h"

#include "features/file_upload/data/repositories/file_upload_repository_impl.h"
#include "features/file_upload/data/services/desktop_image_picker.h"
#include "features/file_upload/data/tolvik/build_tolvik_uploader.h"
#include "features/file_upload/domain/usecases/pick_media_use_cases.h"
#include "features/file_upload/domain/usecases/tolvik_upload_probe.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "framework/state/ref.h"
#include "tolvik_uploader.h"

const Provider<std::shared_ptr<TolvikUploader>>
    tolvikUploaderProvider([](Ref& ref) { return buildTolvikUploader(ref.timeSource()); },
                           {.name = "tolvikUploader"});

// The lambda names its return type so that it yields the interface pointer; callers never see the
// implementation class. The repository gets its time source from the Ref, as the uploader does.
const Provider<std::shared_ptr<FileUploadRepository>> fileUploadRepositoryProvider(
    [](Ref& ref) -> std::shared_ptr<FileUploadRepository> {
        return std::make_shared<FileUploadRepositoryImpl>(ref.watch(tolvikUploaderProvider),
                                                          ref.timeSource());
    },
    {.name = "fileUploadRepository"});

const Provider<std::shared_ptr<UploadFileUseCase>> uploadFileUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<UploadFileUseCase>(ref.watch(fileUploadRepositoryProvider));
    },
    {.name = "uploadFileUseCase"});

// The one dependency here taken with read instead of watch: the probe asks for the use case
// without subscribing to it.
const Provider<std::shared_ptr<TolvikUploadProbe>> tolvikUploadProbeProvider(
    [](Ref& ref) {
        return std::make_shared<TolvikUploadProbe>(ref.read(uploadFileUseCaseProvider));
    },
    {.name = "tolvikUploadProbe"});

// No factory is given, unlike the entries around it: the family works from the notifier type and
// the key.
const NotifierProviderFamily<AttachmentUploadNotifier, AttachmentUploadKey>
    attachmentUploadNotifierProvider({.name = "attachmentUploadNotifier", .autoDispose = true});

// The choice of picker is made here alone; the three picture use cases know just the ImagePicker
// interface.
const Provider<std::shared_ptr<ImagePicker>> imagePickerProvider(
    [](Ref&) -> std::shared_ptr<ImagePicker> { return std::make_shared<DesktopImagePicker>(); },
    {.name = "imagePicker"});

// Takes no picker and leaves its Ref unused, so it does not depend on imagePickerProvider.
const Provider<std::shared_ptr<PickFilesUseCase>>
    pickFilesUseCaseProvider([](Ref&) { return std::make_shared<PickFilesUseCase>(); },
                             {.name = "pickFilesUseCase"});

const Provider<std::shared_ptr<PickGalleryImagesUseCase>> pickGalleryImagesUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<PickGalleryImagesUseCase>(ref.watch(imagePickerProvider));
    },
    {.name = "pickGalleryImagesUseCase"});

const Provider<std::shared_ptr<PickSingleGalleryImageUseCase>>
    pickSingleGalleryImageUseCaseProvider(
        [](Ref& ref) {
            return std::make_shared<PickSingleGalleryImageUseCase>(ref.watch(imagePickerProvider));
        },
        {.name = "pickSingleGalleryImageUseCase"});

const Provider<std::shared_ptr<PickCameraImageUseCase>> pickCameraImageUseCaseProvider(
    [](Ref& ref) {
        return std::make_shared<PickCameraImageUseCase>(ref.watch(imagePickerProvider));
    },
    {.name = "pickCameraImageUseCase"});
