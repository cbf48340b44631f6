/*
 * Downloads the import template and writes it to a path the user picks. download() holds isBusy
 * from the request until the outcome, and each setState() builds a fresh state, so the fields it
 * does not name fall back to their defaults and the old feedback disappears.
 */
#include "features/contact_book/presentation/providers/member_import_template_notifier.h"

#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_import_repository.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "utils/files/file_picker.h"

#include "framework/state/ref.h"

#include <QFile>
#include <QSaveFile>

#include <stdexcept>

MemberImportTemplateState MemberImportTemplateNotifier::build(Ref&) {
    return {};
}

QCoro::Task<void> MemberImportTemplateNotifier::download(QString dialogTitle) {
    // A second call during a download or an open save dialog is ignored, so one dialog is shown at
    // a time.
    if (state().isBusy) {
        co_return;
    }
    setState({.isBusy = true});
    const std::shared_ptr<ContactImportRepository> repository =
        ref().read(contactImportRepositoryProvider);
    const LifetimeToken alive = guard();
    QCoro::Task<Result<QByteArray>> fetching = repository->downloadTemplate();
    const Result<QByteArray> bytes = co_await fetching;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = bytes.failure()) {
        setState({.errorKey = failure->message});
        co_return;
    }
    bool saved = false;
    try {
        QCoro::Task<std::optional<QString>> choosing = FilePicker::instance().chooseSaveLocation(
            dialogTitle, QString::fromLatin1(kSuggestedName), QStringLiteral("xlsx"));
        const std::optional<QString> path = co_await choosing;
        // Without a chosen path nothing is written and the final state has neither isSaved nor
        // errorKey.
        if (path) {
            // QSaveFile writes to a temporary file and replaces the target on commit(). A short
            // write or failed commit throws, and an existing file at that path keeps its content.
            QSaveFile file(*path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(bytes.success()->data) != bytes.success()->data.size() ||
                !file.commit()) {
                throw std::runtime_error("the template could not be written");
            }
            saved = true;
        }
    } catch (...) {
        devLogAs<MemberImportTemplateNotifier>(QStringLiteral("template save failed"));
        if (alive) {
            setState({.errorKey = QStringLiteral("file_download_failed")});
        }
        co_return;
    }
    if (alive) {
        setState({.isSaved = saved});
    }
}

void MemberImportTemplateNotifier::clearFeedback() {
    // Keeps isBusy so that clearing a message during a download does not let a second one start.
    setState({.isBusy = state().isBusy});
}
