/*
 * Builds the sheet in which a user types a remark and rejects a task, and opens it at the right
 * edge. The remark lives in the task's detail state: typing writes it there, and each state change
 * comes back through refresh(), which decides whether the button can submit. Submitting runs the
 * notifier's reject() and closes the route once the task is rejected. closing_ holds back a second
 * close and further submits while the sheet is going away.
 */
#include "features/task/presentation/widgets/task_reject_side_sheet.h"

#include "common_widget/accessibility/keyboard_focus.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_button_task.h"
#include "common_widget/fields/common_text_field.h"
#include "features/task/presentation/providers/task_state_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/todo_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr QRgb kCloseCross = 0xFFDC3545;

} // namespace

TaskRejectSheet::TaskRejectSheet(ProviderContainer& container, QString taskId, QWidget* parent)
    : QWidget(parent), container_(container), taskId_(std::move(taskId)), title_(new QLabel(this)),
      remarkLabel_(new QLabel(this)), remark_(new CommonTextField(this)),
      reject_(new CommonButton(QString(), this)),
      close_(new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this)) {
    setObjectName(QStringLiteral("taskRejectSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(12);
    applyTextStyle(title_, AppTextStyle{20, 700});
    title_->setWordWrap(true);
    header->addWidget(title_, 1);
    close_->setObjectName(QStringLiteral("taskRejectClose"));
    close_->setIconColor(QColor::fromRgba(kCloseCross));
    close_->setIconSize(18);
    close_->setOnTap([this] { close(); });
    header->addWidget(close_, 0, Qt::AlignTop);
    column->addLayout(header);

    column->addSpacing(20);
    applyTextStyle(remarkLabel_, appTextTheme(remarkLabel_).titleMedium);
    remarkLabel_->setWordWrap(true);
    column->addWidget(remarkLabel_);
    column->addSpacing(8);
    remark_->setObjectName(QStringLiteral("taskRejectRemark"));
    remark_->setFieldWidth(std::nullopt);
    remark_->setMinLines(5);
    remark_->setMaxLines(8);
    remark_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(remark_);
    // The stretch takes the spare height, which keeps the button at the bottom of the sheet.
    column->addStretch(1);

    reject_->setObjectName(QStringLiteral("taskRejectButton"));
    reject_->setButtonWidth(161);
    reject_->setButtonHeight(46);
    reject_->setFontSize(16);
    column->addWidget(reject_, 0, Qt::AlignRight);

    // The label is tied to the inner editor, the widget that gets the focus, not to the field
    // around it.
    remarkLabel_->setBuddy(remark_->editor());
    retranslate();

    // The remark typed so far (here or on the task's page) comes back in.
    const TaskDetailState& state = container_.read(taskDetailNotifierProvider(taskId_)).state();
    // The text is set before the change signal is connected, so filling the field does not write
    // the same remark back to the state.
    remark_->setText(state.rejectRemark);
    connect(remark_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(taskDetailNotifierProvider(taskId_)).setRejectRemark(text);
    });
    // Listening keeps the task's detail state alive while the sheet is shown.
    container_.listen(
        taskDetailNotifierProvider(taskId_), this,
        [this](const TaskDetailState& changed) { refresh(changed); }, true);
    // The constructor runs before the sheet is placed in its side sheet, so the focus request
    // waits for the next turn of the event loop. Passing this as context drops the call if the
    // sheet is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (QWidget* editor = remark_->editor()) {
            editor->setFocus(Qt::OtherFocusReason);
        }
    });
}

// Reads the shared state, not the field, so a remark or a running action from another view of the
// task counts too. A remark of three spaces trims to nothing and keeps the button off.
bool TaskRejectSheet::canReject() const {
    const TaskDetailState& state = container_.read(taskDetailNotifierProvider(taskId_)).state();
    return !state.rejectRemark.trimmed().isEmpty() && !state.isBusy && !closing_;
}

// Runs for every change of the detail state, so the button follows both the typed remark and the
// busy flag, and is bound to a fresh reject() call each time.
void TaskRejectSheet::refresh(const TaskDetailState& state) {
    bindSubmitButton(*reject_, canReject(), state.isBusy, [this] { return reject(); });
}

QCoro::Task<void> TaskRejectSheet::reject() {
    // The sheet may be destroyed while the request runs. After the await the code goes through
    // this guarded pointer and the local outcome, and must not touch members directly.
    QPointer<TaskRejectSheet> self(this);
    TaskDetailNotifier& notifier = container_.read(taskDetailNotifierProvider(taskId_));
    QCoro::Task<TaskRejectOutcome> running = notifier.reject();
    const TaskRejectOutcome outcome = co_await running;
    // The error is shown even when the sheet is gone, since the user still has to learn that the
    // rejection failed. A failed attempt leaves the sheet open with its remark, unless the outcome
    // also says the task was rejected.
    if (outcome.error) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(self.data());
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, *outcome.error),
                       {.isError = true});
    }
    if (outcome.isRejected && self) {
        self->close();
    }
}

// Both the cross and a successful reject() end here. The flag is set before the route is asked to
// close, so a call arriving during the closing returns at once.
void TaskRejectSheet::close() {
    if (closing_) {
        return;
    }
    closing_ = true;
    // When no route was closed the flag is cleared again; otherwise the sheet would stay up with
    // its close and submit actions blocked.
    if (!Route::closeRouteOf(this)) {
        closing_ = false;
    }
}

void TaskRejectSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Sets every visible and accessible text of the sheet. The constructor calls it once, after the
// widgets exist, and each language change calls it again; a new text belongs here, not in the
// constructor.
void TaskRejectSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.todoTexts().task_reject());
    remarkLabel_->setText(texts.todoTexts().task_remark());
    remark_->setHintText(texts.todoTexts().task_enter_remark());
    remark_->setAccessibleName(texts.todoTexts().task_remark());
    reject_->setText(texts.todoTexts().task_reject());
    close_->setName(texts.close());
}

QCoro::Task<void> showTaskRejectSideSheet(QWidget* context, ProviderContainer& container,
                                          QString taskId) {
    // At desktop size the width is fixed; below it, it is a share of the screen width, so 500
    // gives 500 × 0.92 = 460. It is worked out once, at opening.
    const double width =
        ScreenSizeUtil::isDesktopSize(context)
            ? TaskRejectSheet::kDesktopWidth
            : ScreenSizeUtil::getScreenWidth(context) * TaskRejectSheet::kNarrowWidthFactor;
    auto* sheet = new TaskRejectSheet(container, std::move(taskId));
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 6});
    co_await shown;
}
