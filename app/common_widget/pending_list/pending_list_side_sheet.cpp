/*
 * Shows a feature's paged items in a sheet whose header stays while the body under it is swapped.
 * Each set of params is stored and reduced to one body kind by bodyFor; rebuild makes the widget
 * for that kind, while fillList alone runs when a list follows a list. The rows are not drawn: a
 * plain model supplies one row per item, and item widgets are laid over them, measured by the
 * delegate. The static helpers open a sheet, confirm a delete and close a sheet before a follow-up
 * action.
 */
#include "common_widget/pending_list/pending_list_side_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/dialogs/common_confirm_dialog.h"
#include "common_widget/elided_label.h"
#include "common_widget/tables/paginated_list_view.h"
#include "common_widget/views/list_error_view.h"
#include "framework/navigation/navigator.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include <QCoroTask>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace {

constexpr int kPendingSidePadding = 20;
constexpr int kPendingTopPadding = 4;
constexpr int kPendingBottomPadding = 20;
constexpr int kPendingSeparator = 8;
constexpr double kPendingSheetDesktopShare = 0.45;
constexpr QRgb kConfirmDeleteRed = 0xFFEF4444;

// Rows as high as their item widget needs at the list's width; paints nothing
// itself (the item widgets are the rows).
class PendingItemDelegate : public QStyledItemDelegate {
public:
    explicit PendingItemDelegate(QListView* view) : QStyledItemDelegate(view), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const int width = view_->viewport()->width();
        QWidget* item = view_->indexWidget(index);
        if (!item) {
            // Rows exist in the model before their widgets are set, so a row may be measured
            // without one; the 1 px height holds until fillList lays the items out again.
            return QSize(width, 1);
        }
        // Wrapped text makes the height depend on the width, so the width-aware height comes
        // first: a title may need one line at 700 px and two at 350.
        const int height =
            item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        return QSize(width, qMax(1, height));
    }
    void paint(QPainter*, const QStyleOptionViewItem&, const QModelIndex&) const override {}

private:
    QListView* view_;
};

} // namespace

PendingListSideSheet::PendingListSideSheet(PendingListSheetParams params, QWidget* parent)
    : QWidget(parent), params_(std::move(params)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setContentsMargins(kPendingSidePadding, 16, 12, 12);
    title_ = new ElidedLabel({}, this);
    title_->setFullTextTooltip(false);
    title_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QFont titleFont = title_->font();
    titleFont.setPixelSize(AppTextScale::scaled(20));
    titleFont.setWeight(QFont::Medium);
    title_->setFont(titleFont);
    header->addWidget(title_, 1);
    auto* cross = new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20);
    cross->setUseThemeColor(true);
    close_ = new CommonInkWell(
        cross,
        [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                // The route may refuse (a guard asks first).
                QCoro::Task<bool> popping = navigator->maybePop();
                // Nothing waits for the answer. A QCoro task starts when it is called, so dropping
                // its handle does not stop the pop.
                Q_UNUSED(popping);
            }
        },
        this);
    close_->setBorderRadius(20);
    close_->setPadding(QMargins(6, 6, 6, 6));
    close_->setCursor(Qt::PointingHandCursor);
    header->addWidget(close_);
    layout->addLayout(header);

    bodyHost_ = new QWidget(this);
    auto* bodyLayout = new QVBoxLayout(bodyHost_);
    bodyLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(bodyHost_, 1);

    retranslate();
    // rebuild switches on body_, so it has to be set first.
    body_ = bodyFor(params_);
    rebuild();
}

PendingListSideSheet::Body PendingListSideSheet::bodyFor(const PendingListSheetParams& params) {
    // Items win over all else: 12 items with isLoading or an error set still give the list, while
    // 0 items with both set give the spinner.
    if (params.itemCount > 0) {
        return Body::list;
    }
    if (params.isLoading) {
        return Body::loading;
    }
    if (params.error) {
        return Body::error;
    }
    return Body::empty;
}

void PendingListSideSheet::setParams(PendingListSheetParams params) {
    params_ = std::move(params);
    retranslate();
    const Body next = bodyFor(params_);
    // A list that stays a list keeps its view and only gets new rows, as a new view would lose the
    // scroll position. The other cases are rebuilt even when the kind is unchanged, since their
    // texts may differ.
    if (next == Body::list && body_ == Body::list && list_) {
        fillList();
        return;
    }
    body_ = next;
    rebuild();
}

QWidget* PendingListSideSheet::itemWidget(int index) const {
    // items_ holds the padded rows, so the built item is the first entry in the row's layout. An
    // index out of range gives null, as does a row whose builder returned nothing.
    QWidget* row = items_.value(index);
    return row && row->layout() && row->layout()->count() > 0 ? row->layout()->itemAt(0)->widget()
                                                              : nullptr;
}

void PendingListSideSheet::rebuild() {
    if (bodyWidget_) {
        // Deferred, because the call may come from a handler inside the old body, such as its
        // retry.
        bodyWidget_->deleteLater();
        bodyHost_->layout()->removeWidget(bodyWidget_);
    }
    // These belong to the old body and are deleted with it, so no pointer to them may remain.
    list_ = nullptr;
    model_ = nullptr;
    items_.clear();
    switch (body_) {
    case Body::loading: {
        bodyWidget_ = new QWidget(bodyHost_);
        auto* centre = new QVBoxLayout(bodyWidget_);
        centre->addWidget(new AppLoadingIndicator(35, 3, QColor(), bodyWidget_), 0,
                          Qt::AlignCenter);
        break;
    }
    case Body::error:
        bodyWidget_ =
            new ListErrorView(params_.error.value_or(QString()), params_.onRetry, false, bodyHost_);
        break;
    case Body::empty:
        bodyWidget_ = buildEmpty();
        break;
    case Body::list: {
        list_ = new PaginatedListView(bodyHost_);
        bodyWidget_ = list_;
        model_ = new QStandardItemModel(0, 1, list_);
        QListView* view = list_->view();
        view->setItemDelegate(new PendingItemDelegate(view));
        view->setSelectionMode(QAbstractItemView::NoSelection);
        view->setFocusPolicy(Qt::NoFocus);
        // Adjust lays the rows out again when the view is resized, so the delegate measures them
        // at the new width.
        view->setResizeMode(QListView::Adjust);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->viewport()->setAutoFillBackground(false);
        view->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        list_->setModel(model_);
        fillList();
        break;
    }
    }
    bodyHost_->layout()->addWidget(bodyWidget_);
}

void PendingListSideSheet::fillList() {
    QListView* view = list_->view();
    // Taken before the rows go, as an emptied list has no scroll range and falls back to 0.
    const int scroll = view->verticalScrollBar()->value();
    list_->setOnLoadMore(params_.onLoadMore);
    list_->setOnRetry(params_.onRetryLoadMore);
    list_->setIsLoadingMore(params_.isLoadingMore);
    list_->setLoadMoreError(params_.loadMoreError.value_or(QString()));

    // Items are rebuilt from the feature's state each time; removing the rows
    // releases the old item widgets.
    model_->setRowCount(0);
    items_.clear();
    model_->setRowCount(params_.itemCount);
    for (int index = 0; index < params_.itemCount; ++index) {
        auto* row = new QWidget;
        auto* rowLayout = new QVBoxLayout(row);
        const bool last = index == params_.itemCount - 1;
        // Spacing is part of each row: with 3 items the top margins are 4, 0, 0 and the bottom
        // ones 8, 8, 20; a single item gets 4 and 20.
        rowLayout->setContentsMargins(kPendingSidePadding, index == 0 ? kPendingTopPadding : 0,
                                      kPendingSidePadding,
                                      last ? kPendingBottomPadding : kPendingSeparator);
        // A missing builder or a null item leaves a row with margins only, so row numbers still
        // match item indexes.
        if (QWidget* item = params_.itemBuilder ? params_.itemBuilder(row, index) : nullptr) {
            rowLayout->addWidget(item);
        }
        // The row has no parent until here; from now on the view owns it.
        view->setIndexWidget(model_->index(index, 0), row);
        items_.append(row);
    }
    // Forces the layout now, with the row widgets in place, so the scroll range is up to date
    // before the value is restored. The scroll bar clamps it: 900 against a new maximum of 600
    // gives 600.
    view->doItemsLayout();
    view->verticalScrollBar()->setValue(scroll);
}

QWidget* PendingListSideSheet::buildEmpty() {
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* empty = new QWidget(bodyHost_);
    auto* layout = new QVBoxLayout(empty);
    layout->addStretch(1);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/icons/lucide/inbox.svg"), 56, 56,
                                    theme.hintColor, empty),
                      0, Qt::AlignHCenter);
    layout->addSpacing(8);
    auto* title = new QLabel(params_.emptyTitle, empty);
    title->setObjectName(QStringLiteral("PendingEmptyTitle"));
    title->setAlignment(Qt::AlignCenter);
    title->setWordWrap(true);
    applyTextStyle(title, appTextTheme(title).titleMedium);
    layout->addWidget(title);
    if (params_.emptySubtitle) {
        layout->addSpacing(8);
        auto* subtitle = new QLabel(*params_.emptySubtitle, empty);
        subtitle->setObjectName(QStringLiteral("PendingEmptySubtitle"));
        subtitle->setAlignment(Qt::AlignCenter);
        subtitle->setWordWrap(true);
        applyTextStyle(subtitle, appTextTheme(subtitle).bodyCompact);
        // HexArgb keeps the alpha, which name() alone drops: half-transparent black is #80000000,
        // not #000000.
        subtitle->setStyleSheet(
            QStringLiteral("color: %1;").arg(theme.hintColor.name(QColor::HexArgb)));
        layout->addWidget(subtitle);
    }
    layout->addStretch(1);
    return empty;
}

// Also runs on every setParams, since the title comes with the params.
void PendingListSideSheet::retranslate() {
    title_->setFullText(params_.title.value_or(QString()));
    close_->setAccessibleName(AppLocalizations::orEnglish(this).close());
}

void PendingListSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<void> PendingListSideSheet::openBeside(QWidget* context, QWidget* sheet) {
    QWidget* window = context->window();
    // A 1600 px desktop window gives a 720 px sheet.
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? window->width() * kPendingSheetDesktopShare
                             : double(window->width());
    QCoro::Task<QVariant> shown = AppSideSheet::right(context, sheet, width);
    co_await shown;
}

QCoro::Task<bool> PendingListSideSheet::confirmDelete(QWidget* context, QString title,
                                                      QString message) {
    // The texts are read before the first suspension; options stays in the coroutine's frame until
    // the answer arrives.
    const AppLocalizations& texts = AppLocalizations::orEnglish(context);
    CommonConfirmDialogOptions options;
    options.title = std::move(title);
    options.message = std::move(message);
    options.confirmText = texts.delete_item();
    options.cancelText = texts.cancel();
    options.titleColor = QColor::fromRgba(kConfirmDeleteRed);
    options.confirmBgColor = QColor::fromRgba(kConfirmDeleteRed);
    QCoro::Task<bool> asking = showCommonConfirmDialog(context, options);
    co_return co_await asking;
}

void PendingListSideSheet::closeThen(QWidget* from, std::function<void()> then) {
    if (Navigator* navigator = Navigator::of(from)) {
        // The pop may delete the widget passed in, so nothing after it touches that widget. The
        // callback is this function's own copy and runs even when no navigator was found.
        navigator->pop();
    }
    if (then) {
        then();
    }
}
