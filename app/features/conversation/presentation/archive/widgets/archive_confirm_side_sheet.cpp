/*
 * Builds the archive or restore confirmation sheet and runs the request behind its button. The
 * widget keeps no tick or count of its own: a click on the box goes to the notifier, and its state
 * change calls refresh(), which writes the box, the label and the button back. The button runs
 * act(), which awaits the notifier and then either closes the sheet with true or shows an error
 * toast. show() presents the sheet, waits for its result and marks it closed, so that a later
 * answer is left alone.
 */
#include "features/conversation/presentation/archive/widgets/archive_confirm_side_sheet.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "features/conversation/presentation/archive/providers/archive_confirm_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kArchiveConfirmBrand = 0xFF1D2AA6;
// Share of the screen width on desktop sizes: a width of 1500 gives a sheet of 450.
constexpr double kArchiveConfirmWidthFactor = 0.3;

} // namespace

ArchiveConfirmSideSheet::ArchiveConfirmSideSheet(ProviderContainer& container,
                                                 Conversation conversation, bool isRestore,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), conversation_(std::move(conversation)),
      isRestore_(isRestore) {
    setObjectName(QStringLiteral("archiveConfirmSideSheet"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto* content = new QWidget(scroll);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(24, 16, 24, 24);
    column->setSpacing(16);

    close_ = new QToolButton(content);
    close_->setObjectName(QStringLiteral("archiveConfirmClose"));
    close_->setAutoRaise(true);
    close_->setCursor(Qt::PointingHandCursor);
    close_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"),
                                            QSize(16, 16), devicePixelRatioF(), QColor())));
    close_->setIconSize(QSize(16, 16));
    // The navigator is looked up at the click, because show() creates the sheet without a parent
    // and it has no route yet here. Popping without a value makes show() return false.
    connect(close_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    column->addWidget(close_, 0, Qt::AlignRight);

    title_ = new QLabel(content);
    title_->setObjectName(QStringLiteral("archiveConfirmTitle"));
    title_->setWordWrap(true);
    applyTextStyle(title_, appTextTheme(title_).sheetHeadline);
    column->addWidget(title_);

    body_ = new QLabel(content);
    body_->setObjectName(QStringLiteral("archiveConfirmBody"));
    body_->setWordWrap(true);
    body_->setTextFormat(Qt::RichText);
    column->addWidget(body_);

    column->addWidget(new CommonSvg(QStringLiteral("assets/svgs/dismiss_edit_illustration.svg"),
                                    150, 150, QColor(), content),
                      0, Qt::AlignHCenter);

    confirmBox_ = new QCheckBox(content);
    confirmBox_->setObjectName(QStringLiteral("archiveConfirmBox"));
    // Uses clicked, which setChecked() does not emit. With toggled, refresh() writing the box
    // would call toggleConfirmed() again.
    connect(confirmBox_, &QCheckBox::clicked, this,
            [this] { container_.read(archiveConfirmNotifierProvider).toggleConfirmed(); });
    column->addWidget(confirmBox_);

    action_ = new CommonButton(QString(), content);
    action_->setObjectName(QStringLiteral("archiveConfirmAction"));
    action_->setButtonHeight(50);
    action_->setBgColor(QColor::fromRgba(kArchiveConfirmBrand));
    action_->setTextColor(Qt::white);
    column->addWidget(action_);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Comes after all widgets are made, since retranslate() and the refresh() it ends with write
    // to the title, body, box and button.
    retranslate();
    container_.listen(
        archiveConfirmNotifierProvider, this, [this] { refresh(); }, true);
}

ArchiveConfirmSideSheet::~ArchiveConfirmSideSheet() = default;

void ArchiveConfirmSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(isRestore_ ? texts.conversationTexts().restore_confirm_title()
                               : texts.conversationTexts().archive_confirm_title());
    // The paragraph is there to carry line height and font size. The translated text is escaped,
    // so a character such as < or & shows as itself and is not read as markup.
    body_->setText(QStringLiteral("<p style=\"line-height:145%; font-size:13.5pt\">%1</p>")
                       .arg((isRestore_ ? texts.conversationTexts().restore_confirm_body()
                                        : texts.conversationTexts().archive_confirm_body())
                                .toHtmlEscaped()));
    confirmBox_->setText(texts.conversationTexts().archive_confirmed_box());
    refresh();
}

void ArchiveConfirmSideSheet::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ArchiveConfirmState& state = container_.read(archiveConfirmNotifierProvider).state();
    // The click has already flipped the box by itself; this sets it to what the notifier decided.
    confirmBox_->setChecked(state.confirmed);
    confirmBox_->setEnabled(!state.isBusy);
    if (state.secondsLeft > 0) {
        const QString count = QString::number(state.secondsLeft);
        action_->setText(isRestore_ ? texts.conversationTexts().restore_action_count().arg(count)
                                    : texts.conversationTexts().archive_action_count().arg(count));
    } else {
        action_->setText(isRestore_ ? texts.restore_action() : texts.archive_action());
    }
    // While ticked the count looks active; unticked it takes the common disabled look.
    action_->setDisabledColor(state.confirmed ? QColor::fromRgba(kArchiveConfirmBrand) : QColor());
    // Without an action the button takes the disabled look and ignores taps.
    if (state.canAct()) {
        // refresh() runs on each change of state, so an action already installed is kept and not
        // replaced.
        if (!action_->hasAction()) {
            // The inner lambda is a coroutine and captures nothing. The sheet and the callback are
            // parameters, which are copied into the coroutine frame, while captures would be gone
            // once this statement ends and the lambda object is destroyed.
            action_->setOnPressedDeferred([this](std::function<void()> done) {
                QCoro::Task<void> acting = [](QPointer<ArchiveConfirmSideSheet> sheet,
                                              std::function<void()> finished) -> QCoro::Task<void> {
                    if (sheet) {
                        QCoro::Task<void> running = sheet->act();
                        co_await running;
                    }
                    // Reached with or without a living sheet, so the button's callback is called
                    // on both paths.
                    finished();
                }(QPointer<ArchiveConfirmSideSheet>(this), std::move(done));
            });
        }
    } else if (!state.isBusy) {
        // A running request also makes canAct() false, but the action stays then, so the button
        // does not fall back to the disabled look while it shows loading.
        action_->clearOnPressed();
    }
    action_->setIsLoading(state.isBusy);
}

QCoro::Task<void> ArchiveConfirmSideSheet::act() {
    // The sheet can be deleted while the request runs. This pointer lives in the coroutine frame
    // and is tested before closed_, which is a member of the sheet.
    QPointer<ArchiveConfirmSideSheet> self(this);
    ArchiveConfirmNotifier& notifier = container_.read(archiveConfirmNotifierProvider);
    bool done = false;
    if (isRestore_) {
        QCoro::Task<bool> restoring = notifier.restore(conversation_);
        done = co_await restoring;
    } else {
        QCoro::Task<bool> archiving = notifier.archive(conversation_);
        done = co_await archiving;
    }
    if (!self || closed_) {
        co_return;
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (done) {
        // Copied before the pop, so the toast below reads no member once the route is leaving.
        const bool restored = isRestore_;
        if (Navigator* navigator = Navigator::of(this)) {
            // This value becomes the result that show() hands to its caller.
            navigator->pop(true);
        }
        AppToast::Options success;
        success.isSuccess = true;
        AppToast::show(restored ? texts.conversationTexts().chat_unarchived_toast()
                                : texts.conversationTexts().chat_archived_toast(),
                       success);
        co_return;
    }
    // The notifier may have refused or failed without an error text; the general message is shown
    // then.
    const std::optional<QString> error =
        container_.read(archiveConfirmNotifierProvider).state().error;
    AppToast::Options failure;
    failure.isError = true;
    AppToast::show(error ? AppLocalizationsExt::resolve_api_error(texts, *error)
                         : texts.unexpected_error_occurred(),
                   failure);
}

void ArchiveConfirmSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<bool> ArchiveConfirmSideSheet::show(QWidget* context, ProviderContainer& container,
                                                Conversation conversation, bool isRestore) {
    auto* sheet = new ArchiveConfirmSideSheet(container, std::move(conversation), isRestore);
    // The presentation may delete the sheet before the await below returns, so it is followed
    // through a QPointer from here on.
    const QPointer<ArchiveConfirmSideSheet> open(sheet);
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kArchiveConfirmWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        ModalSheetOptions options;
        options.topCornerRadius = 16;
        options.backgroundColor = sheet->palette().color(QPalette::Base);
        QCoro::Task<QVariant> showing = AppSideSheet::modal(
            context, [sheet](QWidget*) { return sheet; }, options);
        result = co_await showing;
    }
    // When the widget still exists after closing, closed_ tells an act() that resumes later to
    // show no toast and pop nothing, and dismiss() ends the count.
    if (open) {
        open->closed_ = true;
        container.read(archiveConfirmNotifierProvider).dismiss();
    }
    co_return sheetResult<bool>(result).value_or(false);
}
