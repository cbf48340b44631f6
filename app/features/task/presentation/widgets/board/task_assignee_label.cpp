/*
 * Lays a caption, an avatar and a name in one row and keeps their language and colours current.
 * The constructor builds the children and then calls retranslate() and restyle() once;
 * changeEvent() calls them again when the language, palette or style changes. The task is read
 * only during construction.
 */
#include "features/task/presentation/widgets/board/task_assignee_label.h"

#include "common_widget/elided_label.h"
#include "features/request_ticket/presentation/widgets/request_ticket_avatar.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

TaskAssigneeLabel::TaskAssigneeLabel(ProviderContainer& container, const Task& task, int avatarSize,
                                     QWidget* parent)
    : QWidget(parent), caption_(new QLabel(this)),
      avatar_(new RequestTicketAvatar(container, task.assigneeName, task.assigneeProfile,
                                      avatarSize, std::nullopt, this)),
      name_(new ElidedLabel(task.assigneeName, this)) {
    setObjectName(QStringLiteral("taskAssigneeLabel"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    row->addWidget(caption_);
    row->addWidget(avatar_);
    // The only stretch in the row, so the name takes the width left by the caption and avatar.
    row->addWidget(name_, 1);
    retranslate();
    restyle();
}

QString TaskAssigneeLabel::caption() const {
    return caption_->text();
}

QString TaskAssigneeLabel::name() const {
    // The whole name, even while the label shows it cut.
    return name_->fullText();
}

void TaskAssigneeLabel::retranslate() {
    caption_->setText(AppLocalizations::orEnglish(this).todoTexts().task_board_assignee());
}

void TaskAssigneeLabel::restyle() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const QFont font = AppTheme::font(theme, AppTextStyle{12, 400});
    caption_->setFont(font);
    name_->setFont(font);
    // Starts from the label's own palette, so only the text colour changes and the other roles
    // stay.
    QPalette muted = caption_->palette();
    muted.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
    caption_->setPalette(muted);
    QPalette plain = name_->palette();
    plain.setColor(QPalette::WindowText, theme.colorScheme.onSurface);
    name_->setPalette(plain);
}

void TaskAssigneeLabel::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    } else if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        // restyle() sets fonts and palettes on the child labels, not on this widget, so it does
        // not set off this handler again.
        restyle();
    }
}
