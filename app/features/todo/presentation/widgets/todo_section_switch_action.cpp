#include "features/todo/presentation/widgets/todo_section_switch_action.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/buttons/task_app_bar_action.h"
#include "common_widget/common_svg.h"
#include "features/todo/presentation/providers/todo_section_providers.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

TodoSectionSwitchAction::TodoSectionSwitchAction(ProviderContainer& container, TodoSection section,
                                                 QWidget* parent)
    : QWidget(parent), container_(container), section_(section),
      button_(new TaskAppBarAction(
          QStringLiteral("assets/svgs/priority_list_icon.svg"),
          AppLocalizations::orEnglish(parent).todoTexts().todo_list_title(),
          [this] {
              // A QCoro task starts at once and runs on after its handle is destroyed, so dropping
              // the handle here does not cancel the sheet.
              QCoro::Task<void> shown = showSheet();
              Q_UNUSED(shown);
          },
          this)) {
    setObjectName(QStringLiteral("todoSectionSwitch"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(button_);
    // The callback ignores the list it is given and follow() reads the provider itself, so the
    // first layout below and later changes share one path.
    container_.listen(
        visibleTodoSectionsProvider, this, [this](const QList<TodoSection>&) { follow(); }, false);
    follow();
}

// isVisibleTo asks whether the button would show along with this widget, so the answer is right
// even before the window is on screen; isVisible would be false then.
TaskAppBarAction* TodoSectionSwitchAction::button() const {
    return button_->isVisibleTo(this) ? button_ : nullptr;
}

QSize TodoSectionSwitchAction::sizeHint() const {
    return button_->isVisibleTo(this) ? button_->sizeHint() : QSize(0, 0);
}

// With a single section there is nothing to switch to, so the limit is two. The button's
// visibility is set first because sizeHint depends on it.
void TodoSectionSwitchAction::follow() {
    const bool shown = container_.read(visibleTodoSectionsProvider).size() >= 2;
    button_->setVisible(shown);
    if (shown) {
        // setFixedSize sets both the minimum and the maximum, so both must be released or the
        // action would stay at zero after once being hidden.
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    } else {
        setFixedSize(0, 0);
    }
    // Tells the parent layout to ask for the new sizeHint.
    updateGeometry();
}

QCoro::Task<void> TodoSectionSwitchAction::showSheet() {
    // The page holding this action can be destroyed while the sheet is open, so members may be
    // touched after the wait only once this pointer is checked.
    QPointer<TodoSectionSwitchAction> self(this);
    // A copy taken on opening: sections that change while the sheet is up do not alter its rows.
    const QList<TodoSection> sections = container_.read(visibleTodoSectionsProvider);
    const TodoSection own = section_;
    ModalSheetOptions options;
    options.backgroundColor = ThemeController::themeOf(this).colorScheme.surface;
    options.topCornerRadius = 5;
    options.isScrollControlled = true;
    // Named, not a temporary of the awaited call: it outlives the wait.
    const std::function<QWidget*(QWidget*)> builder = [sections, own](QWidget* sheet) {
        return new TodoSwitchSheet(sections, own, sheet);
    };
    QCoro::Task<QVariant> shown = AppSideSheet::modal(this, builder, options);
    const QVariant result = co_await std::move(shown);
    const std::optional<int> chosen = sheetResult<int>(result);
    // Ends without a change when the action is gone, when the sheet closed without a choice, or
    // when the current section was picked again.
    if (!self || !chosen || *chosen == int(own)) {
        co_return;
    }
    // Reverses the int(section) that the row popped.
    openMobileTodoSection(self->container_, TodoSection(*chosen));
}

// The label is first given to the button in the constructor; this replaces both the tooltip and
// the accessible name when the language changes.
void TodoSectionSwitchAction::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        button_->setToolTip(AppLocalizations::orEnglish(this).todoTexts().todo_list_title());
        button_->setAccessibleName(button_->toolTip());
    }
}

// The selection is fixed for the row's life, as each opening of the sheet builds new rows.
TodoSwitchRow::TodoSwitchRow(TodoSection section, bool selected, QWidget* parent)
    : QAbstractButton(parent), section_(section), selected_(selected) {
    setText(TodoSectionDisplay::localizedTitle(section, AppLocalizations::orEnglish(parent)));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(kHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void TodoSwitchRow::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (selected_) {
        QPainterPath box;
        box.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(box, theme.colors.brandTintBg);
    }
    const QColor ink = selected_ ? theme.colors.brandText : theme.colorScheme.onSurface;
    const QRectF icon(9, (height() - 24) / 2.0, 24, 24);
    CommonSvg::paint(painter, icon, TodoSectionDisplay::iconAsset(section_), ink);
    painter.setPen(ink);
    painter.setFont(AppTheme::font(theme, AppTextStyle{12, selected_ ? 600 : 400}));
    // The icon ends at 9 + 24 = 33, so the text starts at 41; a row 200 wide leaves 200 - 33 - 8 -
    // 9 = 150 before the title is elided.
    const QRect textBox(int(icon.right()) + 8, 0, width() - int(icon.right()) - 8 - 9, height());
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft,
                     painter.fontMetrics().elidedText(text(), Qt::ElideRight, textBox.width()));
}

TodoSwitchSheet::TodoSwitchSheet(const QList<TodoSection>& sections, TodoSection current,
                                 QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("todoSwitchSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(22, 15, 22, 24);
    column->setSpacing(0);
    auto* top = new QHBoxLayout;
    top->addStretch();
    auto* close = new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), this);
    close->setObjectName(QStringLiteral("todoSwitchSheetClose"));
    close->setIconSize(17);
    close->setFixedSize(24, 24);
    close->setOnTap([this] {
        // The navigator is looked up at the tap, not while the sheet is being built. Without one
        // the tap does nothing.
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    close_ = close;
    top->addWidget(close);
    column->addLayout(top);
    column->addSpacing(14);
    auto* list = new QWidget(this);
    auto* rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(12);
    for (const TodoSection section : sections) {
        auto* row = new TodoSwitchRow(section, section == current, list);
        connect(row, &QAbstractButton::clicked, this, [this, section] {
            if (Navigator* navigator = Navigator::of(this)) {
                // Must stay an int, since showSheet reads the result with sheetResult<int>.
                // ticketsTemplate, for example, travels as 4.
                navigator->pop(QVariant(int(section)));
            }
        });
        rows_.append(row);
        rows->addWidget(row);
    }
    column->addWidget(list);
    // Maximum stops the sheet growing past its content. Three rows need 3 * 44 + 2 * 12 = 156, and
    // with the margins, the cross and the gap 15 + 24 + 14 + 156 + 24 = 233.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
}
