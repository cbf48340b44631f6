#pragma once

#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"

#include "framework/state/notifier_provider.h"
#include "framework/state/provider.h"

#include <memory>

class FileUploadRepository;
class ImagePicker;
class PickCameraImageUseCase;
class PickFilesUseCase;
class PickGalleryImagesUseCase;
class PickSingleGalleryImageUseCase;
class TolvikUploadProbe;
class TolvikUploader;
class UploadFileUseCase;

// All kept alive for the life of the container (a session reset makes new ones).
extern const Provider<std::shared_ptr<TolvikUploader>> tolvikUploaderProvider;
extern const Provider<std::shared_ptr<FileUploadRepository>> fileUploadRepositoryProvider;
extern const Provider<std::shared_ptr<UploadFileUseCase>> uploadFileUseCaseProvider;
extern const Provider<std::shared_ptr<TolvikUploadProbe>> tolvikUploadProbeProvider;

// One queue per composer and conversation or record, gone when no screen watches it.
extern const NotifierProviderFamily<AttachmentUploadNotifier, AttachmentUploadKey>
    attachmentUploadNotifierProvider;

// The image picker the three picture use cases share.
extern const Provider<std::shared_ptr<ImagePicker>> imagePickerProvider;
extern const Provider<std::shared_ptr<PickFilesUseCase>> pickFilesUseCaseProvider;
extern const Provider<std::shared_ptr<PickGalleryImagesUseCase>> pickGalleryImagesUseCaseProvider;
extern const Provider<std::shared_ptr<PickSingleGalleryImageUseCase>>
    pickSingleGalleryImageUseCaseProvider;
extern const Provider<std::shared_ptr<PickCameraImageUseCase>> pickCameraImageUseCaseProvider;
