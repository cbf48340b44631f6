/*
 * Lets the user filter, select and confirm one ticket template, and wraps that in a side sheet
 * whose result can be awaited. The filter fields write into the picker's notifier, and the cards
 * toggle the selection there; this widget listens to the providers and answers by rebuilding the
 * list or re-arming the create button. The held subscriptions must exist before the notifier is
 * read, which is why they are made in the initialiser list. Pressing the button hands the template
 * to a callback, which stores it and closes the sheet, and the waiting coroutine then returns it.
 */
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_picker.h"

#include "common_widget/common_button.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "features/request_ticket/presentation/providers/request_ticket_picker_notifier.h"
#include "features/request_ticket/presentation/request_ticket_providers.h"
#include "features/request_ticket/presentation/widgets/picker/request_ticket_template_card.h"
#include "features/request_ticket/presentation/widgets/sheets/request_ticket_sheet_pieces.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/request_ticket_texts.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "utils/layout/screen_size_util.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPointer>

#include <memory>

using request_ticket_sheets::template_picker::TemplateGroup;
using request_ticket_sheets::template_picker::TemplateList;

namespace {

// A picker opened right after another closed would otherwise find the old state, whose
// disposal waits for a later turn.
ProviderSubscription freshPicker(ProviderContainer& container) {
    if (container.exists(requestTicketPickerNotifierProvider)) {
        container.invalidate(requestTicketPickerNotifierProvider);
    }
    // The callback is empty because the subscription itself is what counts: it keeps the new state
    // alive, so the caller has to store it.
    return container.listen(requestTicketPickerNotifierProvider, [] {});
}

} // namespace

// The picker's state and both lists live while the picker is shown.
struct RequestTicketTemplatePicker::Holds {
    ProviderSubscription picker;
    ProviderSubscription groups;
};

// The braces around the two subscriptions are evaluated left to right, so an old picker state is
// dropped before the groups are listened to. The parent is used for more than ownership: texts and
// the size class are taken from it.
RequestTicketTemplatePicker::RequestTicketTemplatePicker(
    ProviderContainer& container, std::function<void(const RequestTicketTemplateOption&)> onChosen,
    QWidget* parent)
    : QWidget(parent), container_(container), onChosen_(std::move(onChosen)),
      holds_(new Holds{freshPicker(container),
                       container.listen(requestTicketTemplateGroupsProvider, [] {})}) {
    setObjectName(QStringLiteral("requestTicketTemplatePicker"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    const RequestTicketTexts& ticket = texts.requestTicketTexts();
    // Decided once, from the parent where there is one, since this widget has not been laid out
    // yet. Margins, spacing and the direction of the filter row all follow from it and are not
    // worked out again later.
    const bool desktop = ScreenSizeUtil::isDesktopSize(parent ? parent : this);
    const int side = desktop ? 24 : 16;
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(side, 24, side, 20);
    column->setSpacing(0);

    // Its cross closes the sheet without a template.
    column->addWidget(new request_ticket_sheets::template_picker::Header(this));
    column->addSpacing(24);

    auto* filters = new QBoxLayout(desktop ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    filters->setSpacing(desktop ? 16 : 12);
    const RequestTicketPickerState& state =
        container_.read(requestTicketPickerNotifierProvider).state();
    search_ = new CommonSearchField(this, &container_.timeSource());
    search_->setObjectName(QStringLiteral("requestTicketPickerSearch"));
    search_->setHintText(texts.ticketTemplateTexts().ticket_template_search_template());
    search_->setText(state.query);
    search_->setOnChanged([this](const QString& text) {
        container_.read(requestTicketPickerNotifierProvider).setQuery(text);
    });
    kind_ = new CommonSelectDropdown(this);
    kind_->setObjectName(QStringLiteral("requestTicketPickerKind"));
    kind_->setHint(texts.ticketTemplateTexts().ticket_template_template_type());
    kind_->setFieldWidth(std::nullopt);
    kind_->setOptions({{QStringLiteral("internal"),
                        texts.ticketTemplateTexts().ticket_template_request_form(),
                        {}},
                       {QStringLiteral("support"),
                        texts.ticketTemplateTexts().ticket_template_support_ticket(),
                        {}}});
    // The field is given the translated label to show, while the notifier gets the untranslated
    // id, so filtering does not depend on the language.
    kind_->setOnChanged([this](const CommonSelectOption& option) {
        kind_->setValue(option.label);
        container_.read(requestTicketPickerNotifierProvider).setKind(option.id);
    });
    access_ = new CommonSelectDropdown(this);
    access_->setObjectName(QStringLiteral("requestTicketPickerAccess"));
    access_->setHint(ticket.request_ticket_template_access());
    access_->setFieldWidth(std::nullopt);
    access_->setOptions({{QString(), texts.reactors_all(), {}},
                         {QStringLiteral("internal"), ticket.request_ticket_internal(), {}},
                         {QStringLiteral("external"), ticket.request_ticket_external(), {}}});
    access_->setOnChanged([this](const CommonSelectOption& option) {
        access_->setValue(option.label);
        // Stays empty for the "all" option, which matches neither id below, so the notifier is
        // then given no access value at all.
        std::optional<RequestTicketCatalogue> access;
        if (option.id == QLatin1String("internal")) {
            access = RequestTicketCatalogue::internal;
        } else if (option.id == QLatin1String("external")) {
            access = RequestTicketCatalogue::external;
        }
        container_.read(requestTicketPickerNotifierProvider).setAccess(access);
    });
    // Equal stretch shares the row evenly when the fields' minimum widths allow it: a 650 wide
    // picker has 650 - 48 = 602 inside its margins, less two gaps of 16 leaves 570, so 190 for
    // each field.
    filters->addWidget(search_, 1);
    filters->addWidget(kind_, 1);
    filters->addWidget(access_, 1);
    column->addLayout(filters);
    column->addSpacing(20);

    auto* heading = new QLabel(ticket.request_ticket_templates(), this);
    applyTextStyle(heading, AppTextStyle{18, 600});
    applyTextColor(heading, AppTextColorRole::brandText);
    column->addWidget(heading);
    column->addSpacing(12);

    list_ = new AsyncValueWidget(this);
    list_->setObjectName(QStringLiteral("requestTicketPickerList"));
    list_->setSkipLoadingOnRefresh(true);
    list_->setSkipLoadingOnReload(true);
    // Retry drops the options of both catalogues, whichever one failed and whatever the access
    // filter says, rather than the grouped provider that this widget listens to.
    list_->setOnRetry([this] {
        container_.invalidate(
            requestTicketTemplateOptionsProvider(RequestTicketCatalogue::internal));
        container_.invalidate(
            requestTicketTemplateOptionsProvider(RequestTicketCatalogue::external));
    });
    column->addWidget(list_, 1);
    column->addSpacing(12);

    create_ = new CommonButton(ticket.request_ticket_create_ticket_request(), this);
    create_->setObjectName(QStringLiteral("requestTicketPickerCreate"));
    create_->setFixedSize(220, 48);
    auto* actions = new QHBoxLayout;
    actions->addStretch(1);
    actions->addWidget(create_);
    column->addLayout(actions);

    container_.listen(
        requestTicketTemplateGroupsProvider, this, [this] { showGroups(); }, false);
    // The button depends on two things, the visible templates and the selected id, so both are
    // followed. A search that hides the selected template must switch the button off even if
    // selectedId itself stays the same.
    container_.listen(
        requestTicketVisibleTemplatesProvider, this, [this] { followButton(); }, false);
    container_.listen(
        requestTicketPickerNotifierProvider, this, [this] { followButton(); }, false);
    // The first fill is done by hand, and only here at the end, because showGroups needs list_ and
    // followButton needs create_.
    showGroups();
    followButton();
}

// Defined here because Holds is only declared in the header, and unique_ptr needs the complete
// type to delete it.
RequestTicketTemplatePicker::~RequestTicketTemplatePicker() = default;

// Looks the selected id up among the visible templates, so the result is empty when nothing is
// selected, when the visible list has no value yet, and when the filters hide the selected one.
// With id "b" selected and only "a" and "c" visible, nothing is chosen. The option is returned as
// a copy.
std::optional<RequestTicketTemplateOption> RequestTicketTemplatePicker::chosen() const {
    const std::optional<QString>& selected =
        container_.read(requestTicketPickerNotifierProvider).state().selectedId;
    const auto& visible = container_.read(requestTicketVisibleTemplatesProvider);
    if (!selected || !visible.hasValue()) {
        return std::nullopt;
    }
    for (const RequestTicketTemplateOption& option : visible.value()) {
        if (option.id == *selected) {
            return option;
        }
    }
    return std::nullopt;
}

void RequestTicketTemplatePicker::showGroups() {
    const auto& groups = container_.read(requestTicketTemplateGroupsProvider);
    // The builders capture this pointer and the finished text instead of the picker, so they do
    // not touch the picker's members when they run. The container has to outlive the list.
    ProviderContainer* container = &container_;
    const QString noData = AppLocalizations::orEnglish(this).no_data_here();
    list_->setValue<QList<TemplateGroup>>(
        groups, [container, noData](const QList<TemplateGroup>& shown) -> QWidget* {
            if (shown.isEmpty()) {
                return new NoDataWidget(noData);
            }
            return new TemplateList(shown, [container](const RequestTicketTemplateOption& option) {
                // 12 below each card.
                auto* slot = new QWidget;
                auto* column = new QVBoxLayout(slot);
                column->setContentsMargins(0, 0, 0, 12);
                column->addWidget(new RequestTicketTemplateCard(*container, option, slot));
                return slot;
            });
        });
}

void RequestTicketTemplatePicker::followButton() {
    if (const std::optional<RequestTicketTemplateOption> option = chosen()) {
        // The handler keeps its own copy of the option, so a press hands over the template found
        // at the last update without another lookup. Each call replaces the handler, which keeps
        // that copy in step with the selection.
        create_->setOnPressed([this, option = *option] { onChosen_(option); });
    } else {
        create_->clearOnPressed();
    }
}

QCoro::Task<std::optional<RequestTicketTemplateOption>>
showRequestTicketTemplatePicker(QWidget* context, ProviderContainer& container) {
    // Shared between the callback, which lives in the picker, and this coroutine, which reads it
    // after the sheet has closed.
    auto chosen = std::make_shared<std::optional<RequestTicketTemplateOption>>();
    // The callback is written before the picker exists, so it reaches it through this holder,
    // filled in right after construction. The QPointer turns null if the picker is destroyed
    // first.
    auto self = std::make_shared<QPointer<QWidget>>();
    auto* sheet = new RequestTicketTemplatePicker(
        container,
        [chosen, self](const RequestTicketTemplateOption& option) {
            *chosen = option;
            // The choice is already stored at this point, so it is there when closing the route
            // lets the coroutine go on.
            if (*self) {
                Route::closeRouteOf(*self);
            }
        },
        context);
    *self = sheet;
    // The context was the parent only so that the constructor could read texts and size class from
    // it; the picker is detached again before it goes to the side sheet.
    sheet->setParent(nullptr);
    // Used on smaller sizes only, where a 400 wide window gives a sheet of 368.
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? RequestTicketTemplatePicker::kDesktopWidth
                             : windowWidth * 0.92;
    RightSheetOptions options;
    options.sheetBorderRadius = 6;
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width, options);
    // The sheet's own QVariant result is ignored. The answer travels through the shared optional,
    // which stays empty unless the create button was pressed.
    co_await std::move(shown);
    co_return *chosen;
}
