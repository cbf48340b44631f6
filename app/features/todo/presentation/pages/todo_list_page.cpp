/*
 * Keeps one view in a stacked layout in step with the section providers and the window width.
 * Provider changes and width changes both lead to follow, which works out the section and layout
 * to show and compares them with what was last built. Only a difference leads to a rebuild, and
 * each of the three show methods starts with clear, so a single frame is current at a time.
 * Desktop and narrow layouts read their chosen section from separate providers.
 */
#include "features/todo/presentation/pages/todo_list_page.h"

#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/views/no_data_widget.h"
#include "features/todo/presentation/providers/todo_section_providers.h"
#include "features/todo/presentation/widgets/todo_section_column.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/todo_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// The hub's title bar: "To Do List" in the brand colour over a 2-px rule.
QWidget* todoHeader(QWidget* parent) {
    auto* bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("todoHeader"));
    bar->setAutoFillBackground(true);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* title =
        new QLabel(AppLocalizations::orEnglish(parent).todoTexts().todo_list_title(), bar);
    title->setObjectName(QStringLiteral("todoHeaderTitle"));
    title->setContentsMargins(16, 12, 16, 12);
    const AppThemeData& theme = ThemeController::themeOf(parent);
    title->setFont(AppTheme::font(theme, AppTextStyle{18, 600}));
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, theme.colors.brandText);
    title->setPalette(palette);
    column->addWidget(title);
    auto* rule = new QFrame(bar);
    rule->setFixedHeight(2);
    rule->setAutoFillBackground(true);
    QPalette rulePalette = rule->palette();
    // The rule is drawn as a filled background, so its colour goes into the Window role and
    // depends on auto-fill being on.
    rulePalette.setColor(QPalette::Window, theme.dividerColor);
    rule->setPalette(rulePalette);
    column->addWidget(rule);
    return bar;
}

} // namespace

TodoListPage::TodoListPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), stack_(new QStackedLayout(this)) {
    setObjectName(QStringLiteral("todoListPage"));
    // Set before the first follow, which uses it to pick both the layout and the provider to read.
    narrow_ = !ScreenSizeUtil::isDesktopSize(this);
    container_.listen(
        visibleTodoSectionsProvider, this,
        [this](const QList<TodoSection>& visible) {
            // The selection is moved before the view is worked out. If that change has already led
            // to a follow, the next call finds built_ equal and rebuilds nothing.
            moveSelectionOff(visible);
            follow();
        },
        false);
    container_.listen(
        selectedTodoSectionProvider, this, [this](const std::optional<TodoSection>&) { follow(); },
        false);
    container_.listen(
        mobileTodoSectionProvider, this, [this](const TodoSection&) { follow(); }, false);
    container_.listen(
        todoSectionFullScreenProvider, this, [this](const bool&) { follow(); }, false);
    follow();
}

TodoListPage::~TodoListPage() = default;

TodoSectionColumn* TodoListPage::sectionColumn() const {
    // isVisibleTo asks whether the column would show if this page did, so the result does not
    // depend on the page itself being on screen.
    return column_ && column_->isVisibleTo(this) ? column_.data() : nullptr;
}

QWidget* TodoListPage::header() const {
    return headerBar_ && headerBar_->isVisibleTo(this) ? headerBar_.data() : nullptr;
}

// Replaces a selected section that is no longer visible with the first visible one, or with none
// when the list is empty. With B selected and A and C visible, the selection becomes A. An empty
// selection is left alone, and the narrow selection is not touched.
void TodoListPage::moveSelectionOff(const QList<TodoSection>& visible) {
    const std::optional<TodoSection> selected =
        container_.read(selectedTodoSectionProvider).state();
    if (selected && !visible.contains(*selected)) {
        container_.read(selectedTodoSectionProvider)
            .set(visible.isEmpty() ? std::nullopt : std::optional(visible.first()));
    }
}

// Safe to call repeatedly: it derives everything from the providers and narrow_, and leaves an
// unchanged view standing.
void TodoListPage::follow() {
    const QList<TodoSection> visible = container_.read(visibleTodoSectionsProvider);
    const std::optional<TodoSection> wanted =
        narrow_ ? std::optional(container_.read(mobileTodoSectionProvider).state())
                : container_.read(selectedTodoSectionProvider).state();
    shown_ = resolveTodoSection(wanted, visible);
    // Covering needs all of these at once: desktop width, a section to show, a section that covers
    // the shell, and the full-screen flag set.
    covering_ = !narrow_ && shown_ && TodoSectionDisplay::coversShell(*shown_) &&
                container_.read(todoSectionFullScreenProvider).state();
    const Built wantedBuild{narrow_, shown_, covering_};
    // The list of visible sections is not part of Built, so a change in it alone refreshes the
    // column here and keeps the section's page with its state. On the first call built_ is empty
    // and never equal.
    if (built_ == wantedBuild) {
        if (column_) {
            column_->setSections(visible, shown_);
        }
        return;
    }
    // Recorded before building, so a follow that runs during the build compares against the new
    // target.
    built_ = wantedBuild;
    if (!shown_) {
        showEmpty();
    } else if (narrow_) {
        showNarrow(*shown_);
    } else {
        showDesktop(visible, *shown_, covering_);
    }
}

// Takes the current frame out of the stack and forgets every pointer into it.
void TodoListPage::clear() {
    if (frame_) {
        stack_->removeWidget(frame_);
        frame_->hide();
        // Deferred because the change that led here may have come from a control inside this
        // frame, such as the back control of a covering page.
        frame_->deleteLater();
    }
    // Reset by hand, since a QPointer turns null only on the actual deletion, which comes later,
    // and pageHolder_ is a raw pointer that would be left dangling.
    frame_ = nullptr;
    empty_ = nullptr;
    headerBar_ = nullptr;
    column_ = nullptr;
    page_ = nullptr;
    pageHolder_ = nullptr;
}

void TodoListPage::showEmpty() {
    clear();
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("todoEmptyView"));
    frame->setAutoFillBackground(true);
    stack_->addWidget(frame);
    stack_->setCurrentWidget(frame);
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // Only the narrow layout gets an app bar here; on desktop the message fills the frame without
    // the title bar.
    if (narrow_) {
        auto* bar = new CommonAppBar(texts.todoTexts().todo_list_title(), frame);
        bar->setContainer(&container_);
        bar->setIsMainTab(true);
        column->addWidget(bar);
    }
    column->addWidget(new NoDataWidget(texts.no_data_here(), std::nullopt, std::nullopt, frame), 1);
    frame_ = frame;
    empty_ = frame;
}

void TodoListPage::showDesktop(const QList<TodoSection>& visible, TodoSection shown,
                               bool covering) {
    clear();
    auto* frame = new QWidget(this);
    frame->setObjectName(QStringLiteral("todoDesktopView"));
    stack_->addWidget(frame);
    stack_->setCurrentWidget(frame);
    frame_ = frame;
    auto* column = new QVBoxLayout(frame);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(0);
    if (covering) {
        // The back control of the covering page reveals the bar and column.
        QPointer<TodoListPage> self(this);
        // The callback holds a QPointer, so a call after the hub is gone does nothing. Otherwise
        // it clears the full-screen flag, and follow then rebuilds this section with the bar and
        // column.
        page_ = todoSectionBody(container_, shown, frame, [self] {
            if (self) {
                self->container_.read(todoSectionFullScreenProvider).set(false);
            }
        });
        column->addWidget(page_, 1);
        return;
    }
    headerBar_ = todoHeader(frame);
    column->addWidget(headerBar_);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(10);
    column_ = new TodoSectionColumn(container_, frame);
    column_->setSections(visible, shown);
    row->addWidget(column_);
    auto* holder = new QWidget(frame);
    holder->setAutoFillBackground(true);
    auto* holderLayout = new QVBoxLayout(holder);
    holderLayout->setContentsMargins(0, 0, 0, 0);
    // The stretch of 1 gives the holder the width that the section column leaves over.
    row->addWidget(holder, 1);
    column->addLayout(row, 1);
    pageHolder_ = holder;
    page_ = todoSectionBody(container_, shown, holder);
    holderLayout->addWidget(page_);
}

void TodoListPage::showNarrow(TodoSection shown) {
    clear();
    QWidget* page = todoSectionMobilePage(container_, shown, this);
    stack_->addWidget(page);
    stack_->setCurrentWidget(page);
    // The page is its own frame, with no wrapper, so clear removes it through frame_.
    frame_ = page;
    page_ = page;
}

void TodoListPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool narrow = !ScreenSizeUtil::isDesktopSize(this);
    // Resizing within one layout does nothing here. Crossing the limit rebuilds the view and also
    // switches which provider supplies the section, so the shown section can change too.
    if (narrow != narrow_) {
        narrow_ = narrow;
        follow();
    }
}
