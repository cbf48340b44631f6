/*
 * Builds the form's controls and keeps them in step with a form state held by a provider. A
 * control's callback calls the notifier from form(), the new state comes back through the
 * listener, and show() writes it into the controls. The name is the exception: it goes out through
 * setName(), and show() leaves the field alone. The attribute builder is created and dropped by
 * show() as its flag changes, while the other controls live as long as the form.
 */
#include "features/ticket_template/presentation/widgets/request_information_form.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/buttons/common_radio.h"
#include "common_widget/buttons/common_switch.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/fields/ticket_template_field_label.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/ticket_template/presentation/form/ticket_template_form_notifier.h"
#include "features/ticket_template/presentation/ticket_template_providers.h"
#include "features/ticket_template/presentation/widgets/attribute_type_builder.h"
#include "features/ticket_template/presentation/widgets/ticket_template_bound_field.h"
#include "features/ticket_template/presentation/widgets/ticket_template_colors.h"
#include "features/ticket_template/presentation/widgets/ticket_template_notice_banner.h"
#include "features/ticket_template/presentation/widgets/ticket_template_outlined_box.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

// The controls are created first and the listener is added last, because show() uses them without
// null checks, apart from builder_.
RequestInformationForm::RequestInformationForm(ProviderContainer& container,
                                               std::optional<QString> templateId, QWidget* parent)
    : QWidget(parent), container_(container), templateId_(std::move(templateId)),
      nameText_(new TextController(this)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* title =
        new QLabel(texts.ticketTemplateTexts().ticket_template_request_information(), this);
    applyTextStyle(title, appTextTheme(title).sheetTitle);
    column->addWidget(title);

    column->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template_name(), true, QFont::Medium, this));
    // Made once from the state: later changes of the state's name do not rewrite the field.
    nameText_->setText(form().state().name);
    name_ = ticketTemplateBoundField(
        nameText_, texts.ticketTemplateTexts().ticket_template_enter_template_name(), this);
    // Connected after the initial setText(), so filling in the stored name does not call
    // setName().
    connect(nameText_, &TextController::changed, this,
            [this](const QString& text) { form().setName(text); });
    column->addWidget(name_);

    column->addSpacing(6);
    column->addWidget(new TicketTemplateFieldLabel(
        texts.ticketTemplateTexts().ticket_template_template_type(), true, QFont::Medium, this));
    auto* radios = new QWidget(this);
    auto* radioFlow = new QuillToolbarFlow(radios, 24);
    radioFlow->setLineSpacing(8);
    radioFlow->setContentsMargins(0, 0, 0, 0);
    for (const TicketTemplateKind kind : TicketTemplateKindDisplay::values) {
        auto* radio = new CommonRadio<TicketTemplateKind>(
            kind, form().state().kind,
            [this](const TicketTemplateKind& chosen) { form().setKind(chosen); },
            TicketTemplateKindDisplay::localizedTitle(kind, texts), radios);
        radioFlow->addWidget(radio);
        kindRadios_.append(radio);
    }
    column->addWidget(radios);

    // The external-client block in its tinted box: the switch beside the caption and its
    // state, and the notice below while it is off.
    column->addSpacing(6);
    auto* externalBox = new TicketTemplateOutlinedBox(this, 10);
    QColor tint = ticket_template_colors::accent(parent);
    // Alpha over the accent colour: 14 percent in the dark theme, 6 percent in the light one. Both
    // colour and theme are read once, when the form is built.
    tint.setAlphaF(ticket_template_colors::isDark(parent) ? 0.14 : 0.06);
    externalBox->setFill(tint);
    externalBox->setBorderWidth(0);
    auto* externalColumn = new QVBoxLayout(externalBox);
    externalColumn->setContentsMargins(14, 12, 14, 12);
    externalColumn->setSpacing(10);
    auto* externalLine = new QHBoxLayout;
    externalLine->setSpacing(12);
    // The value the switch passes is ignored: the notifier flips its own flag, and show() then
    // sets the switch from the resulting state.
    external_ = new CommonSwitch(
        form().state().isExternal, [this](bool) { form().toggleExternal(); }, externalBox);
    externalLine->addWidget(external_, 0, Qt::AlignVCenter);
    auto* externalText = new QVBoxLayout;
    externalText->setSpacing(2);
    auto* externalTitle = new QLabel(
        texts.ticketTemplateTexts().ticket_template_external_client_access(), externalBox);
    applyTextStyle(externalTitle, appTextTheme(externalTitle).labelLarge);
    externalText->addWidget(externalTitle);
    externalStatus_ = new QLabel(externalBox);
    applyTextStyle(externalStatus_, appTextTheme(externalStatus_).bodySmall);
    // Disabled so that it is drawn with the muted colour of the disabled palette group; the label
    // takes no input anyway.
    externalStatus_->setEnabled(false);
    externalText->addWidget(externalStatus_);
    externalLine->addLayout(externalText, 1);
    externalColumn->addLayout(externalLine);
    externalNotice_ = new TicketTemplateNoticeBanner(
        texts.ticketTemplateTexts().ticket_template_external_client_notice(), false, externalBox);
    externalColumn->addWidget(externalNotice_);
    column->addWidget(externalBox);

    column->addSpacing(6);
    auto* attributeLabel = new QLabel(texts.ticketTemplateTexts().ticket_template_attribute_type());
    applyTextStyle(attributeLabel, appTextTheme(attributeLabel).labelLarge);
    // The flag is read when the box is clicked, not captured here, so a click inverts the latest
    // state.
    attributeBox_ = new CommonCheckBox(
        form().state().attributeEnabled,
        [this] { form().setAttributeEnabled(!form().state().attributeEnabled); }, attributeLabel,
        this);
    column->addWidget(attributeBox_, 0, Qt::AlignLeft);
    // An empty holder that keeps the builder's place above the stretch, so show() can add and drop
    // the builder without touching the main column.
    builderSlot_ = new QWidget(this);
    auto* slotLayout = new QVBoxLayout(builderSlot_);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    column->addWidget(builderSlot_);
    column->addStretch(1);

    // Feeds state changes to show(), which also sets the status text and the notice that the code
    // above left unset.
    container_.listen(
        ticketTemplateFormProvider(templateId_), this,
        [this](const TicketTemplateFormState& state) { show(state); }, true);
}

// Looks the notifier up on each call instead of keeping a reference. The constructor's listener
// uses the same templateId_ key, so edits and updates concern the same form.
TicketTemplateFormNotifier& RequestInformationForm::form() const {
    return container_.read(ticketTemplateFormProvider(templateId_));
}

// isHidden() reports the banner's own flag as set by show(), so the answer holds even before the
// page is on screen, where isVisible() would be false.
TicketTemplateNoticeBanner* RequestInformationForm::externalNotice() const {
    return externalNotice_->isHidden() ? nullptr : externalNotice_;
}

void RequestInformationForm::show(const TicketTemplateFormState& state) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    for (CommonRadio<TicketTemplateKind>* radio : std::as_const(kindRadios_)) {
        radio->setGroupValue(state.kind);
    }
    external_->setValue(state.isExternal);
    externalStatus_->setText(state.isExternal
                                 ? texts.ticketTemplateTexts().ticket_template_enabled()
                                 : texts.ticketTemplateTexts().ticket_template_disabled());
    externalNotice_->setHidden(state.isExternal);
    attributeBox_->setValue(state.attributeEnabled);
    if (!state.attributeEnabled) {
        if (builder_) {
            // deleteLater() leaves the widget in place until the event loop runs, so it is hidden
            // at once. Clearing the pointer lets a quick re-tick build a new one.
            builder_->hide();
            builder_->deleteLater();
            builder_ = nullptr;
        }
        return;
    }
    if (!builder_) {
        builder_ = new AttributeTypeBuilder(
            state.attributes,
            [this](TicketTemplateAttributeKind kind) { form().addAttribute(kind); },
            [this](const QString& id) { form().removeAttribute(id); },
            [this](const TicketTemplateAttribute& edited) { form().setAttribute(edited); },
            builderSlot_);
        builderSlot_->layout()->addWidget(builder_);
        // A new builder already has the attributes from its constructor, so setAttributes() is
        // only for one that was there before.
        return;
    }
    builder_->setAttributes(state.attributes);
}
