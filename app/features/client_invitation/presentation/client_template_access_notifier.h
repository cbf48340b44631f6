#pragma once

#include "features/client_invitation/presentation/client_template_access_state.h"
#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QString>

// The template access of one accepted client, keyed by its invitation id. Every
// continuation after a server call checks that the notifier is still alive before it writes.
class ClientTemplateAccessNotifier : public Notifier<ClientTemplateAccessState> {
public:
    static constexpr char logName[] = "ClientTemplateAccessNotifier";

    explicit ClientTemplateAccessNotifier(QString invitationId);

    const QString& invitationId() const { return invitationId_; }

    // The invitation and the external templates, asked at once and applied together.
    QCoro::Task<void> load();
    void toggle(const QString& templateId);
    void showPreview(const QString& templateId);
    void closePreview();
    // True when the server stored the ticked templates. Sends nothing unless the selection
    // can be confirmed and no save runs.
    QCoro::Task<bool> save();
    void consumeSaveError();

protected:
    ClientTemplateAccessState build(Ref& ref) override;

private:
    QString invitationId_;
};
