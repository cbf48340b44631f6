/*
 * Switches the top of the list between a clickable hint and the inline form. The row decides
 * afresh on every notifier change and every resize, from two facts: whether quick creation is
 * expanded and whether the size counts as desktop. A click on the hint either expands the
 * notifier, which brings the form through the listener, or opens the sheet. The input lives in the
 * notifier, so swapping the widgets does not lose it.
 */
#include "features/task/presentation/widgets/quick_create/quick_create_task_row.h"

#include "features/task/presentation/providers/quick_create_task_providers.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_form.h"
#include "features/task/presentation/widgets/quick_create/quick_create_task_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QPainter>
#include <QVBoxLayout>

QuickCreateCollapsedHint::QuickCreateCollapsedHint(std::function<void()> onTap, bool compact,
                                                   QWidget* parent)
    : QAbstractButton(parent), compact_(compact) {
    setObjectName(QStringLiteral("quickCreateCollapsedHint"));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Calling an empty std::function throws, so without a callback the click stays unconnected.
    if (onTap) {
        connect(this, &QAbstractButton::clicked, this, [onTap = std::move(onTap)] { onTap(); });
    }
    retranslate();
}

// The height is binding because of the Fixed policy, while 200 is only a preferred width that the
// row may stretch.
QSize QuickCreateCollapsedHint::sizeHint() const {
    return {200, compact_ ? 36 : 46};
}

void QuickCreateCollapsedHint::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(hasFocus() ? theme.colors.brandText : theme.colors.subtleBorder, 1));
    p.setBrush(underMouse() ? theme.colors.brandTintBg : theme.colorScheme.surface);
    p.drawRoundedRect(box, 8, 8);
    const qreal circle = compact_ ? 18 : 20;
    // Centres the ring and keeps its 1.5 px stroke inside the circle's box: at height 46 with a
    // circle of 20, the top is 13 + 0.75 and the size 18.5.
    const QRectF ring(12 + 0.75, (height() - circle) / 2 + 0.75, circle - 1.5, circle - 1.5);
    p.setPen(QPen(theme.colors.fieldBorder, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(ring);
    p.setFont(withTextStyle(font(), compact_ ? AppTextStyle{12, 500} : AppTextStyle{14, 400}));
    p.setPen(theme.colors.mutedText);
    // Gives 44 at full size and 42 when compact. The inline form's title field also starts at 44
    // (12 margin, 20 tick, 12 gap), so the text keeps its place when the form opens.
    const int left = int(12 + circle + 12);
    p.drawText(QRect(left, 0, width() - left - 12, height()),
               Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text());
}

void QuickCreateCollapsedHint::changeEvent(QEvent* event) {
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// The words are kept as the button's own text, which paintEvent draws and the accessible name
// repeats.
void QuickCreateCollapsedHint::retranslate() {
    setText(AppLocalizations::orEnglish(this).todoTexts().task_quick_create_new_task());
    setAccessibleName(text());
    update();
}

QuickCreateTaskRow::QuickCreateTaskRow(ProviderContainer& container, TaskScope scope,
                                       QWidget* parent)
    : QWidget(parent), container_(container), scope_(scope), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("quickCreateTaskRow"));
    column_->setContentsMargins(0, 0, 0, 12);
    column_->setSpacing(0);
    container_.listen(quickCreateTaskNotifierProvider(scope_), this, [this] { refresh(); });
    refresh();
}

void QuickCreateTaskRow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A resize may cross the desktop boundary. Otherwise refresh finds the right widget in place
    // and returns early.
    refresh();
}

// Keeps either the form or the hint, never both. Expanded on a smaller size also shows the hint,
// since there the form belongs in the sheet.
void QuickCreateTaskRow::refresh() {
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    const bool open = container_.read(quickCreateTaskNotifierProvider(scope_)).state().isExpanded;
    if (open && desktop) {
        if (form_) {
            return;
        }
        delete hint_;
        form_ = new QuickCreateTaskForm(container_, scope_, false, this);
        column_->addWidget(form_);
        // Made while the row may already be shown: a new child shows only when told.
        form_->show();
        return;
    }
    // A hint is compact exactly when the size is not desktop, so one that already matches is kept.
    // After the form was showing there is no hint, and a new one is made.
    if (hint_ && hint_->isCompact() == !desktop) {
        return;
    }
    delete form_;
    delete hint_;
    hint_ = new QuickCreateCollapsedHint(
        [this] {
            // The size is checked at the click, not when the hint was made.
            if (ScreenSizeUtil::isDesktopSize(this)) {
                container_.read(quickCreateTaskNotifierProvider(scope_)).expand();
            } else {
                QCoro::Task<void> showing = showQuickCreateTaskSheet(this, container_, scope_);
                Q_UNUSED(showing);
            }
        },
        !desktop, this);
    column_->addWidget(hint_);
    hint_->show();
}
