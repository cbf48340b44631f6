/*
 * Builds a side sheet with a close button, a search field and a scrolling result area. Typing only
 * sets the query on the search provider; the listener then passes the provider's state to show(),
 * which clears the area and fills it with one view: a message, the spinner or the cards. The
 * pointers to the current view are reset on each rebuild, and the getters rely on that to report
 * what is on screen. A tapped card pops the sheet from the navigator before the chosen entry is
 * handed on.
 */
#include "features/knowledge/presentation/widgets/knowledge_search_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/fields/common_search_field.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/widgets/knowledge_card.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/knowledge_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

KnowledgeSearchSheet::KnowledgeSearchSheet(ProviderContainer& container, OnSelect onSelect,
                                           QWidget* parent)
    : QWidget(parent), container_(container), onSelect_(std::move(onSelect)) {
    setObjectName(QStringLiteral("knowledgeSearchSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent ? parent : this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 16, 20, 16);
    column->setSpacing(0);
    auto* header = new QHBoxLayout;
    header->addStretch(1);
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), texts.close(), this);
    close->setObjectName(QStringLiteral("knowledgeSearchClose"));
    close->setIconSize(24);
    close->setThemeTinted(true);
    // The tap handler checks both the sheet and the navigator, so a tap with either gone does
    // nothing.
    QPointer<KnowledgeSearchSheet> self(this);
    close->setOnTap([self] {
        if (self) {
            if (Navigator* navigator = Navigator::of(self)) {
                navigator->pop();
            }
        }
    });
    header->addWidget(close);
    column->addLayout(header);
    column->addSpacing(12);
    search_ = new CommonSearchField(this, &container_.timeSource());
    search_->setObjectName(QStringLiteral("knowledgeSearchField"));
    search_->setHintText(texts.search());
    // No clear: the field's text is the query, kept as typed.
    search_->setOnChanged(
        [this](const QString& text) { container_.read(knowledgeSearchProvider).setQuery(text); });
    column->addWidget(search_);
    column->addSpacing(16);
    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    results_ = new QVBoxLayout(body);
    results_->setContentsMargins(0, 0, 0, 0);
    results_->setSpacing(8);
    scroll->setWidget(body);
    column->addWidget(scroll, 1);
    // Nothing else in the constructor fills the area: the first view comes from this listener,
    // asked by the last argument to report the current state at once.
    container_.listen(
        knowledgeSearchProvider, this, [this](const KnowledgeSearchState& state) { show(state); },
        true);
}

KnowledgeSearchSheet::~KnowledgeSearchSheet() = default;

void KnowledgeSearchSheet::clearResults() {
    // takeAt() hands over the item but not its widget, so each is removed separately; the
    // stretches have no widget.
    while (QLayoutItem* item = results_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deletion waits for the event loop, so the old widget is hidden now to keep it from
            // showing among the new ones; waiting also spares a card that is still handling its
            // own tap.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Cleared with the widgets, or the getters would read deleted labels and showsSpinner() would
    // stay true.
    cards_.clear();
    title_ = nullptr;
    subtitle_ = nullptr;
    spinner_ = nullptr;
}

void KnowledgeSearchSheet::show(const KnowledgeSearchState& state) {
    clearResults();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AppThemeData& theme = ThemeController::themeOf(this);
    QWidget* area = results_->parentWidget();
    // A stretch above and one below hold the message in the middle; with an empty subtitle no
    // second label is made and messageSubtitle() returns an empty string.
    const auto message = [&](const QString& title, const QString& subtitle) {
        results_->addStretch(1);
        title_ = new QLabel(title, area);
        title_->setObjectName(QStringLiteral("knowledgeSearchMessage"));
        title_->setAlignment(Qt::AlignCenter);
        title_->setWordWrap(true);
        QFont bold = title_->font();
        bold.setPixelSize(AppTextScale::scaled(16));
        bold.setBold(true);
        title_->setFont(bold);
        results_->addWidget(title_);
        if (!subtitle.isEmpty()) {
            subtitle_ = new QLabel(subtitle, area);
            subtitle_->setObjectName(QStringLiteral("knowledgeSearchHint"));
            subtitle_->setAlignment(Qt::AlignCenter);
            subtitle_->setWordWrap(true);
            QFont font = subtitle_->font();
            font.setPixelSize(AppTextScale::scaled(14));
            subtitle_->setFont(font);
            QPalette palette = subtitle_->palette();
            palette.setColor(QPalette::WindowText, theme.colorScheme.onSurfaceVariant());
            subtitle_->setPalette(palette);
            results_->addWidget(subtitle_);
        }
        results_->addStretch(1);
    };
    // The order of the tests decides what wins: before a first search the hint shows whatever else
    // is set, a running search hides old results and errors, and an error hides results. Two
    // results with isLoading true therefore show the spinner, not two cards.
    if (!state.hasSearched) {
        message(texts.no_data_here(), texts.knowledgeTexts().knowledge_type_to_search());
        return;
    }
    if (state.isLoading) {
        spinner_ = AppLoadingIndicator::centered(35, area);
        results_->addWidget(spinner_, 1);
        return;
    }
    if (state.error) {
        message(AppLocalizationsExt::resolve_api_error(texts, *state.error), QString());
        return;
    }
    if (state.results.isEmpty()) {
        message(texts.no_data_here(), QString());
        return;
    }
    QPointer<KnowledgeSearchSheet> self(this);
    for (const Knowledge& entry : state.results) {
        auto* card = new KnowledgeCard(
            entry,
            [self, entry] {
                if (!self) {
                    return;
                }
                // Copied first because popping may destroy the sheet, and onSelect_ with it.
                const OnSelect chosen = self->onSelect_;
                // The sheet goes first, then the page acts on the choice.
                if (Navigator* navigator = Navigator::of(self)) {
                    navigator->pop();
                }
                if (chosen) {
                    chosen(entry);
                }
            },
            false, 2, area);
        results_->addWidget(card);
        cards_.append(card);
    }
    // Takes up the spare height, so a few cards stay at the top at their own size.
    results_->addStretch(1);
}

QString KnowledgeSearchSheet::messageTitle() const {
    return title_ ? title_->text() : QString();
}

QString KnowledgeSearchSheet::messageSubtitle() const {
    return subtitle_ ? subtitle_->text() : QString();
}

QCoro::Task<void> KnowledgeSearchSheet::open(QWidget* context, ProviderContainer& container,
                                             OnSelect onSelect) {
    auto* sheet = new KnowledgeSearchSheet(container, std::move(onSelect));
    QCoro::Task<QVariant> shown =
        AppSideSheet::adaptive(context, sheet, AdaptiveSheetOptions{.desktopWidth = kDesktopWidth});
    co_await shown;
}
