#pragma once

#include "features/ticket_template/domain/entities/ticket_template_enums.h"
#include "features/ticket_template/presentation/form/ticket_template_form_state.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class AttributeTypeBuilder;
class CommonCheckBox;
class CommonSwitch;
class CommonTextField;
class ProviderContainer;
class QLabel;
class TextController;
template <typename T> class CommonRadio;

// The first page of the template editor: name, kind, external-client access and, while
// "Attribute Type" is ticked, the custom-field builder. It edits the editor of `templateId`
// (none: a new template) and keeps only the name's controller, made once.
class RequestInformationForm : public QWidget {
    Q_OBJECT
public:
    RequestInformationForm(ProviderContainer& container, std::optional<QString> templateId,
                           QWidget* parent = nullptr);

    CommonTextField* nameField() const { return name_; }
    QList<CommonRadio<TicketTemplateKind>*> kindRadios() const { return kindRadios_; }
    CommonSwitch* externalSwitch() const { return external_; }
    QLabel* externalStatus() const { return externalStatus_; }
    // The notice shown while external access is off; null while on.
    class TicketTemplateNoticeBanner* externalNotice() const;
    CommonCheckBox* attributeCheckBox() const { return attributeBox_; }
    // Null while "Attribute Type" is off.
    AttributeTypeBuilder* builder() const { return builder_; }

private:
    class TicketTemplateFormNotifier& form() const;
    void show(const TicketTemplateFormState& state);

    ProviderContainer& container_;
    std::optional<QString> templateId_;
    TextController* nameText_;
    CommonTextField* name_;
    QList<CommonRadio<TicketTemplateKind>*> kindRadios_;
    CommonSwitch* external_;
    QLabel* externalStatus_;
    TicketTemplateNoticeBanner* externalNotice_;
    CommonCheckBox* attributeBox_;
    QWidget* builderSlot_;
    AttributeTypeBuilder* builder_ = nullptr;
};
