/*
 * Draws the template column of the assign-control section: a header with a search toggle, a search
 * field while the search is open, and a scrolling list of cards. Two subscriptions drive it, one
 * opening or closing the field from the notifier's state and one turning the visible templates
 * into cards. Input runs the other way: taps and typed text go to the notifier, and the widget
 * changes when the providers report back. The highlighted id is set at construction, so the list
 * does not move the highlight itself when another card is chosen.
 */
#include "features/ticket_template/presentation/assign_control/assign_control_template_list.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/no_data_widget.h"
#include "features/ticket_template/presentation/assign_control/ticket_assign_control_providers.h"
#include "features/ticket_template/presentation/offered/ticket_kind_chip.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ticket_template_texts.h"
#include "shared/theme/app_fonts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr QRgb kAssignCardBorderLight = 0xFFCDD2FF;
constexpr QRgb kAssignCardSelectedLight = 0xFF1D2AA6;
constexpr QRgb kAssignCardSelectedDark = 0xFF3343C6;

} // namespace

// Copies the id and the texts it shows, so the row reference need not outlive the constructor. The
// selected look is settled here as well; there is no setter, and a change of selection takes a new
// card.
AssignControlTemplateCard::AssignControlTemplateCard(const TicketTemplate& row, bool selected,
                                                     std::function<void()> onTap, QWidget* parent)
    : QWidget(parent), id_(row.id), selected_(selected), onTap_(std::move(onTap)) {
    setObjectName(QStringLiteral("assignControlTemplateCard"));
    setMinimumHeight(80);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(row.name);
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(8);
    auto* name = new QLabel(row.name, this);
    // A name is free text: without this, QLabel would guess the format and render a name such as
    // "<b>A</b>" as bold instead of showing it as typed.
    name->setTextFormat(Qt::PlainText);
    name->setWordWrap(true);
    name->setMaximumHeight(name->fontMetrics().lineSpacing() * 2 + 4);
    applyTextStyle(name, appTextTheme(name).bodyMediumSemiBold);
    if (selected_) {
        applyTextColor(name, AppTextColorRole::brandText);
    }
    column->addWidget(name);
    // Chip and date wrap onto a second line in a narrow pane.
    auto* meta = new QWidget(this);
    auto* flow = new QuillToolbarFlow(meta, 6);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(new TicketKindChip(row.kind, std::nullopt, 24, meta));
    // A row without a creation time gets the chip alone, with no icon or empty label in place of
    // the date.
    if (row.createdAt) {
        auto* day = new QWidget(meta);
        auto* dayRow = new QHBoxLayout(day);
        dayRow->setContentsMargins(0, 0, 0, 0);
        dayRow->setSpacing(4);
        dayRow->addWidget(new CommonSvg(QStringLiteral("assets/svgs/calendar_date.svg"), 14, 14,
                                        theme.colorScheme.onSurfaceVariant(), day));
        auto* created = new QLabel(row.formattedCreatedAt(), day);
        applyTextStyle(created, appTextTheme(created).bodySmall);
        applyTextColor(created, AppTextColorRole::onSurfaceVariant);
        dayRow->addWidget(created);
        flow->addWidget(day);
    }
    column->addWidget(meta);
}

// The theme is looked up at each paint, so the background and border follow the current theme
// without any stored colour.
void AssignControlTemplateCard::paintEvent(QPaintEvent*) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath box;
    // A one-pixel pen is centred on its path, so the half-pixel inset makes the border fill whole
    // pixels and stay inside the widget. For a card 80 high the path runs from 0.5 to 79.5 and the
    // stroke covers 0 to 1 and 79 to 80.
    box.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    // A selected card has its own border colour in each theme; an unselected one takes the theme's
    // outline in dark mode and a fixed colour in light mode.
    const QColor border = selected_ ? QColor::fromRgba(theme.isDark() ? kAssignCardSelectedDark
                                                                      : kAssignCardSelectedLight)
                                    : (theme.isDark() ? theme.colorScheme.outlineVariant()
                                                      : QColor::fromRgba(kAssignCardBorderLight));
    p.fillPath(box, selected_ ? theme.colors.brandTintBg : theme.colorScheme.surface);
    p.setPen(QPen(border, 1));
    p.drawPath(box);
}

// The tap counts on release and only inside the card, so pressing, dragging off and letting go
// cancels it. An empty callback makes the card inert.
void AssignControlTemplateCard::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        onTap_) {
        onTap_();
    }
}

AssignControlTemplateList::AssignControlTemplateList(ProviderContainer& container,
                                                     std::optional<QString> highlightedId,
                                                     QWidget* parent)
    : QWidget(parent), container_(container), highlightedId_(std::move(highlightedId)) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(12, 12, 12, 12);
    column_->setSpacing(10);
    auto* header = new QHBoxLayout;
    auto* title = new QLabel(texts.ticketTemplateTexts().ticket_template_templates(), this);
    applyTextStyle(title, appTextTheme(title).bodyLargeBold);
    header->addWidget(title, 1);
    searchButton_ = new InkIconButton(QStringLiteral("assets/svgs/search.svg"), this);
    searchButton_->setAccessibleName(texts.search());
    searchButton_->setOnTap(
        [this] { container_.read(ticketAssignControlNotifierProvider).toggleSearch(); });
    header->addWidget(searchButton_);
    column_->addLayout(header);

    rows_ = new AsyncValueWidget(this);
    rows_->setSkipLoadingOnReload(true);
    // Retry invalidates the templates provider, which is not the one listened to below; that one
    // delivers the visible templates.
    rows_->setOnRetry([this] { container_.invalidate(ticketAssignControlTemplatesProvider); });
    column_->addWidget(rows_, 1);

    // The subscriptions come last because their handlers use what was made above: column_ takes
    // the search field and rows_ takes the cards.
    container_.listen(
        ticketAssignControlNotifierProvider, this,
        [this](const TicketAssignControlState& state) { showSearch(state.isSearchOpen); }, true);
    container_.listen(
        ticketAssignControlVisibleTemplatesProvider, this,
        [this](const AsyncValue<QList<TicketTemplate>>& templates) {
            rows_->setValue<QList<TicketTemplate>>(
                templates,
                [this](const QList<TicketTemplate>& shown) { return buildCards(shown); });
        },
        true);
}

// Searches the widget tree on each call, so no separate list has to be kept in step with
// buildCards. With no cards on show the result is empty.
QList<AssignControlTemplateCard*> AssignControlTemplateList::cards() const {
    return rows_->findChildren<AssignControlTemplateCard*>();
}

// The field pointer doubles as the open flag. Each notifier change lands here, typed text
// included, and the comparison turns those into no-ops: with the field open, a new query arrives
// as open = true against a non-null pointer and returns. Without it, each letter typed would
// insert another field.
void AssignControlTemplateList::showSearch(bool open) {
    if (open == (searchField_ != nullptr)) {
        return;
    }
    if (!open) {
        searchField_->hide();
        // Deletion is deferred because the field may still be handling an event. Hiding it removes
        // it from view at once, and the cleared pointer lets the next opening make a fresh field.
        searchField_->deleteLater();
        searchField_ = nullptr;
        return;
    }
    searchField_ = new CommonTextField(this);
    searchField_->setHintText(AppLocalizations::orEnglish(this).search());
    // The list is made again for each shown template; an open search keeps its text.
    searchField_->setText(container_.read(ticketAssignControlNotifierProvider).state().query);
    // Connected after the text is filled in, so restoring the query is not reported back to the
    // notifier as an edit.
    connect(searchField_, &CommonTextField::changed, this, [this](const QString& text) {
        container_.read(ticketAssignControlNotifierProvider).setQuery(text);
    });
    // Index 1 places the field between the header at 0 and the rows, which move to 2.
    column_->insertWidget(1, searchField_);
}

// Returns a new widget without a parent, which rows_ receives through its builder. An empty list
// gives the no-data notice instead of an empty scroll area.
QWidget* AssignControlTemplateList::buildCards(const QList<TicketTemplate>& templates) {
    if (templates.isEmpty()) {
        return new NoDataWidget(AppLocalizations::orEnglish(this).no_data_here());
    }
    auto* scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* holder = new QWidget;
    auto* list = new QVBoxLayout(holder);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(8);
    for (const TicketTemplate& row : templates) {
        // An unset highlightedId_ equals no id, so no card is then selected. The tap handler
        // copies the id, because row refers into a list that may be gone by the time of the tap.
        list->addWidget(new AssignControlTemplateCard(
            row, highlightedId_ == row.id,
            [this, id = row.id] {
                container_.read(ticketAssignControlNotifierProvider).select(id);
            },
            holder));
    }
    // The resizable holder grows to at least the height of the viewport; the stretch takes up the
    // spare space, so a few cards stay at the top instead of spreading out.
    list->addStretch(1);
    scroll->setWidget(holder);
    return scroll;
}
