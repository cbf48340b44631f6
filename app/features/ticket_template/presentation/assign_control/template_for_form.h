#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_state.h"

#include <QCoroTask>
#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

#include <optional>

class AsyncValueWidget;
class CommonButton;
class CommonCheckBox;
class ProviderContainer;
class QVBoxLayout;

// The audience kind's label in the "Template For" form.
QString templateForAudienceLabel(TicketTemplateAudience kind);

// "Template For": who may raise tickets from one template (persons, positions, departments).
class TemplateForForm : public QWidget {
    Q_OBJECT
public:
    TemplateForForm(ProviderContainer& container, QString templateId, bool scrollable,
                    QWidget* parent = nullptr);

    AsyncValueWidget* view() const { return view_; }
    // The row's checkbox of `kind`; null before the detail has loaded.
    CommonCheckBox* checkBoxOf(TicketTemplateAudience kind) const;
    // The picker under a ticked kind; null while the kind is not ticked.
    QWidget* pickerOf(TicketTemplateAudience kind) const;

private:
    QWidget* buildBody();
    void showTargets(const AudienceTargets& targets);

    ProviderContainer& container_;
    QString templateId_;
    bool scrollable_;
    AsyncValueWidget* view_;
    QVBoxLayout* rows_ = nullptr;
    std::optional<AudienceTargets> shown_;
    // Hands ids the state now holds to the picker of a kind.
    QHash<int, std::function<void(const QStringList&)>> pickerSetters_;
    // The rows of the current state, by audience kind.
    QHash<int, QPointer<CommonCheckBox>> checks_;
    QHash<int, QPointer<QWidget>> pickers_;
};

// "Confirm": saves the form of the template, enabled only for a change that may be saved.
class TemplateForConfirmButton : public QWidget {
    Q_OBJECT
public:
    TemplateForConfirmButton(ProviderContainer& container, std::optional<QString> templateId,
                             QWidget* parent = nullptr);

    CommonButton* button() const { return button_; }

private:
    QCoro::Task<void> press();

    ProviderContainer& container_;
    std::optional<QString> templateId_;
    CommonButton* button_;
    std::optional<QString> lastError_;
};
