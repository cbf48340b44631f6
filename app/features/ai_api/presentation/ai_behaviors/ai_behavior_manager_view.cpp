/*
 * Shows the active or the inactive behaviours with tabs, search, paging and an edit action, either
 * embedded with its own title and create button or bare below a page's app bar. Tabs and the
 * search field write to providers, and listeners bring the change back to the tabs, the model and
 * the subscription. List values arrive in onList, which updates the model and then lets
 * refreshBody pick the loading, error, empty or list page. Painting the last loaded row queues the
 * next page, whose result comes back by the same path.
 */
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_manager_view.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/permission/permission_gate.h"
#include "common_widget/permission/permission_widget_ref.h"
#include "common_widget/views/list_error_view.h"
#include "common_widget/views/no_data_widget.h"
#include "features/ai_api/presentation/ai_behaviors/ai_behavior_list_model.h"
#include "features/ai_api/presentation/ai_behaviors/create_ai_behavior_side_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/ai_api_texts.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// One tab of the manager: its label over a 2-px line, in the brand accent when selected.
class AiBehaviorTab : public QWidget {
    Q_OBJECT
public:
    AiBehaviorTab(std::function<void()> onTap, QWidget* parent = nullptr)
        : QWidget(parent), onTap_(std::move(onTap)) {
        // The size policy is fixed, so the size hint is the tab's exact size and the stretch in
        // the tab row takes the spare width.
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setText(const QString& text) {
        text_ = text;
        setAccessibleName(text);
        updateGeometry();
        update();
    }
    void setSelected(bool selected) {
        selected_ = selected;
        setProperty("selected", selected);
        // The selected label is heavier, 600 against 400, and may need more width, so the layout
        // has to ask for the hint again.
        updateGeometry();
        update();
    }
    QSize sizeHint() const override {
        const QFontMetrics metrics(font());
        // 12 px on either side of the text, and 18 px of height that include the 2-px line. A
        // label 40 px wide and 16 px high gives a tab of 64x34.
        return {metrics.horizontalAdvance(text_) + 24, metrics.height() + 18};
    }

protected:
    // Hides QWidget::font(), so that measuring and painting use the same theme font and weight;
    // with different ones the text could outgrow its tab.
    QFont font() const {
        return AppTheme::font(ThemeController::themeOf(this),
                              AppTextStyle{13, selected_ ? 600 : 400, 1.2});
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QColor accent = appColors(this).brandText;
        if (!selected_) {
            accent.setAlphaF(0.4);
        }
        painter.setFont(font());
        painter.setPen(accent);
        // The bottom 2 px are left out whether or not the line is drawn, so the label does not
        // shift vertically when the tab is selected.
        painter.drawText(rect().adjusted(0, 0, 0, -2), Qt::AlignCenter, text_);
        if (selected_) {
            painter.fillRect(QRect(0, height() - 2, width(), 2), appColors(this).brandText);
        }
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // A press that is dragged off the tab and released outside does not count as a tap.
        if (rect().contains(event->position().toPoint()) && onTap_) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    QString text_;
    bool selected_ = false;
};

// The builder keeps `created` by reference and writes to it whenever it runs, which may be after
// this function has returned. The caller must therefore pass a variable that outlives the gate,
// such as a member, and not a local. Until the builder has run, `created` is left as it was.
QWidget* aiBehaviorCreateButton(ProviderContainer& container, QWidget*& created,
                                const std::function<void()>& onCreate) {
    return new PermissionGate(container, QStringLiteral("create_gem"), [&created, onCreate] {
        auto* button = new CommonButton();
        button->setObjectName(QStringLiteral("createAiBehaviorButton"));
        button->setAccessibleName(
            AppLocalizations::orEnglish(button).aiApiTexts().ai_behavior_create());
        auto* content = new QWidget;
        auto* row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(8);
        row->addStretch();
        row->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/brain_icon.svg"), 18, 18, QColor(Qt::white)));
        auto* label =
            new QLabel(AppLocalizations::orEnglish(content).aiApiTexts().ai_behavior_create());
        label->setObjectName(QStringLiteral("createAiBehaviorLabel"));
        // A style sheet colour: the application's style sheet polish replaces a palette set
        // here, which left the text dark on the brand fill.
        label->setStyleSheet(QStringLiteral("color: white;"));
        row->addWidget(label);
        row->addStretch();
        button->setChild(content);
        button->setButtonWidth(180);
        button->setButtonHeight(39);
        button->setOnPressed(onCreate);
        created = button;
        return button;
    });
}

} // namespace

// The permission callback uses delegate_ and list_, which are created further down, so it must not
// run before they exist. The first value is set by hand next to the delegate's other settings.
AiBehaviorManagerView::AiBehaviorManagerView(ProviderContainer& container, bool embedded,
                                             QWidget* parent)
    : QWidget(parent), container_(container), embedded_(embedded),
      permissions_(std::make_unique<PermissionWidgetRef>(container, this, [this] {
          delegate_->setCanEdit(permissions_->hasPermission(QStringLiteral("update_gem")));
          list_->viewport()->update();
      })) {
    setObjectName(QStringLiteral("aiBehaviorManagerView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(embedded_ ? 24 : 16, embedded_ ? 20 : 8, embedded_ ? 24 : 16, 0);
    column->setSpacing(12);
    column->addWidget(buildTopBar());

    // The tabs sit in a scroll area so that long labels on a narrow screen can be scrolled
    // sideways instead of forcing the view wider.
    auto* strip = new QScrollArea(this);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setWidgetResizable(true);
    auto* tabs = new QWidget;
    auto* tabRow = new QHBoxLayout(tabs);
    tabRow->setContentsMargins(0, 0, 0, 0);
    tabRow->setSpacing(8);
    // A tap only writes the provider. The selected look and the list change when the listener
    // calls followStatus, so a change made elsewhere has the same effect.
    activeTab_ = new AiBehaviorTab(
        [this] { container_.read(aiBehaviorShowActiveProvider).set(true); }, tabs);
    activeTab_->setObjectName(QStringLiteral("activeAiBehaviorsTab"));
    inactiveTab_ = new AiBehaviorTab(
        [this] { container_.read(aiBehaviorShowActiveProvider).set(false); }, tabs);
    inactiveTab_->setObjectName(QStringLiteral("inactiveAiBehaviorsTab"));
    tabRow->addWidget(activeTab_);
    tabRow->addWidget(inactiveTab_);
    tabRow->addStretch();
    strip->setWidget(tabs);
    // The labels are still empty here, which does no harm: the hint's height comes from the font
    // and not from the text.
    strip->setFixedHeight(activeTab_->sizeHint().height() + 2);
    strip->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    tabs->setAutoFillBackground(false);
    column->addWidget(strip);
    column->setSpacing(0);
    column->addSpacing(0);
    column->addWidget(new CommonDivider(this));
    column->addSpacing(12);

    // The loading and list pages live as long as the view; the error and empty pages are made by
    // refreshBody when first needed.
    body_ = new QStackedWidget(this);
    loadingPage_ = AppLoadingIndicator::centered(35);
    body_->addWidget(loadingPage_);
    listPage_ = new QWidget;
    auto* listColumn = new QVBoxLayout(listPage_);
    listColumn->setContentsMargins(0, 0, 0, 0);
    listColumn->setSpacing(0);
    // setModel and setItemDelegate do not take ownership, so the view is made the parent of both
    // objects.
    model_ = new AiBehaviorListModel(this);
    delegate_ = new AiBehaviorItemDelegate(this);
    list_ = new QListView(listPage_);
    list_->setObjectName(QStringLiteral("aiBehaviorList"));
    list_->setFrameShape(QFrame::NoFrame);
    // Holds because the delegate returns the same size hint for each row, and spares the list from
    // measuring them one by one. A delegate with varying heights would need this removed.
    list_->setUniformItemSizes(true);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setMouseTracking(true);
    list_->viewport()->setAutoFillBackground(false);
    list_->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    list_->setModel(model_);
    list_->setItemDelegate(delegate_);
    delegate_->setCanEdit(permissions_->hasPermission(QStringLiteral("update_gem")));
    delegate_->setOnEdit([this](const AiBehavior& behavior) {
        QCoro::Task<void> opening = CreateAiBehaviorSideSheet::show(this, container_, behavior);
        Q_UNUSED(opening);
    });
    // Runs during painting, so it only queues the load.
    delegate_->setOnLastRowPainted([this] { scheduleLoadMore(); });
    listColumn->addWidget(list_, 1);
    footer_ = new QWidget(listPage_);
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(0, 8, 0, 8);
    footerLoader_ = AppLoadingIndicator::centered(35);
    footerColumn->addWidget(footerLoader_);
    listColumn->addWidget(footer_);
    footer_->hide();
    body_->addWidget(listPage_);
    column->addWidget(body_, 1);

    container_.listen(aiBehaviorSearchQueryProvider, this,
                      [this](const QString& query) { onQuery(query); });
    container_.listen(aiBehaviorShowActiveProvider, this,
                      [this](const bool& active) { followStatus(active); });
    // Only the non-embedded form folds its search away. Closing it clears both the field and the
    // shared query, so the list is not left filtered by text that is no longer on screen.
    if (!embedded_) {
        container_.listen(aiBehaviorSearchExpandedProvider, this, [this](const bool& expanded) {
            searchRow_->setVisible(expanded);
            if (!expanded) {
                search_->setText(QString());
                container_.read(aiBehaviorSearchQueryProvider).set(QString());
            }
        });
    }
    // Must follow the building of tabs, model, list and body, because the list value it leads to
    // is shown through all of them. The layout comes next, as it places the title and search
    // field, and the texts last.
    followStatus(container_.read(aiBehaviorShowActiveProvider).state());
    applyLayout();
    retranslate();
}

AiBehaviorManagerView::~AiBehaviorManagerView() {
    // This subscription is made without an owner, unlike the ones that are passed `this`, so it
    // has to be closed by hand; its callback would otherwise use a destroyed view.
    listSubscription_.close();
}

// Runs first in the constructor and creates search_, which both forms need. The non-embedded form
// returns early with just the hidden search row, so title_, desktopBar_ and narrowBar_ belong to
// the embedded form alone. There, the title and search row are created but not placed; applyLayout
// does that.
QWidget* AiBehaviorManagerView::buildTopBar() {
    auto* bar = new QWidget(this);
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    search_ = new CommonSearchField(nullptr, &container_.timeSource());
    search_->setObjectName(QStringLiteral("aiBehaviorSearch"));
    search_->setOnChanged(
        [this](const QString& text) { container_.read(aiBehaviorSearchQueryProvider).set(text); });
    const auto onCreate = [this] { openCreate(); };
    if (!embedded_) {
        searchRow_ = new QWidget(bar);
        auto* row = new QHBoxLayout(searchRow_);
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(search_);
        column->addWidget(searchRow_);
        searchRow_->hide();
        return bar;
    }
    title_ = new QLabel(bar);
    title_->setObjectName(QStringLiteral("aiBehaviorsTitle"));
    desktopBar_ = new QWidget(bar);
    auto* desktop = new QHBoxLayout(desktopBar_);
    desktop->setContentsMargins(0, 0, 0, 0);
    desktop->setSpacing(0);
    desktop->addStretch();
    searchRow_ = new QWidget(bar);
    auto* searchBox = new QHBoxLayout(searchRow_);
    searchBox->setContentsMargins(0, 0, 0, 0);
    searchBox->addWidget(search_);
    desktop->addSpacing(16);
    desktop->addWidget(aiBehaviorCreateButton(container_, createButton_, onCreate));
    column->addWidget(desktopBar_);

    narrowBar_ = new QWidget(bar);
    auto* narrow = new QHBoxLayout(narrowBar_);
    narrow->setContentsMargins(0, 0, 0, 0);
    narrow->addStretch();
    // The narrow bar has a square icon button behind its own gate for the same permission. Both
    // bars exist all the time and applyLayout shows one of them.
    narrow->addWidget(
        new PermissionGate(container_, QStringLiteral("create_gem"), [this, onCreate] {
            auto* button =
                CommonButton::square(new CommonSvg(QStringLiteral("assets/svgs/brain_icon.svg"), 18,
                                                   18, QColor(Qt::white)),
                                     onCreate);
            button->setObjectName(QStringLiteral("createAiBehaviorIconButton"));
            button->setTooltip(AppLocalizations::orEnglish(this).aiApiTexts().ai_behavior_create());
            createIconButton_ = button;
            return button;
        }));
    column->addWidget(narrowBar_);
    return bar;
}

void AiBehaviorManagerView::applyLayout() {
    if (!embedded_) {
        return;
    }
    const bool desktop = ScreenSizeUtil::isDesktopSize(this);
    // Resizing calls this constantly, so nothing moves unless the size class changes. For the
    // first call to place the widgets, barMode_ has to start as neither 0 nor 1.
    if (barMode_ == int(desktop)) {
        return;
    }
    barMode_ = int(desktop);
    // The title and the search field move between the wide bar and the narrow one.
    for (QWidget* moved : {static_cast<QWidget*>(title_), searchRow_}) {
        // The parent's layout is the one that may hold the widget. On the first call the parent is
        // the bar, whose layout does not contain it yet, and removing it is then a no-op.
        if (QWidget* holder = moved->parentWidget(); holder && holder->layout()) {
            holder->layout()->removeWidget(moved);
        }
    }
    auto* desktopRow = static_cast<QHBoxLayout*>(desktopBar_->layout());
    auto* narrowRow = static_cast<QHBoxLayout*>(narrowBar_->layout());
    auto* barColumn = static_cast<QVBoxLayout*>(desktopBar_->parentWidget()->layout());
    if (desktop) {
        // With both widgets taken out, the row is stretch, 16 px gap, button. The title goes in at
        // 0, and the search row at 2 then lands after the stretch: title, stretch, search, gap,
        // button. Adding items to this row in buildTopBar means adjusting these indices.
        desktopRow->insertWidget(0, title_);
        desktopRow->insertWidget(2, searchRow_);
        search_->setFieldWidth(300);
        searchRow_->setFixedWidth(300);
    } else {
        narrowRow->insertWidget(0, title_);
        // The search row goes below the bar as the last item of the column, where it can take the
        // full width.
        barColumn->addWidget(searchRow_);
        search_->setFieldWidth(std::nullopt);
        // setFixedWidth(300) set both the minimum and the maximum, so both must be lifted or the
        // field would stay at 300 px in the narrow form.
        searchRow_->setMinimumWidth(0);
        searchRow_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    desktopBar_->setVisible(desktop);
    narrowBar_->setVisible(!desktop);
}

void AiBehaviorManagerView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyLayout();
}

void AiBehaviorManagerView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

void AiBehaviorManagerView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    // The non-embedded form has no title of its own; the page's app bar shows it.
    if (title_) {
        title_->setText(texts.ai_behaviors_title());
        title_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{20, 600, 1.2}));
        // The application style sheet would otherwise give labels the body size.
        title_->setStyleSheet(QStringLiteral("font-size: 20px; font-weight: 600;"));
    }
    search_->setHintText(texts.search());
    static_cast<AiBehaviorTab*>(activeTab_)->setText(texts.aiApiTexts().ai_behavior_active_tab());
    static_cast<AiBehaviorTab*>(inactiveTab_)
        ->setText(texts.aiApiTexts().ai_behavior_inactive_tab());
    // The empty page's text depends on the language, so the body is refreshed to replace it.
    refreshBody();
}

// Looks at active_ on each call, so a deferred or retried load goes to the list that is selected
// when it runs.
AiBehaviorsNotifier& AiBehaviorManagerView::listNotifier() const {
    return container_.read(
        aiBehaviorsProvider(active_ ? AiBehaviorStatus::active : AiBehaviorStatus::inactive));
}

void AiBehaviorManagerView::followStatus(bool active) {
    // listNotifier and the error page's retry handler read active_ when they run, so it has to
    // change together with the subscription.
    active_ = active;
    static_cast<AiBehaviorTab*>(activeTab_)->setSelected(active);
    static_cast<AiBehaviorTab*>(inactiveTab_)->setSelected(!active);
    // Listening to the other list first lets the one left behind be dropped.
    listSubscription_ = container_.listen(
        aiBehaviorsProvider(active ? AiBehaviorStatus::active : AiBehaviorStatus::inactive),
        [this](const AsyncValue<AiBehaviorsState>& value) { onList(value); }, true);
}

void AiBehaviorManagerView::onList(const AsyncValue<AiBehaviorsState>& value) {
    // Compared before value_ is overwritten. When only the paging flags differ, for example when
    // loading more starts with the same 20 items, the model is left alone and just the footer
    // changes. The items are compared only if both the old and new state have a value; otherwise
    // they count as changed.
    const bool itemsChanged =
        !value_.hasValue() || !value.hasValue() || value_.value().items != value.value().items;
    value_ = value;
    if (value.hasValue() && itemsChanged) {
        model_->setItems(value.value().items);
    } else if (!value.hasValue()) {
        // Without a value the old rows are dropped, so the model does not keep items from the list
        // shown before.
        model_->setItems({});
    }
    refreshBody();
}

void AiBehaviorManagerView::onQuery(const QString& query) {
    // Typed text comes back here through the provider and already matches the field, so it is not
    // written again; the field is set when the query was changed elsewhere.
    if (search_->text() != query) {
        search_->setText(query);
    }
    model_->setQuery(query);
    refreshBody();
}

void AiBehaviorManagerView::refreshBody() {
    // Having a value is tested before having an error, so a state that carries both still shows
    // its rows.
    if (!value_.hasValue()) {
        if (value_.hasError()) {
            if (errorPage_) {
                body_->removeWidget(errorPage_);
                // deleteLater keeps the old page alive until control is back in the event loop, so
                // a refresh set off by its own retry button does not destroy that button in the
                // middle of the call.
                errorPage_->deleteLater();
            }
            errorPage_ = new ListErrorView(value_.error().message, [this] {
                container_.invalidate(aiBehaviorsProvider(active_ ? AiBehaviorStatus::active
                                                                  : AiBehaviorStatus::inactive));
            });
            errorPage_->setObjectName(QStringLiteral("aiBehaviorListError"));
            body_->addWidget(errorPage_);
            body_->setCurrentWidget(errorPage_);
        } else {
            body_->setCurrentWidget(loadingPage_);
        }
        return;
    }
    const AiBehaviorsState& state = value_.value();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const bool searching = !model_->query().isEmpty();
    if (model_->rowCount() == 0) {
        const QString message =
            searching ? texts.aiApiTexts().ai_behavior_no_results() : texts.no_data_available();
        // The page is rebuilt only when its message changes, as when a search begins or ends or
        // the language switches; otherwise the existing one is shown again.
        if (!emptyPage_ || emptyMessage_ != message) {
            if (emptyPage_) {
                body_->removeWidget(emptyPage_);
                emptyPage_->deleteLater();
            }
            emptyPage_ = new NoDataWidget(message);
            emptyPage_->setObjectName(QStringLiteral("aiBehaviorNoData"));
            emptyMessage_ = message;
            body_->addWidget(emptyPage_);
        }
        body_->setCurrentWidget(emptyPage_);
        return;
    }
    body_->setCurrentWidget(listPage_);
    // Paging is paused while a search is active, so its loader and error are hidden too.
    const bool footerShown = !searching && (state.isLoadingMore || state.loadMoreError);
    footer_->setVisible(footerShown);
    footerLoader_->setVisible(footerShown && state.isLoadingMore);
    // The error view is made anew on each refresh so that its message matches the current state.
    // Clearing the pointer at once matters, because showsFooterError and footerRetry take a
    // non-null one as a live error.
    if (footerError_) {
        footerError_->deleteLater();
        footerError_ = nullptr;
    }
    if (footerShown && state.loadMoreError) {
        footerError_ = new ListErrorView(
            *state.loadMoreError,
            [this] {
                QCoro::Task<void> retrying = listNotifier().retryLoadMore();
                Q_UNUSED(retrying);
            },
            true, footer_);
        footerError_->setObjectName(QStringLiteral("aiBehaviorFooterError"));
        footer_->layout()->addWidget(footerError_);
    }
    // A repaint makes the delegate report the last loaded row again if it is in view, so paging
    // goes on even when the list is too short to scroll.
    list_->viewport()->update();
}

void AiBehaviorManagerView::scheduleLoadMore() {
    // One load is queued at a time, since several paints can come before the timer fires. While
    // searching no page is requested, as the last loaded row may be in view merely because the
    // others were filtered out.
    if (loadMoreQueued_ || !value_.hasValue() || !model_->query().isEmpty()) {
        return;
    }
    const AiBehaviorsState& state = value_.value();
    // After a failed page nothing is requested automatically, or each repaint would try again; the
    // user goes on with the footer's retry.
    if (!state.hasMore || state.isLoadingMore || state.loadMoreError) {
        return;
    }
    loadMoreQueued_ = true;
    // This is reached from paint, and starting the load there could change the widgets while they
    // are being drawn. Zero delay moves it to the next turn of the event loop, and passing `this`
    // as context cancels it if the view is destroyed first.
    QTimer::singleShot(0, this, [this] {
        loadMoreQueued_ = false;
        // The query may have changed between queuing and firing, so it is checked again.
        if (!model_->query().isEmpty()) {
            return;
        }
        QCoro::Task<void> loading = listNotifier().loadMore();
        Q_UNUSED(loading);
    });
}

void AiBehaviorManagerView::openCreate() {
    QCoro::Task<void> opening = CreateAiBehaviorSideSheet::show(this, container_, std::nullopt);
    Q_UNUSED(opening);
}

QString AiBehaviorManagerView::shownEmptyMessage() const {
    // The null test matters when no empty page has been made yet; the result is then an empty
    // string, as it is when another page is showing.
    return body_->currentWidget() == emptyPage_ && emptyPage_ ? emptyMessage_ : QString();
}

bool AiBehaviorManagerView::showsFooterLoader() const {
    // isVisibleTo(this) ignores whether the view itself is on screen, so the answer describes the
    // view's own state even before it is shown.
    return footer_->isVisibleTo(this) && footerLoader_->isVisibleTo(this) &&
           body_->currentWidget() == listPage_;
}

bool AiBehaviorManagerView::showsFooterError() const {
    return footerError_ && body_->currentWidget() == listPage_ && footer_->isVisibleTo(this);
}

QWidget* AiBehaviorManagerView::footerRetry() const {
    // The cast is valid because refreshBody is where footerError_ is created, as a ListErrorView.
    // Null means there is no footer error.
    return footerError_ ? static_cast<ListErrorView*>(footerError_)->retryButton() : nullptr;
}

bool AiBehaviorManagerView::showsListError() const {
    // The error page stays in the stack after a later success, so its existence alone does not
    // mean that it is showing.
    return errorPage_ && body_->currentWidget() == errorPage_;
}

#include "ai_behavior_manager_view.moc"
