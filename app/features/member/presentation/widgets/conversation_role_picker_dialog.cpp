/*
 * Lets the user pick one role and hands its key back through the route's result. The selection
 * lives in a provider, not in the dialog: choose() writes it, a listener calls refresh(), and
 * refresh() redraws the field, the description and the confirm button from the selection and the
 * role list. show() pushes the route, waits for it and turns a result that is not a string into no
 * choice.
 */
#include "features/member/presentation/widgets/conversation_role_picker_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "features/member/domain/entities/conversation_role.h"
#include "features/member/presentation/providers/chat_role_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

ConversationRolePickerDialog::ConversationRolePickerDialog(ProviderContainer& container,
                                                           ConversationRolePickerOptions options,
                                                           QWidget* parent)
    : DialogFrame(kWidth, parent), container_(container), options_(std::move(options)) {
    setObjectName(QStringLiteral("conversationRolePicker"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(12);
    auto* header = new QHBoxLayout();
    auto* title = new QLabel(options_.title, this);
    title->setWordWrap(true);
    applyTextStyle(title, appTextTheme(title).sheetTitleBold);
    header->addWidget(title, 1);
    cross_ = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18,
                      palette().color(QPalette::WindowText), this),
        [this] { closeWith(); }, this);
    header->addWidget(cross_, 0, Qt::AlignTop);
    column->addLayout(header);
    description_ = new QLabel(this);
    description_->setWordWrap(true);
    applyTextStyle(description_, appTextTheme(description_).bodyMedium);
    column->addWidget(description_);
    auto* label = new QLabel(texts.memberTexts().conversation_role_field(), this);
    applyTextStyle(label, appTextTheme(label).bodyCompactMedium);
    column->addWidget(label);
    field_ = new CommonSelectDropdown(this);
    field_->setObjectName(QStringLiteral("conversationRoleField"));
    // Picking only writes the provider; the field gets its new value when the listener reaches
    // refresh().
    field_->setOnChanged([this](const CommonSelectOption& option) { choose(option.id); });
    column->addWidget(field_);
    confirm_ = new CommonButton(options_.confirmLabel, this);
    confirm_->setObjectName(QStringLiteral("conversationRoleConfirm"));
    confirm_->setButtonWidth(130);
    confirm_->setButtonHeight(45);
    column->addWidget(confirm_, 0, Qt::AlignRight);

    // The listener, selection() and choose() must all pass the same initial role, as it picks out
    // which selection they share.
    container_.listen(rolePickerSelectionProvider(options_.initialRole), this,
                      [this] { refresh(); });
    container_.listen(chatRoleListProvider, this, [this] { refresh(); });
    // Fills the dialog at once with what the two providers already hold.
    refresh();
}

ConversationRolePickerDialog::~ConversationRolePickerDialog() = default;

std::optional<QString> ConversationRolePickerDialog::selection() const {
    return container_.read(rolePickerSelectionProvider(options_.initialRole)).state();
}

QString ConversationRolePickerDialog::descriptionText() const {
    return description_->text();
}

void ConversationRolePickerDialog::choose(const QString& value) {
    container_.read(rolePickerSelectionProvider(options_.initialRole)).set(value);
}

void ConversationRolePickerDialog::refresh() {
    const std::optional<QString> selected = selection();
    const AsyncValue<QList<ChatRole>>& roles = container_.read(chatRoleListProvider).state();
    QList<CommonSelectOption> choices;
    // A list kept from an earlier load is ignored once there is an error, so a failed reload
    // empties the menu.
    if (const QList<ChatRole>* listed = roles.valueOrNull(); listed && !roles.hasError()) {
        for (const ChatRole& role : *listed) {
            choices.append(CommonSelectOption{role.value, role.label, {}});
        }
    }
    field_->setOptions(choices);
    field_->setIsLoading(roles.isLoading());
    // The label comes from ConversationRole, not from the fetched list, so a selected role can be
    // named while the list is loading or has failed.
    field_->setValue(selected ? ConversationRole::labelFor(*selected) : QString());
    description_->setText(options_.description ? options_.description(selected) : QString());
    // A hidden label takes no room in the layout, so no gap is left under the title.
    description_->setVisible(!description_->text().isEmpty());
    // With a present role A, selecting A keeps confirm off and selecting B turns it on. Without a
    // present role, any selection turns it on.
    const bool enabled = selected && (!options_.currentRole || *options_.currentRole != *selected);
    if (enabled) {
        // The handler holds its own copy of the key and is replaced at each refresh, so it closes
        // with the latest selection.
        const QString chosen = *selected;
        confirm_->setOnPressed([this, chosen] { closeWith(chosen); });
    } else {
        // A handler left from an earlier selection would still close the dialog with that key.
        confirm_->clearOnPressed();
    }
    // refresh() also runs when the selection changes, so the flag, which is not reset, limits the
    // toast to one per dialog. An old error is not reported while a new load is running.
    if (roles.hasError() && !roles.isLoading() && !failureShown_) {
        failureShown_ = true;
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        AppToast::show(AppLocalizationsExt::resolve_error(texts, roles.error().exception,
                                                          texts.failed_to_load()),
                       AppToast::Options{.isError = true});
    }
}

QCoro::Task<std::optional<QString>>
ConversationRolePickerDialog::show(QWidget* context, ProviderContainer& container,
                                   ConversationRolePickerOptions options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        co_return std::nullopt;
    }
    auto* dialog = new ConversationRolePickerDialog(container, std::move(options), context);
    auto* route = new DialogRoute(dialog, QStringLiteral("conversation_role_picker"));
    route->setDismissible(true);
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // toString() on an invalid variant gives an empty string, which a caller could take for a role
    // key, so the type is checked first.
    if (result.typeId() != QMetaType::QString) {
        co_return std::nullopt;
    }
    co_return result.toString();
}
