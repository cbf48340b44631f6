/*
 * Supplies the ticket intake tests with JSON fixtures, a scripted file picker, and a small host
 * with a page around the real attachment intake. The host notifier mirrors the files of its upload
 * queue into its own state and records staging errors there. The page listens to the host and
 * rebuilds its field on each change, while the field's callbacks go back through the container to
 * the host's intake. Control therefore runs in a circle: field, intake, queue, host state, new
 * field.
 */
#include "ticket_intake_fixture.h"

#include "features/file_upload/presentation/providers/file_upload_providers.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_attachment_field.h"
#include "features/request_ticket/presentation/widgets/form/request_ticket_paste_scope.h"
#include "json_fixture.h"
#include "test_env_path.h"

#include <QTimer>
#include <QVBoxLayout>

#include <QCoroSignal>

// A fixture whose root is not an object comes back as an empty object, not as an error.
QJsonObject ticketIntakeFixture(const QString& name) {
    return jsonFixture(testEnvPath("TICKET_INTAKE_FIXTURES_DIR"), name).toObject();
}

QCoro::Task<QStringList> ScriptedFilePicker::pickSingleImage() {
    co_return QStringList();
}

QCoro::Task<QList<PickedFile>> ScriptedFilePicker::pickFiles(QStringList extensions) {
    // Recorded before any waiting, so a test can already see that the dialog was opened while the
    // gate still holds it.
    ++opened;
    extensionsAsked = extensions;
    if (gate) {
        // Without a gate the call goes straight on. With one, it resumes at the timer's next
        // timeout, which the test has to bring about.
        QTimer* timer = gate;
        co_await qCoro(timer, &QTimer::timeout);
    }
    // Looked at after the gate, as is `answer`, so a test may still set either one while the
    // dialog is open.
    if (throws) {
        throw std::runtime_error(throws->toStdString());
    }
    co_return answer;
}

QCoro::Task<std::optional<QString>> ScriptedFilePicker::chooseSaveLocation(QString, QString,
                                                                           QString) {
    co_return std::nullopt;
}

InstalledPicker::InstalledPicker() : picker(std::make_shared<ScriptedFilePicker>()) {
    FilePicker::install(picker);
}

InstalledPicker::~InstalledPicker() {
    // Leaves no picker installed for the next test. An earlier picker is not put back, so two of
    // these should not be nested.
    FilePicker::install(nullptr);
}

const AttachmentUploadKey IntakeTestHostNotifier::uploadKey{QStringLiteral("work_request_submit"),
                                                            QStringLiteral("tpl-1-1")};

IntakeTestHostState IntakeTestHostNotifier::build(Ref& ref) {
    const NotifierProvider<AttachmentUploadNotifier> queue =
        attachmentUploadNotifierProvider(uploadKey);
    // Copies the whole state and replaces only the files, so a recorded error survives changes in
    // the queue.
    ref.listen(queue, [this](const AttachmentUploadState& files) {
        IntakeTestHostState next = state();
        next.files = files.files;
        setState(std::move(next));
    });
    // Filled before build returns, because intake() dereferences the optional without a check. The
    // intake gets the same key as the listener above; with another key its files would never reach
    // this state.
    intake_.emplace(ref, RequestTicketAttachmentIntake::Host{
                             .uploadKey = uploadKey,
                             .uploadType = FileUploadType::workRequest,
                             .log = devLoggerOf<IntakeTestHostNotifier>(),
                             .reportAttachmentError =
                                 [this](const QString&) {
                                     // The reported text is ignored: whatever the failure, the
                                     // state records the intake's fixed error key.
                                     IntakeTestHostState next = state();
                                     next.error = QString::fromLatin1(
                                         RequestTicketAttachmentIntake::errorKey);
                                     setState(std::move(next));
                                 },
                             .alive = guard()});
    return {ref.read(queue).state().files, std::nullopt};
}

void IntakeTestHostNotifier::clearError() {
    IntakeTestHostState next = state();
    next.error.reset();
    setState(std::move(next));
}

const NotifierProvider<IntakeTestHostNotifier> intakeTestHostProvider({.name = "intakeTestHost",
                                                                       .autoDispose = true});

IntakeTestHostPage::IntakeTestHostPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      watching_(container.listen(intakeTestHostProvider, [this] { rebuild(); })) {
    // The layout must exist before rebuild(), which adds the new scope to it. The subscription
    // taken above also keeps the auto-disposed host alive as long as the page.
    new QVBoxLayout(this);
    layout()->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

void IntakeTestHostPage::rebuild() {
    // A click in the old field may be what changed the files: it goes on the next turn.
    if (scope_) {
        // Deletion waits for the event loop, so the old scope is hidden now to keep it from
        // showing beside its replacement.
        scope_->hide();
        scope_->deleteLater();
    }
    IntakeTestHostNotifier& host = container_.read(intakeTestHostProvider);
    ProviderContainer* container = &container_;
    // Looks the intake up at each call instead of keeping a reference, and captures the container,
    // not the page.
    auto intake = [container]() -> RequestTicketAttachmentIntake& {
        return container->read(intakeTestHostProvider).intake();
    };
    auto* column = new QWidget;
    new QVBoxLayout(column);
    column->layout()->setContentsMargins(0, 0, 0, 0);
    field_ = new RequestTicketAttachmentField(
        host.state().files,
        {.onPick =
             [intake] {
                 // Dropping the task does not cancel it: a QCoro coroutine runs on after its Task
                 // is destroyed, so the pick finishes in its own time.
                 QCoro::Task<void> picking = intake().pickAttachments();
                 Q_UNUSED(picking);
             },
         .onRemove = [intake](const QString& id) { intake().removeAttachment(id); },
         .onRetry = [intake](const QString& id) { intake().retryAttachment(id); },
         .onDrop =
             [intake](const QStringList& paths) {
                 QCoro::Task<void> dropping = intake().dropAttachments(paths);
                 Q_UNUSED(dropping);
             }},
        true, column);
    column->layout()->addWidget(field_);
    scope_ =
        new RequestTicketPasteScope([intake] { return intake().pasteImage(); }, {}, column, this);
    layout()->addWidget(scope_);
}
