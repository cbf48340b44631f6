#pragma once

#include "core/types/result.h"

#include "framework/state/provider.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

// A picture chosen by the user.
struct PickedFile {
    QString path;
    // The last path segment.
    QString name;
    std::optional<qint64> size;

    bool operator==(const PickedFile&) const = default;
};

// Lets the user pick pictures from the system picker. A cancelled dialog gives an empty
// list; an error gives a Failure with the user-facing message.
class PickGalleryImagesUseCase {
public:
    virtual ~PickGalleryImagesUseCase() = default;
    virtual QCoro::Task<Result<QList<PickedFile>>> call();
};

extern const Provider<std::shared_ptr<PickGalleryImagesUseCase>> pickGalleryImagesUseCaseProvider;
