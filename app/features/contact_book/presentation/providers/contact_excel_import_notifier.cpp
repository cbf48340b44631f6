/*
 * Takes one spreadsheet from choice to import: a picked or dropped file is stored in the state,
 * then importData uploads it, has the upload checked and commits it under the same upload id. A
 * stage starts once the one before has succeeded; a failure, a rejection or an empty file ends the
 * run. selectFile, setError and the steps that end a run build a new state from named fields, so
 * what they leave out returns to its default; this is how isBusy drops to false and old errors or
 * results vanish.
 */
#include "features/contact_book/presentation/providers/contact_excel_import_notifier.h"

#include "common_widget/views/disconnected_view.h"
#include "core/logging/dev_log.h"
#include "features/contact_book/domain/repositories/contact_import_repository.h"
#include "features/contact_book/presentation/contact_book_providers.h"
#include "features/contact_book/presentation/providers/contact_import_providers.h"
#include "features/file_upload/domain/usecases/upload_file_use_case.h"
#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "utils/files/file_picker.h"

#include "framework/state/provider_container.h"
#include "framework/state/ref.h"

#include <QRegularExpression>

ContactExcelImportState ContactExcelImportNotifier::build(Ref&) {
    return {};
}

// For "Staff.XLSX" the text after the last dot is lowered to "xlsx" and accepted; "staff.xlsx.pdf"
// gives "pdf" and is refused, as is a name without a dot.
bool ContactExcelImportNotifier::isExcelFile(const QString& fileName) {
    const qsizetype dot = fileName.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) {
        return false;
    }
    const QString extension = fileName.mid(dot + 1).toLower();
    return extension == QLatin1String("xlsx") || extension == QLatin1String("xls");
}

// A message such as "file_too_large" passes as a key, while "HTTP 500" has capitals and a space
// and is replaced, unless DisconnectedView recognises it.
QString ContactExcelImportNotifier::uploadErrorKey(const QString& message) {
    static const QRegularExpression key(QStringLiteral("^[a-z0-9_]+$"));
    if (key.match(message).hasMatch() || DisconnectedView::matches(message)) {
        return message;
    }
    return QStringLiteral("upload_not_completed");
}

void ContactExcelImportNotifier::selectFile(const QString& path, const QString& name) {
    setState({.filePath = path, .fileName = name});
}

// Keeps the chosen file so the user can try again. isBusy is not named here and so becomes false,
// which ends a running import.
void ContactExcelImportNotifier::setError(const QString& key) {
    setState({.filePath = state().filePath, .fileName = state().fileName, .errorKey = key});
}

QCoro::Task<void> ContactExcelImportNotifier::pickFile() {
    if (state().isBusy) {
        co_return;
    }
    const LifetimeToken alive = guard();
    try {
        QCoro::Task<QList<PickedFile>> picking =
            FilePicker::instance().pickFiles({QStringLiteral("xlsx"), QStringLiteral("xls")});
        const QList<PickedFile> picked = co_await picking;
        // Checked again because an import may have started while the picker was open; replacing
        // the file now would overwrite that run's state. An empty choice leaves everything as it
        // was.
        if (!alive || state().isBusy || picked.isEmpty()) {
            co_return;
        }
        const PickedFile& file = picked.first();
        if (file.path.isEmpty()) {
            setError(QStringLiteral("upload_file_missing"));
            co_return;
        }
        selectFile(file.path, file.name.isEmpty() ? file.path.section(u'/', -1) : file.name);
    } catch (...) {
        devLogAs<ContactExcelImportNotifier>(QStringLiteral("pickFile failed"));
        if (alive) {
            setError(QStringLiteral("unexpected_error"));
        }
    }
}

void ContactExcelImportNotifier::acceptDroppedFile(const QString& fileName,
                                                   const QString& filePath) {
    if (state().isBusy) {
        return;
    }
    if (!isExcelFile(fileName)) {
        setError(QStringLiteral("upload_file_type_blocked"));
        return;
    }
    selectFile(filePath, fileName);
}

QCoro::Task<void> ContactExcelImportNotifier::importData() {
    if (!state().hasFile() || state().isBusy) {
        co_return;
    }
    const QString path = *state().filePath;
    const QString name = state().fileName.value_or(path.section(u'/', -1));
    // Set before the first wait, so a second import, a pick or a drop is refused from here on.
    setState({.filePath = path, .fileName = name, .progress = 0, .isBusy = true});
    const LifetimeToken alive = guard();

    const std::shared_ptr<UploadFileUseCase> upload = ref().read(uploadFileUseCaseProvider);
    UploadFileUseCase::Params params;
    params.filePath = path;
    params.fileName = name;
    params.typeOverride = FileUploadType::memberImport;
    // Progress may be reported after the notifier is gone or the run has ended; alive guards
    // against the first, and isBusy keeps late fractions out of a finished state.
    params.onProgress = [this, alive](double fraction) {
        if (alive && state().isBusy) {
            ContactExcelImportState next = state();
            next.progress = fraction;
            setState(std::move(next));
        }
    };
    QCoro::Task<Result<UploadedFile>> uploading = upload->call(std::move(params));
    const Result<UploadedFile> uploaded = co_await uploading;
    if (!alive) {
        co_return;
    }
    if (const Failure* failure = uploaded.failure()) {
        setError(uploadErrorKey(failure->message));
        co_return;
    }
    const QString uploadId = uploaded.success()->data.id;

    const std::shared_ptr<ContactImportRepository> repository =
        ref().read(contactImportRepositoryProvider);
    QCoro::Task<Result<MemberImportCheck>> checking = repository->checkImport(uploadId);
    const Result<MemberImportCheck> checked = co_await checking;
    if (!alive) {
        co_return;
    }
    QCoro::Task<bool> judgingCheck = acceptOrReject(checked);
    // alive is tested again since judging may itself wait for the sheet to be read.
    if (!co_await judgingCheck || !alive) {
        co_return;
    }
    if (checked.success()->data.summary.total == 0) {
        setError(QStringLiteral("member_import_empty_file"));
        co_return;
    }

    QCoro::Task<Result<MemberImportCheck>> committing = repository->commitImport(uploadId);
    const Result<MemberImportCheck> committed = co_await committing;
    if (!alive) {
        co_return;
    }
    // The reply to the commit is judged as well, so a file that passed the check can still be
    // rejected here.
    QCoro::Task<bool> judgingCommit = acceptOrReject(committed);
    if (!co_await judgingCommit || !alive) {
        co_return;
    }
    // The import may have added members, so the loaded member book is out of date and is
    // invalidated.
    ref().container().invalidate(companyMemberBookProvider);
    setState({.filePath = path,
              .fileName = name,
              .progress = 1,
              .importedSummary = committed.success()->data.summary});
}

QCoro::Task<bool> ContactExcelImportNotifier::acceptOrReject(Result<MemberImportCheck> result) {
    if (const Failure* failure = result.failure()) {
        setError(failure->message);
        co_return false;
    }
    MemberImportCheck check = result.success()->data;
    if (check.canCommit()) {
        co_return true;
    }
    const LifetimeToken alive = guard();
    // The sheet is read just for a check with cell errors, to add its values to that check. If the
    // reading fails, the rejection is shown without them.
    if (check.hasCellErrors()) {
        const std::shared_ptr<ContactImportRepository> repository =
            ref().read(contactImportRepositoryProvider);
        QCoro::Task<Result<MemberSheetValues>> reading =
            repository->readSheetValues(*state().filePath);
        const Result<MemberSheetValues> values = co_await reading;
        if (!alive) {
            co_return false;
        }
        if (const Success<MemberSheetValues>* read = values.success()) {
            check = check.withSheetValues(read->data);
        }
    }
    setState({.filePath = state().filePath,
              .fileName = state().fileName,
              .progress = state().progress,
              .rejectedCheck = std::move(check)});
    co_return false;
}

void ContactExcelImportNotifier::dismissRejection() {
    setState({.filePath = state().filePath, .fileName = state().fileName});
}

// Copies the whole state, unlike setError, so a run in progress and the chosen file are kept.
void ContactExcelImportNotifier::clearError() {
    ContactExcelImportState next = state();
    next.errorKey.reset();
    setState(std::move(next));
}
