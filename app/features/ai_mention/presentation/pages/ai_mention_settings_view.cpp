/*
 * Builds the keyword settings page and mirrors the list notifier's state into it. Search text,
 * scrolling near the end and the first load go to the notifier; its state comes back through
 * render(), which fills the list, picks one of three stacked bodies and reports errors. Create and
 * edit open side sheets, and a list refreshed after a save arrives the same way. Resizing moves
 * the search field between two layouts, and a language change rewrites the texts in place.
 */
#include "features/ai_mention/presentation/pages/ai_mention_settings_view.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/current_permissions_provider.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/views/no_data_widget.h"
#include "features/ai_mention/presentation/providers/ai_mention_list_notifier.h"
#include "features/ai_mention/presentation/widgets/ai_mention_detail_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_form_side_sheet.h"
#include "features/ai_mention/presentation/widgets/ai_mention_list_view.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ai_mention_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The icon gets its parent when the row takes it in. Margins, icon and gap use 12 + 16 + 6 + 14 =
// 48 px, which leaves 72 of the button's 120 for the text.
QWidget* createButtonContent(const QString& text, QWidget* parent) {
    auto* content = new QWidget(parent);
    auto* row = new QHBoxLayout(content);
    row->setContentsMargins(12, 0, 14, 0);
    row->setSpacing(6);
    row->addWidget(new CommonSvg(QStringLiteral("assets/svgs/text_icon.svg"), 16, 16, Qt::white));
    auto* label = new QLabel(text, content);
    // retranslate() finds the label by this name, so both must change together.
    label->setObjectName(QStringLiteral("aiMentionCreateLabel"));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    row->addWidget(label);
    // Clicks on the icon or the text must fall through to the button beneath, which holds the
    // handler.
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    return content;
}

} // namespace

AiMentionSettingsView::AiMentionSettingsView(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), title_(new QLabel(this)),
      search_(new CommonSearchField(this, &container.timeSource())), createGate_(nullptr),
      headerRow_(new QHBoxLayout()), column_(new QVBoxLayout(this)),
      body_(new QStackedWidget(this)), loading_(AppLoadingIndicator::centered(35, body_)),
      noData_(new NoDataWidget(QString(), std::nullopt, std::nullopt, body_)),
      list_(new AiMentionListView(body_)) {
    setObjectName(QStringLiteral("aiMentionSettingsView"));
    QFont font = AppTheme::font(ThemeController::themeOf(this), AppTextStyle{20, 600, 1.2});
    title_->setFont(font);
    title_->setObjectName(QStringLiteral("aiMentionTitle"));

    search_->setFieldWidth(260);
    // Every change goes to the list, which trims and waits 1 s itself.
    search_->setOnChanged([this](const QString& text) {
        container_.read(aiMentionListProvider).setSearchQuery(text);
    });

    createGate_ = new PermissionGate(container_, QStringLiteral("create_ai_mention"), [this] {
        const QString text = AppLocalizations::orEnglish(this).aiMentionTexts().ai_mention_create();
        auto* button = new CommonButton();
        button->setObjectName(QStringLiteral("aiMentionCreate"));
        button->setChild(createButtonContent(text, button));
        button->setAccessibleName(text);
        button->setButtonHeight(40);
        button->setButtonWidth(kCreateWidth);
        button->setOnPressed([this] { openForm(std::nullopt); });
        return button;
    });

    // The gate is as wide as its button: the search field sits right beside it.
    createGate_->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    createGate_->setMaximumWidth(kCreateWidth);
    column_->setContentsMargins(24, 20, 24, 12);
    column_->setSpacing(12);
    headerRow_->setSpacing(12);
    headerRow_->addWidget(title_);
    headerRow_->addStretch();
    headerRow_->addWidget(createGate_);
    column_->addLayout(headerRow_);
    column_->addWidget(search_);
    body_->addWidget(loading_);
    body_->addWidget(noData_);
    body_->addWidget(list_);
    column_->addWidget(body_, 1);

    list_->setOnEdit([this](const AiMention& keyword) { openForm(keyword); });
    list_->setOnOpen([this](const AiMention& keyword) { openDetail(keyword); });
    // Both signals are needed: valueChanged covers scrolling, rangeChanged covers new rows or a
    // resize that leave the view near the end without a scroll.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { maybeLoadMore(); });
    connect(list_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { maybeLoadMore(); });

    container_.listen(
        hasPermissionProvider(QStringLiteral("edit_ai_mention")), this,
        [this](bool granted) { list_->setCanEdit(granted); }, true);
    container_.listen(
        aiMentionListProvider, this, [this](const AiMentionListState&) { render(); }, true);
    // Queued, so the load starts from the event loop after construction; with this as context the
    // call is dropped if the view is gone by then. Letting go of the Task does not cancel the
    // coroutine.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QCoro::Task<void> loading = container_.read(aiMentionListProvider).ensureLoaded();
            Q_UNUSED(loading);
        },
        Qt::QueuedConnection);
    placeSearch();
    // Also replaces the textless noData_ made in the initializer list.
    retranslate();
}

AiMentionSettingsView::~AiMentionSettingsView() = default;

QWidget* AiMentionSettingsView::shownBody() const {
    return body_->currentWidget();
}

void AiMentionSettingsView::render() {
    const AiMentionListState& state = container_.read(aiMentionListProvider).state();
    list_->setRows(state.items, state.isLoadingMore);
    // The loader covers the body only while there are no rows, so a refresh keeps the old ones in
    // view.
    if (state.isLoading && state.items.isEmpty()) {
        body_->setCurrentWidget(loading_);
    } else if (state.items.isEmpty()) {
        // Empty before the first answer means not known yet, so the loader stays. After a failed
        // first fetch hasFetched is true, and the no-data view shows along with the toast.
        body_->setCurrentWidget(state.hasFetched ? noData_ : loading_);
    } else {
        body_->setCurrentWidget(list_);
    }
    if (state.error && state.error != lastError_) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this),
                                                              *state.error));
        // Noted before clearError(), so a render that still sees this error shows no second toast.
        // Once the state has no error the note is erased, and the same message can appear again
        // after a later failure.
        lastError_ = state.error;
        container_.read(aiMentionListProvider).clearError();
    }
    if (!state.error) {
        lastError_.reset();
    }
}

void AiMentionSettingsView::maybeLoadMore() {
    const QScrollBar* bar = list_->verticalScrollBar();
    // With a maximum of 1000 the next page is asked for from 800 on. Every scroll step in that
    // zone may ask, because loadMore() turns away calls made while a page is under way.
    if (bar->maximum() > 0 && bar->value() >= bar->maximum() - kLoadMoreDistance) {
        QCoro::Task<void> loading = container_.read(aiMentionListProvider).loadMore();
        Q_UNUSED(loading);
    }
}

void AiMentionSettingsView::openForm(const std::optional<AiMention>& initial) {
    QCoro::Task<void> shown = AiMentionFormSideSheet::show(this, container_, initial);
    Q_UNUSED(shown);
}

void AiMentionSettingsView::openDetail(const AiMention& keyword) {
    QCoro::Task<void> shown = AiMentionDetailSideSheet::show(this, container_, keyword);
    Q_UNUSED(shown);
}

void AiMentionSettingsView::placeSearch() {
    // Desktop: title, space, search, Create on one row; narrow: the search below, full width.
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // This runs on every resize, so nothing moves unless the breakpoint is crossed. The flag
    // starts false because the constructor puts the search in the column.
    if (desktop == searchInHeader_) {
        return;
    }
    searchInHeader_ = desktop;
    column_->removeWidget(search_);
    headerRow_->removeWidget(search_);
    if (desktop) {
        search_->setFieldWidth(260);
        search_->setFixedWidth(260);
        // Index 2 comes after the title and the stretch, so the search lands just before Create.
        headerRow_->insertWidget(2, search_);
    } else {
        search_->setFieldWidth(std::nullopt);
        // setFixedWidth() pinned both bounds to 260; they have to be released for the field to
        // fill the row.
        search_->setMinimumWidth(0);
        search_->setMaximumWidth(QWIDGETSIZE_MAX);
        column_->insertWidget(1, search_);
    }
}

void AiMentionSettingsView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeSearch();
}

void AiMentionSettingsView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void AiMentionSettingsView::retranslate() {
    const AiMentionTexts& texts = AppLocalizations::orEnglish(this).aiMentionTexts();
    title_->setText(texts.ai_mention_title());
    search_->setHintText(texts.ai_mention_search_hint());
    // The no-data view takes its text at construction, so it is replaced. Index 1 keeps the
    // stack's order, and render() must follow, because deleting the current page makes the stack
    // pick another. A pointer from noDataView() is valid only until the next call.
    delete noData_;
    noData_ = new NoDataWidget(texts.ai_mention_no_data(), std::nullopt, std::nullopt, body_);
    body_->insertWidget(1, noData_);
    render();
    if (auto* button = qobject_cast<CommonButton*>(createGate_->content())) {
        button->setAccessibleName(texts.ai_mention_create());
        if (auto* label = button->findChild<QLabel*>(QStringLiteral("aiMentionCreateLabel"))) {
            label->setText(texts.ai_mention_create());
        }
    }
    list_->viewport()->update();
}
