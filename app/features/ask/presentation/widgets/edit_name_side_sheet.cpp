/*
 * Shows one text field with an Update button and returns the edited name through the route that
 * holds the sheet. Each change of the text runs handleChange(), which gives the button its action
 * or takes it away according to canSubmit(). The button and the keyboard's done action both end in
 * submit(), which closes the route with the trimmed name; show() awaits that result and converts
 * it.
 */
#include "features/ask/presentation/widgets/edit_name_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/side_sheet_back_header.h"
#include "framework/navigation/route.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ask_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr QRgb kEditNameAccent = 0xFF1D2AA6;
constexpr QRgb kEditNameBorder = 0xFF979DD6;

} // namespace

EditNameSideSheet::EditNameSideSheet(const QString& currentName, QWidget* parent)
    : QWidget(parent), currentName_(currentName) {
    setObjectName(QStringLiteral("editNameSideSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Back closes the editor without a result.
    column->addWidget(new SideSheetBackHeader(
        texts.askTexts().ask_edit_name(), [this] { Route::closeRouteOf(this); }, nullptr, this));

    auto* body = new QVBoxLayout;
    body->setContentsMargins(20, 20, 20, 20);
    body->setSpacing(8);
    auto* caption = new QLabel(texts.name(), this);
    caption->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.3}));
    QColor captionColor = theme.colorScheme.onSurface;
    captionColor.setAlphaF(0.7F);
    QPalette captionPalette = caption->palette();
    captionPalette.setColor(QPalette::WindowText, captionColor);
    caption->setPalette(captionPalette);
    body->addWidget(caption);
    field_ = new CommonTextField(this);
    field_->setObjectName(QStringLiteral("editNameField"));
    field_->setMaxLines(1);
    field_->setHintText(texts.name());
    field_->setBorderColor(QColor::fromRgba(kEditNameBorder));
    field_->setFocusedBorderColor(QColor::fromRgba(kEditNameAccent));
    field_->setBorderRadius(5);
    field_->setTextInputAction(TextInputAction::done);
    // The name is filled in before the signals are connected. handleChange() uses update_, which
    // is still null at this point, so a change reported by the prefill must not reach it.
    field_->setText(currentName_);
    field_->setAutofocus(true);
    connect(field_, &CommonTextField::changed, this, [this] { handleChange(); });
    connect(field_, &CommonTextField::submitted, this, [this] {
        // The done key works independently of the button, so the condition is tested again here;
        // otherwise Enter could hand back a blank or unchanged name.
        if (canSubmit()) {
            submit();
        }
    });
    body->addWidget(field_);
    body->addStretch(1);
    column->addLayout(body, 1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(20, 12, 20, 20);
    update_ = new CommonButton(texts.update(), this);
    update_->setObjectName(QStringLiteral("editNameUpdate"));
    update_->setButtonHeight(50);
    update_->setBgColor(QColor::fromRgba(kEditNameAccent));
    update_->setTextColor(Qt::white);
    footer->addWidget(update_);
    column->addLayout(footer);
    // Sets the button's first state: the field still holds the current name, so Update starts
    // without an action.
    handleChange();
}

// Both sides are trimmed, so added spaces alone are no change. With "Helper" as the current name,
// " Helper " and "" are refused, while "helper" passes because case counts.
bool EditNameSideSheet::canSubmit() const {
    const QString next = field_->text().trimmed();
    return !next.isEmpty() && next != currentName_.trimmed();
}

void EditNameSideSheet::handleChange() {
    if (canSubmit()) {
        // The action reads the field when pressed, not now, so it hands back the latest text.
        update_->setOnPressed([this] { submit(); });
    } else {
        update_->clearOnPressed();
    }
}

// Does not check the name itself; both ways in have passed canSubmit() first.
void EditNameSideSheet::submit() {
    Route::closeRouteOf(this, field_->text().trimmed());
}

QCoro::Task<std::optional<QString>> EditNameSideSheet::show(QWidget* context, QString currentName) {
    auto* sheet = new EditNameSideSheet(currentName);
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    // A 1000 px wide screen gives a 300 px sheet on desktop sizes; a 400 px one below them gives
    // all 400 px.
    const double width = ScreenSizeUtil::getScreenWidth(context) * (desktop ? 0.3 : 1.0);
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, RightSheetOptions{.sheetBorderRadius = 5});
    const QVariant result = co_await shown;
    co_return sheetResult<QString>(result);
}

} // namespace ask
