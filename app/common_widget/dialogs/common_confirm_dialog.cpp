/*
 * Builds a confirmation dialog and turns the way it is closed into an optional bool. The buttons
 * and the cross report through closeWith, whose value reaches the awaiting coroutine as the
 * route's result. Colours and fonts are set in applyTheme and wording in retranslate, so both can
 * be run again while the dialog is open.
 */
#include "common_widget/dialogs/common_confirm_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr auto kIllustration = "assets/svgs/confirmation_dialog_icon.svg";

QLabel* wrappedLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Starts from the widget's present palette, so the other colour roles keep their values.
void setTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

CommonConfirmDialog::CommonConfirmDialog(const CommonConfirmDialogOptions& options, QWidget* parent)
    : DialogFrame(options.width, parent), options_(options) {
    setObjectName(QStringLiteral("CommonConfirmDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);

    cross_ = makeDialogCloseCross(this);
    // Closes without a value, which the awaiting function reports as nullopt, unlike the explicit
    // false of the cancel button.
    cross_->setOnTap([this] { closeWith(); });
    layout->addWidget(cross_, 0, Qt::AlignRight);

    layout->addSpacing(5);
    title_ = wrappedLabel(this);
    title_->setObjectName(QStringLiteral("ConfirmDialogTitle"));
    title_->setText(options_.title);
    layout->addWidget(title_);

    layout->addSpacing(5);
    message_ = wrappedLabel(this);
    message_->setObjectName(QStringLiteral("ConfirmDialogMessage"));
    message_->setText(options_.message);
    layout->addWidget(message_);

    layout->addSpacing(15);
    QWidget* icon = options_.icon;
    // The icon becomes a child of this dialog below, so the stored options drop their pointer and
    // ownership stays in one place.
    options_.icon = nullptr;
    if (!icon) {
        auto* svg = new CommonSvg(QString::fromLatin1(kIllustration), kIconSize, kIconSize);
        svg->setFit(CommonSvgFit::contain);
        svg->setUseThemeColor(true);
        icon = svg;
    }
    icon->setParent(this);
    layout->addWidget(icon, 0, Qt::AlignHCenter);

    layout->addSpacing(20);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    if (options_.showCancel) {
        cancel_ = new CommonOutlinedButton(QString(), this);
        cancel_->setButtonHeight(kButtonHeight);
        cancel_->setBorderWidth(1.5);
        // An ignored width hint together with equal stretch on both sides makes the halves equal
        // whatever the label lengths. In a row 350 wide with spacing 10, each gets (350 - 10) / 2
        // = 170.
        cancel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        cancel_->setOnPressed([this] { closeWith(false); });
        row->addWidget(cancel_, 1);
    } else {
        // The cancel button's share stays empty so confirm keeps its half.
        auto* gap = new QWidget(this);
        gap->setObjectName(QStringLiteral("ConfirmDialogCancelGap"));
        gap->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        gap->setFixedHeight(kButtonHeight);
        row->addWidget(gap, 1);
    }
    confirm_ = new CommonButton(options_.confirmText, this);
    confirm_->setButtonHeight(kButtonHeight);
    confirm_->setBgColor(options_.confirmBgColor);
    confirm_->setTextColor(Qt::white);
    confirm_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    confirm_->setOnPressed([this] { closeWith(true); });
    row->addWidget(confirm_, 1);
    layout->addLayout(row);

    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CommonConfirmDialog::applyTheme);
    // Both calls come last because they dereference the labels and the cross created above. The
    // cancel text in particular is still empty until retranslate runs.
    applyTheme();
    retranslate();
}

void CommonConfirmDialog::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    AppTextStyle titleStyle = theme.textTheme.titleLarge;
    titleStyle.size = 20;
    titleStyle.weight = 700;
    title_->setFont(AppTheme::font(theme, titleStyle));
    // The fallback is looked up on each run, so an unset title colour follows a theme change while
    // a colour given in the options stays.
    setTextColor(title_, options_.titleColor.value_or(theme.colorScheme.onSurface));
    message_->setFont(AppTheme::font(theme, theme.textTheme.bodyMedium));
    setTextColor(message_, theme.colorScheme.onSurfaceVariant());
    // Null when showCancel is false, since a bare gap widget takes the button's place.
    if (cancel_) {
        cancel_->setBorderColor(options_.cancelColor.value_or(theme.colorScheme.onSurface));
    }
}

void CommonConfirmDialog::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    cross_->setAccessibleName(texts.close());
    cross_->setToolTip(texts.close());
    if (cancel_) {
        // A text supplied by the caller survives a language change; just the default "No" is
        // translated again.
        cancel_->setText(options_.cancelText.value_or(texts.widgetTexts().no()));
    }
}

void CommonConfirmDialog::changeEvent(QEvent* event) {
    DialogFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The options are taken by value, so they live in the coroutine frame and do not depend on the
// caller's object across the await.
QCoro::Task<std::optional<bool>> showCommonConfirmDialogOrNull(QWidget* context,
                                                               CommonConfirmDialogOptions options) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        // The icon was handed over with the options. With no dialog to adopt it, it has to be
        // deleted here or it would leak.
        delete options.icon;
        co_return std::nullopt;
    }
    auto* dialog = new CommonConfirmDialog(options, context);
    auto* route = new DialogRoute(dialog, QStringLiteral("common_confirm_dialog"));
    route->setDismissible(true);
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    // A dismissal yields a QVariant that holds no bool. Calling toBool on it directly would give
    // false and make a dismissal look like a cancel, so the type is tested first.
    if (result.typeId() != QMetaType::Bool) {
        co_return std::nullopt;
    }
    co_return result.toBool();
}

QCoro::Task<bool> showCommonConfirmDialog(QWidget* context, CommonConfirmDialogOptions options) {
    auto pending = showCommonConfirmDialogOrNull(context, std::move(options));
    const std::optional<bool> answer = co_await pending;
    // Both a dismissal and a missing navigator arrive as nullopt and become false, so true means
    // that the user pressed confirm.
    co_return answer.value_or(false);
}
