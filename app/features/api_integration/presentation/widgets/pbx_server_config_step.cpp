/*
 * Builds a scrollable form of five text fields in three titled sections above a fixed footer and
 * ties it to the state behind cloudPbxProvider. An edit goes through updateField(), which hands
 * the notifier a changed copy of the config; a state change comes back through the listener, which
 * sets the footer's loading look and save action and shows save errors. The fields are created
 * once in the order of the Field enum, and relayout() only moves their holders between one and two
 * grid columns. The visible texts come from retranslate(), run at the end of construction and on a
 * language change.
 */
#include "features/api_integration/presentation/widgets/pbx_server_config_step.h"

#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/fields/text_input_formatter.h"
#include "features/api_integration/presentation/providers/api_integration_providers.h"
#include "features/api_integration/presentation/widgets/pbx_step_footer.h"
#include "features/api_integration/presentation/widgets/pbx_step_header.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/api_integration_texts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

using PbxField = PbxServerConfigStep::Field;

// The fields of each section, in order.
const QList<QList<PbxField>> kPbxSections = {
    {PbxField::host},
    {PbxField::adminUsername, PbxField::adminPassword},
    {PbxField::tenantUuid, PbxField::dialPrefix},
};

// Takes the config by value, so the caller's state stays as it was and only the returned copy
// differs. With dialPrefix and "9", the copy has the new prefix and the other four settings
// unchanged.
PbxServerConfig pbxWith(PbxServerConfig config, PbxField which, const QString& text) {
    switch (which) {
    case PbxField::host:
        config.host = text;
        break;
    case PbxField::adminUsername:
        config.adminUsername = text;
        break;
    case PbxField::adminPassword:
        config.adminPassword = text;
        break;
    case PbxField::tenantUuid:
        config.tenantUuid = text;
        break;
    case PbxField::dialPrefix:
        config.dialPrefix = text;
        break;
    }
    return config;
}

} // namespace

PbxServerConfigStep::PbxServerConfigStep(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("pbxServerConfigStep"));
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    header_ = new PbxStepHeader;
    column->addWidget(header_);
    // The index serves as both the enum value and the position in fields_, fieldLabels_ and
    // labeled_. The count and the enum order must therefore agree: dialPrefix is 4, so its editor
    // is pbxField4 and fields_.at(4).
    for (int i = 0; i < 5; ++i) {
        const auto which = PbxField(i);
        // The holder has no parent yet; it gets one when relayout() adds it to a grid.
        auto* holder = new QWidget;
        auto* box = new QVBoxLayout(holder);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(6);
        auto* label = new QLabel;
        applyTextStyle(label, AppTextStyle{14, 500, 1.3});
        box->addWidget(label);
        auto* field = new CommonTextField;
        field->setObjectName(QStringLiteral("pbxField%1").arg(i));
        if (which == PbxField::host) {
            field->setKeyboardType(KeyboardType::url);
        } else if (which == PbxField::dialPrefix) {
            field->setKeyboardType(KeyboardType::number);
            field->setInputFormatters(
                {TextInputFilter::shared(FilteringTextInputFormatter::digitsOnly())});
        } else if (which == PbxField::adminPassword) {
            field->setObscureText(true);
            eye_ = new CommonInkWell(new CommonSvg(QStringLiteral("assets/svgs/eye_icon.svg"), 18,
                                                   18, ThemeController::themeOf(this).hintColor),
                                     [this, field] {
                                         // The flag flips first and the field gets its opposite:
                                         // the first press makes passwordShown_ true and the
                                         // obscuring false.
                                         passwordShown_ = !passwordShown_;
                                         field->setObscureText(!passwordShown_);
                                     });
            eye_->setObjectName(QStringLiteral("pbxPasswordEye"));
            eye_->setCursor(Qt::PointingHandCursor);
            eye_->setFocusPolicy(Qt::StrongFocus);
            field->setSuffixIcon(eye_);
        }
        // The field's identity is captured by value, since the loop variable is gone by the time
        // the signal fires.
        connect(field, &CommonTextField::changed, this,
                [this, which](const QString& text) { updateField(which, text); });
        box->addWidget(field);
        fieldLabels_.append(label);
        fields_.append(field);
        labeled_.append(holder);
    }
    // The grids stay empty here. Their order follows kPbxSections, which relayout() uses to pair
    // each grid with its fields.
    for (int s = 0; s < kPbxSections.size(); ++s) {
        column->addSpacing(20);
        auto* title = new QLabel;
        applyTextStyle(title, AppTextStyle{15, 600, 1.3});
        sectionTitles_.append(title);
        column->addWidget(title);
        column->addSpacing(12);
        auto* grid = new QGridLayout;
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setHorizontalSpacing(kFieldGap);
        grid->setVerticalSpacing(kRowGap);
        grids_.append(grid);
        column->addLayout(grid);
    }
    column->addSpacing(16);
    // Takes up the spare height when the viewport is taller than the form, so the sections stay at
    // the top.
    column->addStretch(1);
    scroll->setWidget(content);

    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    // Only the form scrolls; the footer is added outside the scroll area and stays in view.
    outer->addWidget(scroll, 1);
    footer_ = new PbxStepFooter;
    outer->addWidget(footer_);
    // Needs grids_ and labeled_ complete, as it indexes both.
    relayout();

    // Registered after the footer is made, because the callback uses footer_. The previous state
    // is needed to tell a new error from one already shown.
    container_.listenWithPrevious(
        cloudPbxProvider, this,
        [this](const CloudPbxState& previous, const CloudPbxState& state) {
            footer_->setLoading(state.isSavingConfig);
            if (state.canSaveConfig()) {
                footer_->setPrimaryAction([this] {
                    // A QCoro task starts running when it is called and goes on after the task
                    // object is dropped. Progress and failure come back through the listened
                    // state, so nothing is awaited here.
                    QCoro::Task<void> saving =
                        container_.read(cloudPbxProvider).saveConfiguration();
                    Q_UNUSED(saving);
                });
            } else {
                // An empty action makes the footer clear its handler, so a config that cannot be
                // saved leaves nothing to press.
                footer_->setPrimaryAction({});
            }
            // Other state changes can arrive while the same error is still set; comparing with the
            // previous state keeps them from repeating the toast.
            if (state.saveConfigError && state.saveConfigError != previous.saveConfigError) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *state.saveConfigError),
                               {.isError = true});
                // An error left in the state would equal the next identical one, and that second
                // failure would then show no toast.
                container_.read(cloudPbxProvider).clearSaveConfigError();
            }
        },
        true);
    // Runs last because it uses the header, footer, eye button and all the label lists.
    retranslate();
}

CommonTextField* PbxServerConfigStep::field(Field which) const {
    return fields_.at(int(which));
}

// Reads the config at the moment of the edit, so changes made earlier in the other fields are
// carried along.
void PbxServerConfigStep::updateField(Field which, const QString& text) {
    CloudPbxNotifier& pbx = container_.read(cloudPbxProvider);
    pbx.updateConfig(pbxWith(pbx.state().config, which, text));
}

// Places every holder for the current size class and remembers that class in desktop_, which
// resizeEvent() compares against. The widgets are kept, so typed text survives a change of layout.
void PbxServerConfigStep::relayout() {
    desktop_ = ScreenSizeUtil::isDesktopSize(this);
    for (int s = 0; s < kPbxSections.size(); ++s) {
        QGridLayout* grid = grids_.at(s);
        const QList<PbxField>& fields = kPbxSections.at(s);
        for (int i = 0; i < fields.size(); ++i) {
            QWidget* holder = labeled_.at(int(fields.at(i)));
            // On the first run the holder is in no grid yet, and this call changes nothing.
            grid->removeWidget(holder);
            if (desktop_) {
                // Fills rows from the left: index 0 goes to row 0, column 0 and index 1 to row 0,
                // column 1; a third field would start row 1.
                grid->addWidget(holder, i / 2, i % 2, Qt::AlignTop);
            } else {
                grid->addWidget(holder, i, 0, Qt::AlignTop);
            }
        }
        // Two equal columns at desktop size, so a lone field takes half a row.
        grid->setColumnStretch(0, 1);
        // The stretch persists on the grid, so it has to go back to 0 when leaving desktop size;
        // otherwise the empty second column would still claim half the width.
        grid->setColumnStretch(1, desktop_ ? 1 : 0);
    }
}

void PbxServerConfigStep::retranslate() {
    const ApiIntegrationTexts& texts = AppLocalizations::orEnglish(this).apiIntegrationTexts();
    header_->setTexts(texts.pbx_server_title(), texts.pbx_server_subtitle());
    // Must follow the order of kPbxSections, with one title for each section.
    const QString sections[] = {texts.pbx_section_general(), texts.pbx_section_auth(),
                                texts.pbx_section_system()};
    for (int s = 0; s < sectionTitles_.size(); ++s) {
        sectionTitles_[s]->setText(sections[s]);
    }
    // Labels and hints are looked up by Field value, so both arrays need one entry per field in
    // enum order. A new field without its entry would make the loop read past the end.
    const QString labels[] = {texts.pbx_host(), texts.pbx_admin_username(),
                              texts.pbx_admin_password(), texts.pbx_tenant_uuid(),
                              texts.pbx_dial_prefix()};
    const QString hints[] = {texts.pbx_host_hint(), texts.pbx_admin_username_hint(),
                             texts.pbx_admin_password_hint(), texts.pbx_tenant_uuid_hint(),
                             texts.pbx_dial_prefix_hint()};
    for (int i = 0; i < fields_.size(); ++i) {
        fieldLabels_[i]->setText(labels[i]);
        // Named by its label: set before the hint, which would otherwise name the editor.
        fields_[i]->setAccessibleName(labels[i]);
        fields_[i]->setHintText(hints[i]);
    }
    eye_->setAccessibleName(texts.pbx_show_password());
    // The skip text is empty because this step creates its footer without a skip action, and
    // setLabels() then ignores it.
    footer_->setLabels(texts.pbx_save_configuration(), QString());
}

void PbxServerConfigStep::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Fires the layout work only when the width class changes, not on every pixel of a resize.
    if (ScreenSizeUtil::isDesktopSize(this) != desktop_) {
        relayout();
    }
}

void PbxServerConfigStep::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
