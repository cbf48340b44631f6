/*
 * Builds the side sheet that asks for account deletion and carries the request out. The user
 * passes two gates: ticking the agreement reveals the name field, and typing the account name
 * reveals the delete button. Both inputs end in refresh(), which derives the visible parts from
 * agreed_ and the typed text. Pressing the button runs requestDeletion, which shows a toast on
 * failure or replaces the whole route stack on success. Texts are kept apart in retranslate(), so
 * a language change leaves the user's progress alone.
 */
#include "features/profile/presentation/widgets/delete_account_side_sheet.h"

#include "common_widget/buttons/common_check_box.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "core/logging/dev_log.h"
#include "core/session/app_keys.h"
#include "features/profile/domain/services/delete_account_requester.h"
#include "features/profile/presentation/pages/account_deleted_page.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/deletion_warning_frame.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"

#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const ProfileTexts& deletionTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

QLabel* redLabel(QWidget* parent, const AppTextStyle& style) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    applyTextStyle(label, style);
    // The colour is written as #AARRGGBB, a form that Qt style sheets accept.
    label->setStyleSheet(
        QStringLiteral("color: %1;").arg(QColor(DeletionWarningFrame::kRed).name(QColor::HexArgb)));
    return label;
}

} // namespace

// Creates the widgets without their texts, then ends with retranslate() and refresh(). Both use
// the member pointers set here, so they have to stay last. After the first refresh neither the
// name field nor the delete button is shown, as long as agreed_ starts out false.
DeleteAccountSideSheet::DeleteAccountSideSheet(ProviderContainer& container, QString accountName,
                                               QWidget* parent)
    : QWidget(parent), container_(container), accountName_(std::move(accountName)) {
    setObjectName(QStringLiteral("deleteAccountSideSheet"));
    setAutoFillBackground(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 16);
    column->setSpacing(12);
    auto* backIcon = new CommonSvg(QStringLiteral("assets/svgs/chevron_left_icon.svg"), 20, 20);
    backIcon->setUseThemeColor(true);
    auto* back = new CommonInkWell(
        backIcon, [this] { Route::closeRouteOf(this); }, this);
    back->setObjectName(QStringLiteral("deleteAccountBack"));
    back->setPadding(QMargins(8, 8, 8, 8));
    back->setBorderRadius(18);
    back->setCursor(Qt::PointingHandCursor);
    back_ = back;
    column->addWidget(back_, 0, Qt::AlignLeft);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget;
    auto* bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(16);

    auto* header = new DeletionWarningFrame(body);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 14, 16, 14);
    headerRow->setSpacing(10);
    headerRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/danger_icon.svg"), 22, 22,
                                       QColor(DeletionWarningFrame::kRed)));
    heading_ = redLabel(header, appTextTheme(this).bodyLargeBold);
    headerRow->addWidget(heading_, 1);
    bodyColumn->addWidget(header);

    auto* details = new DeletionWarningFrame(body);
    auto* detailsColumn = new QVBoxLayout(details);
    detailsColumn->setContentsMargins(16, 14, 16, 14);
    detailsColumn->setSpacing(10);
    // The count has to match the array of lines in retranslate(), which fills these labels by
    // index.
    for (int i = 0; i < 4; ++i) {
        QLabel* bullet = redLabel(details, appTextTheme(this).bodyMedium);
        detailsColumn->addWidget(bullet);
        bullets_.append(bullet);
    }
    bodyColumn->addWidget(details);

    agreementLabel_ = new QLabel;
    agreementLabel_->setWordWrap(true);
    applyTextStyle(agreementLabel_, appTextTheme(this).bodyMedium);
    // The callback flips agreed_ and refresh() writes it back to the box, so agreed_ is the one
    // source of truth for the tick.
    agreement_ = new CommonCheckBox(
        false,
        [this] {
            agreed_ = !agreed_;
            refresh();
        },
        agreementLabel_, body);
    agreement_->setObjectName(QStringLiteral("deleteAccountAgreement"));
    bodyColumn->addWidget(agreement_);

    nameField_ = new CommonTextField(body);
    nameField_->setObjectName(QStringLiteral("deleteAccountName"));
    nameField_->setMaxLines(1);
    // Each edit is checked again, so the delete button disappears as soon as the name stops
    // matching.
    connect(nameField_, &CommonTextField::changed, this, [this] { refresh(); });
    bodyColumn->addWidget(nameField_);

    delete_ = new CommonButton(QString(), body);
    delete_->setObjectName(QStringLiteral("accountDeleteButton"));
    delete_->setBgColor(QColor(kDeleteRed));
    delete_->setButtonWidth(160);
    delete_->setButtonHeight(50);
    // The button gets the coroutine itself as its task; `this` becomes a QPointer on the way in,
    // which lets the request notice a closed sheet.
    setOnPressedTask(*delete_, [this] { return requestDeletion(this); });
    bodyColumn->addWidget(delete_, 0, Qt::AlignRight);
    bodyColumn->addStretch(1);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);

    retranslate();
    refresh();
}

// Only the stored name is trimmed; the typed text has to equal it exactly, case included. For a
// stored " Ada " the input "Ada" matches, while "ada" and "Ada " do not. A blank stored name
// matches nothing, not even an empty field, so the delete button then stays hidden.
bool DeleteAccountSideSheet::nameMatches(const QString& accountName, const QString& typed) {
    const QString stored = accountName.trimmed();
    return !stored.isEmpty() && typed == stored;
}

// Safe to call at any time, since it only reapplies the current inputs. Unticking hides the field
// but keeps its text, so ticking again with the right name still in it brings the delete button
// back at once.
void DeleteAccountSideSheet::refresh() {
    agreement_->setValue(agreed_);
    nameField_->setVisible(agreed_);
    delete_->setVisible(agreed_ && nameMatches(accountName_, nameField_->text()));
}

// Static, with a QPointer instead of `this`, because the sheet can be destroyed while the request
// is pending. The sheet must exist at the call: it is used unchecked until the wait. The typed
// name, container and requester are fetched beforehand.
QCoro::Task<void> DeleteAccountSideSheet::requestDeletion(QPointer<DeleteAccountSideSheet> sheet) {
    const QString typed = sheet->nameField_->text();
    devLogAs<DeleteAccountSideSheet>(QStringLiteral("Delete account requested — username: ") +
                                     typed);
    ProviderContainer& container = sheet->container_;
    const std::shared_ptr<DeleteAccountRequester> requester =
        container.read(deleteAccountRequesterProvider);
    QCoro::Task<Result<void>> asking = requester->requestDeletion(typed);
    const Result<void> result = co_await asking;
    // The QPointer turns null when the sheet is deleted; from here on there would be no widget to
    // take the texts from.
    if (!sheet) {
        co_return;
    }
    if (const std::optional<QString> error = result.error()) {
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(sheet), *error),
            {.isError = true});
        co_return;
    }
    // The navigator comes from the global key and not from the sheet, whose own route is among
    // those removed below. It is null while no navigator exists, and then no page can be pushed.
    Navigator* root = navigatorKey.currentState();
    if (!root) {
        co_return;
    }
    // The only route left: the main layout, the open sheets and anything else go.
    pagePusher(root, new AccountDeletedPage(container, QStringLiteral("-")),
               {.removeBackStacks = true});
}

// Sets texts and accessible names only, never visibility or input, so it can run again halfway
// through the form.
void DeleteAccountSideSheet::retranslate() {
    const ProfileTexts& texts = deletionTextsOf(this);
    back_->setAccessibleName(AppLocalizations::orEnglish(this).go_back());
    heading_->setText(texts.profile_deletion_warning_notices());
    const QString lines[] = {
        texts.profile_deletion_permanent_loss(), texts.profile_deletion_communication_break(),
        texts.profile_deletion_ai_context(), texts.profile_deletion_no_refund()};
    // Index i pairs a label with its line: bullets_[0] gets the permanent loss text and
    // bullets_[3] the refund text.
    for (int i = 0; i < 4; ++i) {
        bullets_.at(i)->setText(QStringLiteral("• ") + lines[i]);
    }
    agreementLabel_->setText(texts.profile_deletion_agree());
    agreement_->setAccessibleName(texts.profile_deletion_agree());
    nameField_->setLabelText(texts.profile_deletion_fill_user_name());
    nameField_->setHintText(texts.profile_deletion_fill_user_name());
    nameField_->setAccessibleName(texts.profile_deletion_fill_user_name());
    delete_->setText(texts.profile_account_delete());
    delete_->setAccessibleName(texts.profile_account_delete());
}

// The labels hold plain copies of the translated strings, so they would keep the old language if
// they were not set again here.
void DeleteAccountSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void showDeleteAccountSideSheet(QWidget* context, ProviderContainer& container,
                                const QString& accountName) {
    auto* sheet = new DeleteAccountSideSheet(container, accountName);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, profileSheetWidth(context), {.sheetBorderRadius = 5});
    // Nothing waits for the sheet to close, as it handles its own outcome and returns no answer to
    // the caller.
    Q_UNUSED(shown);
}
