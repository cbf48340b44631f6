#pragma once

#include "features/file_upload/presentation/offered/attachment_upload_notifier.h"
#include "features/request_ticket/presentation/providers/request_ticket_attachment_intake.h"
#include "framework/state/notifier.h"
#include "framework/state/notifier_provider.h"
#include "framework/state/provider_container.h"
#include "utils/files/file_picker.h"

#include <QJsonObject>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>
#include <stdexcept>

class QTimer;
class RequestTicketAttachmentField;

// A fixture file of tests/fixtures/request_ticket/options, read whole.
QJsonObject ticketIntakeFixture(const QString& name);

// The open dialog as a test scripts it: the files it answers, optionally only once the gate
// fires (a dialog the user leaves open), or a throw.
class ScriptedFilePicker final : public FilePicker {
public:
    QCoro::Task<QStringList> pickSingleImage() override;
    QCoro::Task<QList<PickedFile>> pickFiles(QStringList extensions = {}) override;
    QCoro::Task<std::optional<QString>> chooseSaveLocation(QString, QString, QString) override;

    QList<PickedFile> answer;
    QPointer<QTimer> gate;
    std::optional<QString> throws;
    int opened = 0;
    QStringList extensionsAsked;
};

// Installs a picker for the test's lifetime.
struct InstalledPicker {
    InstalledPicker();
    ~InstalledPicker();
    std::shared_ptr<ScriptedFilePicker> picker;
};

// What a ticket editor keeps of its attachments: the queue's files, mirrored, and the error.
struct IntakeTestHostState {
    QList<UploadedFile> files;
    std::optional<QString> error;

    bool operator==(const IntakeTestHostState&) const = default;
};

// A host as the ticket form is one: it listens to its upload queue from its build on, owns an
// intake with the form's key and upload type, and records staging failures.
class IntakeTestHostNotifier : public Notifier<IntakeTestHostState> {
public:
    static constexpr char logName[] = "IntakeTestHostNotifier";
    static const AttachmentUploadKey uploadKey;

    RequestTicketAttachmentIntake& intake() { return *intake_; }
    void clearError();

protected:
    IntakeTestHostState build(Ref& ref) override;

private:
    std::optional<RequestTicketAttachmentIntake> intake_;
};

extern const NotifierProvider<IntakeTestHostNotifier> intakeTestHostProvider;

// The host's attachment field inside its paste scope, rebuilt as the host's files change:
// browse, drop, remove and retry go to the intake.
class IntakeTestHostPage : public QWidget {
public:
    IntakeTestHostPage(ProviderContainer& container, QWidget* parent = nullptr);

    RequestTicketAttachmentField* field() const { return field_; }

private:
    void rebuild();

    ProviderContainer& container_;
    ProviderSubscription watching_;
    RequestTicketAttachmentField* field_ = nullptr;
    QWidget* scope_ = nullptr;
};
