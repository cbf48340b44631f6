/*
 * Shows a one-field form for the user's name and hands the outcome back as the result of its
 * route. The button and the Enter key both lead into handleUpdate, which validates the text,
 * awaits the update through profileUpdateProvider and closes the route with a name. Loading and
 * errors take another path: a listener on the same provider locks the controls and shows the error
 * toast, so handleUpdate itself stays silent on a failed request. The provider's state is shared,
 * so it is reset when the sheet starts and again after each error shown.
 */
#include "features/profile/presentation/widgets/edit_name_sidesheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "features/profile/presentation/providers/profile_providers.h"
#include "features/profile/presentation/widgets/profile_text_button.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/profile_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const ProfileTexts& editNameTextsOf(const QWidget* widget) {
    return AppLocalizations::orEnglish(widget).profileTexts();
}

} // namespace

EditNameSidesheet::EditNameSidesheet(ProviderContainer& container, QString currentName,
                                     QWidget* parent)
    : QWidget(parent), container_(container), currentName_(std::move(currentName)),
      label_(new QLabel), field_(new CommonTextField), update_(new CommonButton),
      cross_(new CommonInkWell) {
    setObjectName(QStringLiteral("editNameSidesheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto* top = new QHBoxLayout();
    top->addStretch(1);
    auto* crossIcon = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 18, 18);
    crossIcon->setUseThemeColor(true);
    cross_->setChild(crossIcon);
    cross_->setObjectName(QStringLiteral("editNameClose"));
    cross_->setPadding(QMargins(8, 8, 8, 8));
    cross_->setBorderRadius(16);
    cross_->setCursor(Qt::PointingHandCursor);
    cross_->setOnTap([this] { Route::closeRouteOf(this); });
    top->addWidget(cross_);
    column->addLayout(top);
    label_->setParent(this);
    applyTextStyle(label_, appTextTheme(this).titleSmall);
    column->addWidget(label_);
    field_->setParent(this);
    field_->setObjectName(QStringLiteral("editNameField"));
    field_->setMaxLines(1);
    field_->setText(currentName_);
    field_->setTextInputAction(TextInputAction::done);
    // Enter does not go through the button, so saving_ is checked here to keep a second Enter from
    // starting another update while one is awaited. Dropping the task object does not cancel it:
    // the coroutine runs on by itself.
    connect(field_, &CommonTextField::submitted, this, [this] {
        if (!saving_) {
            QCoro::Task<void> saving = handleUpdate(this);
            Q_UNUSED(saving);
        }
    });
    column->addWidget(field_);
    column->addStretch(1);
    update_->setParent(this);
    update_->setObjectName(QStringLiteral("editNameUpdate"));
    update_->setButtonHeight(48);
    setOnPressedTask(*update_, [this] { return handleUpdate(this); });
    column->addWidget(update_);
    retranslate();

    // No earlier error or success of another editor is shown here.
    QTimer::singleShot(0, this, [this] {
        // This runs from the event loop, after the constructor has returned, so the focus request
        // comes once the caller has had the chance to place the sheet. The editor can be null and
        // is checked first.
        container_.read(profileUpdateProvider).reset();
        if (QWidget* editor = field_->editor()) {
            editor->setFocus();
        }
    });
    container_.listenWithPrevious(
        profileUpdateProvider, this,
        [this](const ProfileUpdateState& previous, const ProfileUpdateState& next) {
            showLoading(next.isLoading);
            // The comparison with the previous state gives one toast per error: a later
            // notification that still carries the same text shows nothing.
            if (next.error && !next.error->isEmpty() && next.error != previous.error) {
                AppToast::show(AppLocalizationsExt::resolve_api_error(
                                   AppLocalizations::orEnglish(this), *next.error),
                               {.isError = true});
                // The reset waits for the event loop, so the state is not changed again in the
                // middle of its own notification. Once the error is cleared, the same error from a
                // second attempt differs from the previous state and is shown again.
                QTimer::singleShot(0, this,
                                   [this] { container_.read(profileUpdateProvider).reset(); });
            }
        },
        false, container_.read(profileUpdateProvider).state());
}

void EditNameSidesheet::showLoading(bool loading) {
    update_->setIsLoading(loading);
    field_->setEnabled(!loading);
    cross_->setEnabled(!loading);
}

// The sheet can be deleted while the request is awaited, so the coroutine is static and holds a
// QPointer, which turns null in that case. With the current name "Ann", typing " Ann " is trimmed
// to "Ann" and closes without a request, while "Anna" is sent.
QCoro::Task<void> EditNameSidesheet::handleUpdate(QPointer<EditNameSidesheet> sheet) {
    const QString name = sheet->field_->text().trimmed();
    if (name.isEmpty()) {
        AppToast::show(editNameTextsOf(sheet).profile_name_cannot_be_empty(), {.isError = true});
        co_return;
    }
    if (name == sheet->currentName_) {
        Route::closeRouteOf(sheet, name);
        co_return;
    }
    sheet->saving_ = true;
    ProviderContainer& container = sheet->container_;
    QCoro::Task<std::optional<User>> saving =
        container.read(profileUpdateProvider).updateProfile(name);
    const std::optional<User> user = co_await saving;
    if (!sheet) {
        co_return;
    }
    // Cleared before the result is looked at, so Enter works again after a failure too.
    sheet->saving_ = false;
    if (!user) {
        co_return;
    }
    AppToast::show(editNameTextsOf(sheet).profile_updated_successfully(), {.isSuccess = true});
    // Marks the fetched profile as outdated, so that its readers do not keep the old name.
    container.invalidate(fetchProfileProvider);
    // The result is the name in the returned user, not the typed text.
    Route::closeRouteOf(sheet, user->name);
}

void EditNameSidesheet::retranslate() {
    const ProfileTexts& texts = editNameTextsOf(this);
    label_->setText(texts.profile_name_label());
    field_->setHintText(texts.profile_enter_your_name());
    field_->setAccessibleName(texts.profile_name_label());
    update_->setText(AppLocalizations::orEnglish(this).update());
    cross_->setAccessibleName(AppLocalizations::orEnglish(this).close());
}

void EditNameSidesheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QCoro::Task<std::optional<QString>>
showEditNameSideSheet(QWidget* context, ProviderContainer& container, QString currentName) {
    auto* sheet = new EditNameSidesheet(container, std::move(currentName));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, profileSheetWidth(context), {.sheetBorderRadius = 5});
    // A close without a value, as from the cross, leaves no name in the result; an empty name is
    // treated the same way, so callers get either a non-empty name or nullopt.
    const QVariant result = co_await shown;
    const std::optional<QString> name = sheetResult<QString>(result);
    if (!name || name->isEmpty()) {
        co_return std::nullopt;
    }
    co_return name;
}
