/*
 * Feeds a list view page by page: scroll bar signals and deferred timer checks all end in
 * checkLoadMore, the one place that fires the load callback. A flag records that a request is out,
 * and rearm clears it when rows arrive, the model resets or is replaced, loading ends or the retry
 * button is clicked. Loading and error state come from the caller; they pick what the footer shows
 * and also hold back further requests.
 */
#include "common_widget/tables/paginated_list_view.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/brand_accent.h"
#include "l10n/app_localizations.h"
#include "shared/assets/svg_pixmap.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

PaginatedListView::PaginatedListView(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    view_ = new QListView(this);
    view_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view_->setUniformItemSizes(false);
    view_->setFrameShape(QFrame::NoFrame);
    layout->addWidget(view_, 1);

    footer_ = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer_);
    footerLayout->setContentsMargins(0, 16, 0, 16);
    footerLayout->setAlignment(Qt::AlignCenter);
    loader_ = new AppLoadingIndicator(35, 3, QColor(), footer_);
    footerLayout->addWidget(loader_, 0, Qt::AlignCenter);
    retry_ = new QPushButton(footer_);
    retry_->setProperty("variant", QStringLiteral("text"));
    retry_->setCursor(Qt::PointingHandCursor);
    const QColor brand = QColor::fromRgba(kBrandColor);
    retry_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/refresh_icon.svg"),
                                            QSize(16, 16), devicePixelRatioF(), brand)));
    retry_->setIconSize(QSize(16, 16));
    retry_->setStyleSheet(QStringLiteral("color: %1;").arg(brand.name()));
    // The check that rearm queues runs after this handler returns, so onRetry_ gets to act first.
    // While the error is still set, or loading has been switched on by then, that check asks for
    // nothing.
    connect(retry_, &QPushButton::clicked, this, [this] {
        rearm();
        if (onRetry_) {
            onRetry_();
        }
    });
    footerLayout->addWidget(retry_, 0, Qt::AlignCenter);
    layout->addWidget(footer_);

    connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &PaginatedListView::checkLoadMore);
    // The range can change while the value stays put, for example when a resize makes all rows
    // fit, so scrolling alone would miss it.
    connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            &PaginatedListView::checkLoadMore);
    retranslate();
    updateFooter();
}

void PaginatedListView::setModel(QAbstractItemModel* model) {
    // Without this, a replaced model that lives on would keep rearming the list with its own
    // changes.
    if (QAbstractItemModel* old = view_->model()) {
        old->disconnect(this);
    }
    view_->setModel(model);
    if (model) {
        // New items mean the previous request was answered.
        connect(model, &QAbstractItemModel::rowsInserted, this, &PaginatedListView::rearm);
        connect(model, &QAbstractItemModel::modelReset, this, &PaginatedListView::rearm);
    }
    rearm();
}

void PaginatedListView::setOnLoadMore(std::function<void()> onLoadMore) {
    onLoadMore_ = std::move(onLoadMore);
}

void PaginatedListView::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
}

void PaginatedListView::setLoadMoreThreshold(qreal threshold) {
    threshold_ = threshold;
}

void PaginatedListView::setIsLoadingMore(bool loading) {
    // True just for the step from loading to idle; a repeated false does not rearm.
    const bool finished = loading_ && !loading;
    loading_ = loading;
    updateFooter();
    if (finished) {
        rearm();
    }
}

void PaginatedListView::setLoadMoreError(const QString& error) {
    error_ = error;
    updateFooter();
}

bool PaginatedListView::showsLoader() const {
    return !footer_->isHidden() && !loader_->isHidden();
}

bool PaginatedListView::showsRetry() const {
    return !footer_->isHidden() && !retry_->isHidden();
}

void PaginatedListView::updateFooter() {
    // The loader wins over the error.
    loader_->setVisible(loading_);
    retry_->setVisible(!loading_ && !error_.isEmpty());
    footer_->setVisible(loading_ || !error_.isEmpty());
}

void PaginatedListView::rearm() {
    requested_ = false;
    // Re-checked once the view has taken in the change; its own layout is
    // delayed, so bring it (and the scroll range) up to date first.
    QTimer::singleShot(0, this, [this] {
        view_->doItemsLayout();
        checkLoadMore();
    });
}

void PaginatedListView::checkLoadMore() {
    if (requested_ || loading_ || !error_.isEmpty() || !onLoadMore_ || !view_->model() ||
        view_->model()->rowCount() == 0) {
        return;
    }
    const QScrollBar* bar = view_->verticalScrollBar();
    // With a maximum of 1000 and a threshold of 200, a value of 799 returns and 800 asks. A list
    // too short to scroll has value and maximum 0, and 0 is not below -200, so it asks as well.
    if (bar->value() < bar->maximum() - threshold_) {
        return;
    }
    // Set before the callback, because a callback that inserts rows at once makes rearm clear the
    // flag during the call; setting it afterwards would undo that and block the next request.
    requested_ = true;
    onLoadMore_();
}

void PaginatedListView::retranslate() {
    retry_->setText(AppLocalizations::orEnglish(this).retry());
}

void PaginatedListView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
