/*
 * Builds a message dialog whose buttons run actions supplied by the caller, and awaits its result
 * on a navigator. The buttons do not close the dialog themselves: each action receives the dialog
 * and decides whether to call closeWith, while the cross closes it without a value. The loading
 * state is held by the "Ok" button, and the illustration height is chosen from the screen size at
 * construction and again on show.
 */
#include "common_widget/dialogs/common_info_dialog.h"

#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/dialogs/dialog_close_cross.h"
#include "l10n/app_localizations.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr QRgb kBrandBlue = 0xFF1D2AA6;
constexpr auto kSuccessIllustration = "assets/svgs/invite_sent_icon.svg";
constexpr auto kFailureIllustration = "assets/svgs/cannot_create_chat_icon.svg";
// These two labels exist in English only.
constexpr auto kOk = "Ok";
constexpr auto kCancel = "Cancel";

void setInfoTextColor(QWidget* widget, const QColor& color) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

} // namespace

// The options are moved into options_ before the body runs, so everything below reads the member
// and not the parameter.
CommonInfoDialog::CommonInfoDialog(CommonInfoDialogOptions options, QWidget* parent)
    : DialogFrame(kWidth, parent), options_(std::move(options)) {
    setObjectName(QStringLiteral("CommonInfoDialog"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(8);
    title_ = new QLabel(options_.title, this);
    title_->setObjectName(QStringLiteral("InfoDialogTitle"));
    title_->setWordWrap(true);
    title_->setTextFormat(Qt::PlainText);
    header->addWidget(title_, 1);
    cross_ = makeDialogCloseCross(this);
    cross_->setOnTap([this] { closeWith(); });
    header->addWidget(cross_, 0, Qt::AlignTop);
    layout->addLayout(header);

    layout->addSpacing(10);
    message_ = new QLabel(options_.message, this);
    message_->setObjectName(QStringLiteral("InfoDialogMessage"));
    message_->setWordWrap(true);
    message_->setTextFormat(Qt::PlainText);
    message_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    message_->setContextMenuPolicy(Qt::DefaultContextMenu);
    layout->addWidget(message_);

    layout->addSpacing(15);
    icon_ = options_.icon;
    // Ownership passes to the dialog through setParent below, so the options no longer keep a
    // second pointer to the widget.
    options_.icon = nullptr;
    if (!icon_) {
        auto* svg = new CommonSvg(
            QString::fromLatin1(options_.isSuccess ? kSuccessIllustration : kFailureIllustration));
        svg->setFit(CommonSvgFit::contain);
        svg->setUseThemeColor(true);
        icon_ = svg;
    }
    icon_->setParent(this);
    layout->addWidget(icon_, 0, Qt::AlignHCenter);

    layout->addSpacing(20);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    row->addStretch(1);
    if (options_.onCancel) {
        cancel_ = new CommonOutlinedButton(QString::fromLatin1(kCancel), this);
        cancel_->setButtonWidth(100);
        cancel_->setButtonHeight(35);
        cancel_->setBorderWidth(1.5);
        cancel_->setBorderColor(QColor::fromRgba(kBrandBlue));
        cancel_->setOnPressed([this] {
            // The function is copied to the stack first because the action may close and destroy
            // the dialog, and options_ would go with it while the function is still running.
            const auto onCancel = options_.onCancel;
            onCancel(this);
        });
        row->addWidget(cancel_);
    }
    ok_ = new CommonButton(options_.okText.value_or(QString::fromLatin1(kOk)), this);
    ok_->setButtonWidth(130);
    ok_->setButtonHeight(35);
    // The task form is tested first and therefore wins when both actions are set. With neither, no
    // handler is installed on the button.
    if (options_.onOkTask) {
        const auto action = options_.onOkTask;
        // The action is captured by value, so the handler has its own copy, and returning the task
        // lets the button follow it to its end.
        setOnPressedTask(*ok_, [this, action] { return action(this); });
    } else if (options_.onOk) {
        const auto action = options_.onOk;
        ok_->setOnPressed([this, action] { action(this); });
    }
    row->addWidget(ok_);
    layout->addLayout(row);

    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &CommonInfoDialog::applyTheme);
    // These calls need the title, message, cross and icon to exist, so they stay at the end of the
    // constructor.
    applyTheme();
    retranslate();
    fitIllustration();
}

bool CommonInfoDialog::isLoading() const {
    // The dialog keeps no flag of its own; either state of the button counts as loading.
    return ok_->isBusy() || ok_->isLoading();
}

void CommonInfoDialog::applyTheme() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 700, 1.2}));
    // The title keeps this fixed colour in every theme, whereas the message colour below is read
    // from the current theme.
    setInfoTextColor(title_, QColor::fromRgba(kBrandBlue));
    message_->setFont(AppTheme::font(theme, AppTextStyle{14, 400, 1.4}));
    setInfoTextColor(message_, theme.colorScheme.onSurface);
}

void CommonInfoDialog::fitIllustration() {
    const int height = ScreenSizeUtil::isDesktopSize(this) ? kDesktopIconHeight : kMobileIconHeight;
    // The choice goes by widget type, so a CommonSvg passed in as options.icon is resized like the
    // default illustrations. Other widgets just get a maximum height and may stay smaller.
    if (auto* svg = qobject_cast<CommonSvg*>(icon_)) {
        // Both the actual height and the hint must match. Before the layout has run the two can
        // differ, and returning on one alone could leave the other stale.
        if (svg->height() == height && svg->sizeHint().height() == height) {
            return;
        }
        svg->setHeight(height);
        svg->setWidth(std::nullopt);
        // With the width unset, this cap keeps a wide picture within the 400 wide dialog less its
        // padding on both sides.
        svg->setMaximumWidth(kWidth - 2 * kPadding);
    } else {
        icon_->setMaximumHeight(height);
    }
    updateGeometry();
}

void CommonInfoDialog::retranslate() {
    const AppLocalizations* texts = &AppLocalizations::orEnglish(this);
    cross_->setAccessibleName(texts->close());
    cross_->setToolTip(texts->close());
}

void CommonInfoDialog::changeEvent(QEvent* event) {
    DialogFrame::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

void CommonInfoDialog::showEvent(QShowEvent* event) {
    DialogFrame::showEvent(event);
    // The constructor's answer may be outdated once the dialog has been placed in a window, so the
    // size is checked again here.
    fitIllustration();
}

// Takes over the dialog in both outcomes. Without a navigator it is deleted and the result is a
// null QVariant, which the caller cannot tell from a dismissal.
QCoro::Task<QVariant> showCommonInfoDialog(QWidget* context, CommonInfoDialog* dialog) {
    Navigator* navigator = Navigator::of(context);
    if (!navigator) {
        delete dialog;
        co_return QVariant();
    }
    auto* route = new DialogRoute(dialog, QStringLiteral("common_info_dialog"));
    route->setDismissible(true);
    navigator->push(route);
    auto pending = route->result();
    const QVariant result = co_await pending;
    co_return result;
}
