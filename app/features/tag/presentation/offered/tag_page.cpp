/*
 * Shows the note tags with search, create and edit, as a table on desktop and as cards with a
 * floating button elsewhere. Search text goes into tagSearchQueryProvider; the page listens to
 * filteredTagListProvider and rebuilds the list area through showList() and buildContent() when it
 * changes. Creating and editing open CreateTagSideSheet, and a save leads to tagListProvider being
 * invalidated, which brings the new rows back along the same path. desktop_ is set on construction
 * and decides which controls exist, so the pointers of the other layout stay null and are checked
 * before use.
 */
#include "features/tag/presentation/offered/tag_page.h"

#include "common_widget/buttons/common_floating_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_text_field.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "common_widget/tables/reusable_table.h"
#include "common_widget/tables/table_cell.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/empty_state_view.h"
#include "features/tag/presentation/offered/create_tag_side_sheet.h"
#include "features/tag/presentation/pages/search_tag_page.h"
#include "features/tag/presentation/providers/tag_list_notifier.h"
#include "features/tag/presentation/widgets/tag_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

// The size is taken from the parent because this widget has not been laid out yet. The choice is
// made once: the toolbar, the list and editTag() all rely on the same desktop_ value.
TagPage::TagPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), desktop_(ScreenSizeUtil::isDesktopSize(parent)) {
    setObjectName(QStringLiteral("tagPage"));
    // Each opening starts without a search.
    container_.read(tagSearchQueryProvider).set(QString());
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new CommonAppBar(QString(), this);
    column->addWidget(appBar_);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(20, 16, 20, 16);
    body->setSpacing(16);
    if (desktop_) {
        auto* filters = new QHBoxLayout();
        filters->setSpacing(10);
        search_ = new CommonTextField(this);
        search_->setObjectName(QStringLiteral("tagSearchField"));
        search_->setMaxLines(1);
        search_->setFieldWidth(300);
        search_->setMaximumWidth(320);
        filters->addWidget(search_);
        refresh_ = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/refresh_icon.svg"), 18, 18, Qt::white),
            [this] {
                // The query is set directly as well, so the reset does not depend on the field
                // reporting a change made in code. Invalidating then fetches the tags again.
                search_->setText(QString());
                container_.read(tagSearchQueryProvider).set(QString());
                container_.invalidate(tagListProvider);
            },
            this, 44);
        refresh_->setObjectName(QStringLiteral("tagSearchRefresh"));
        filters->addWidget(refresh_);
        create_ = CommonButton::square(
            new CommonSvg(QStringLiteral("assets/svgs/tag_create_icon.svg"), 18, 18, Qt::white),
            [this] {
                // The task runs on after it is dropped; nothing here needs the result, since the
                // form's notifier refreshes the list.
                QCoro::Task<void> showing = CreateTagSideSheet::show(this, container_);
                Q_UNUSED(showing);
            },
            this, 44);
        create_->setObjectName(QStringLiteral("tagCreateButton"));
        filters->addWidget(create_);
        filters->addStretch(1);
        body->addLayout(filters);
        // The text goes in as typed. Places that ask whether a search is on trim it first, so
        // spaces alone do not count as one.
        connect(search_, &CommonTextField::changed, this,
                [this](const QString& text) { container_.read(tagSearchQueryProvider).set(text); });
    } else {
        auto* action =
            new InkIconButton(QStringLiteral("assets/svgs/search.svg"), QStringLiteral("search"));
        action->setObjectName(QStringLiteral("tagMobileSearch"));
        action->setThemeTinted(true);
        action->setOnTap([this] { pagePusher(this, new SearchTagPage(container_)); });
        searchAction_ = action;
        appBar_->setActions({action});
    }
    list_ = new AsyncValueWidget(this);
    list_->setObjectName(QStringLiteral("tagListArea"));
    list_->setOnRetry([this] { container_.invalidate(tagListProvider); });
    body->addWidget(list_, 1);
    column->addLayout(body, 1);
    if (!desktop_) {
        fab_ = new CommonFloatingActionButton(
            [this] { createTagMobile(); },
            new CommonSvg(QStringLiteral("assets/svgs/tag_create_icon.svg"), 22, 22, Qt::white),
            this);
        fab_->setObjectName(QStringLiteral("tagCreateFab"));
    }

    // The two listeners have separate jobs: one rebuilds the list area, the other only shows or
    // hides the refresh button. Both are tied to this page as their owner.
    container_.listen(filteredTagListProvider, this, [this] { showList(); });
    container_.listen(tagSearchQueryProvider, this, [this] { refreshToolbar(); });
    retranslate();
    showList();
    refreshToolbar();
}

TagPage::~TagPage() = default;

QList<QWidget*> TagPage::cards() const {
    QList<QWidget*> found;
    if (cardList_) {
        // Cards are found by object name at any depth. The result is empty when cardList_ is null,
        // which covers the table and the empty state.
        for (QWidget* card : cardList_->findChildren<QWidget*>(QStringLiteral("tagCard"))) {
            found.append(card);
        }
    }
    return found;
}

void TagPage::showList() {
    // The old content is about to be replaced, so the pointers are cleared first. buildContent()
    // then sets the one that matches what it builds; if it is not called, all three stay null.
    table_ = nullptr;
    empty_ = nullptr;
    cardList_ = nullptr;
    const AsyncValue<QList<Tag>>& tags = container_.read(filteredTagListProvider);
    list_->setValue<QList<Tag>>(tags,
                                [this](const QList<Tag>& rows) { return buildContent(rows); });
}

QWidget* TagPage::buildContent(const QList<Tag>& tags) {
    // The table asks for its rows by index later on, so they are kept here and must be stored
    // before the table is built.
    shown_ = tags;
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    if (tags.isEmpty()) {
        // The hint to create a first tag is left out during a search, where an empty list only
        // means that nothing matched.
        const bool searching = !container_.read(tagSearchQueryProvider).state().trimmed().isEmpty();
        empty_ = new EmptyStateView(QStringLiteral("assets/svgs/empty_tag_icon.svg"),
                                    texts.nt_no_tags_found(),
                                    searching ? QString() : texts.nt_create_tags_subtitle());
        empty_->setObjectName(QStringLiteral("tagEmptyState"));
        return empty_;
    }
    if (desktop_) {
        // The order of these columns must match the order of the cells returned below.
        QList<HorizontalHeaderModel> headers{
            {texts.nt_created_date(), 200, Qt::AlignLeft | Qt::AlignVCenter, true},
            {texts.nt_tag_name(), 200, Qt::AlignLeft | Qt::AlignVCenter, true},
            {texts.nt_created_by(), 200, Qt::AlignLeft | Qt::AlignVCenter, true},
            {texts.nt_action(), 120, Qt::AlignCenter, false},
        };
        const QPointer<TagPage> self(this);
        table_ = new ReusableTable(
            headers,
            [self](int row) -> QList<TableCell> {
                // An older table may still ask for a row after shown_ has been replaced by a
                // shorter list. With 2 tags left, row 2 gives an empty row instead of reading past
                // the end.
                if (!self || row < 0 || row >= self->shown_.size()) {
                    return {};
                }
                // A copy, so that a later tap edits the tag this row displayed even if shown_ has
                // changed since.
                const Tag tag = self->shown_.at(row);
                return {TableCell::ofText(tag_card::dateText(tag.createdAt, true)),
                        TableCell::ofText(tag_card::orDash(tag.name)),
                        TableCell::ofText(tag_card::orDash(tag.createdBy)), [&] {
                            // This lambda runs on the spot, so capturing by reference is fine
                            // here. The onTap inside it is stored and therefore captures by value.
                            TableCell cell = TableCell::ofActions(
                                {TableIconAction{.iconPath = QStringLiteral("assets/svgs/edit.svg"),
                                                 .onTap = [self, tag] {
                                                     if (self) {
                                                         self->editTag(tag);
                                                     }
                                                 }}});
                            cell.alignment = Qt::AlignCenter;
                            return cell;
                        }()};
            },
            int(tags.size()));
        table_->setObjectName(QStringLiteral("tagTable"));
        return table_;
    }
    auto* scroll = new QScrollArea();
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    cardList_ = new QWidget();
    auto* cards = new QVBoxLayout(cardList_);
    // The space below the last card leaves room for the floating button, which lies over the
    // bottom of the list.
    cards->setContentsMargins(0, 0, 0, 80);
    cards->setSpacing(8);
    for (const Tag& tag : tags) {
        cards->addWidget(buildCard(tag));
    }
    // Keeps a short list at the top instead of spreading the cards over the height.
    cards->addStretch(1);
    scroll->setWidget(cardList_);
    return scroll;
}

QWidget* TagPage::buildCard(const Tag& tag) {
    const QPointer<TagPage> self(this);
    // The card's callback holds a copy of the tag and a QPointer, so a tap after the page is gone
    // does nothing.
    return new TagCard(tag, [self, tag] {
        if (self) {
            self->editTag(tag);
        }
    });
}

void TagPage::editTag(const Tag& tag) {
    if (desktop_) {
        QCoro::Task<void> showing = CreateTagSideSheet::show(this, container_, tag);
        Q_UNUSED(showing);
        return;
    }
    // The lambda has no captures on purpose: the lambda object dies at the end of this statement
    // while the coroutine is still suspended, and captures would die with it. Parameters are
    // copied into the coroutine frame instead. The container is passed by reference and must
    // outlive the sheet.
    [](QPointer<TagPage> self, ProviderContainer& container, Tag tag) -> QCoro::Task<void> {
        QCoro::Task<std::optional<Tag>> showing =
            CreateTagSideSheet::showMobile(self, container, tag);
        const std::optional<Tag> saved = co_await showing;
        // A sheet closed without saving gives nothing, so no refetch is asked for.
        if (saved && self) {
            container.invalidate(tagListProvider);
        }
    }(QPointer<TagPage>(this), container_, tag);
}

void TagPage::createTagMobile() {
    // Uses parameters instead of captures for the same reason as the mobile branch of editTag().
    [](QPointer<TagPage> self, ProviderContainer& container) -> QCoro::Task<void> {
        QCoro::Task<std::optional<Tag>> showing = CreateTagSideSheet::showMobile(self, container);
        const std::optional<Tag> created = co_await showing;
        if (created && self) {
            container.invalidate(tagListProvider);
        }
    }(QPointer<TagPage>(this), container_);
}

void TagPage::refreshToolbar() {
    // Null outside desktop, where the toolbar is not built.
    if (refresh_) {
        refresh_->setVisible(!container_.read(tagSearchQueryProvider).state().trimmed().isEmpty());
    }
}

void TagPage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The button is in no layout, so it is placed by hand, 20 from the right and bottom edges. On
    // a 400 by 800 page a 56 by 56 button lands at x 324, y 724.
    if (fab_) {
        const QSize size = fab_->sizeHint();
        fab_->setGeometry(width() - size.width() - 20, height() - size.height() - 20, size.width(),
                          size.height());
        // Keeps the button above the list area, which fills the same space.
        fab_->raise();
    }
}

void TagPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        // Table headers and the empty state's texts are fixed when they are built, so the list is
        // rebuilt from the current value to change language.
        showList();
    }
    QWidget::changeEvent(event);
}

void TagPage::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    appBar_->setTitle(texts.nt_tags());
    // The search field and the create button exist only on desktop.
    if (search_) {
        search_->setHintText(texts.nt_search_tags());
    }
    if (create_) {
        create_->setTooltip(texts.nt_create_tag());
    }
}
