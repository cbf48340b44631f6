/*
 * Shows top-up requests by status as a scrolling list of cards, with paging below. Tab and page
 * choices go only to the query provider; the body is redrawn when depositRequestsProvider reports
 * a value, through buildPage and, for each item, buildCard. A second listener follows the receipt
 * download state and marks the matching card's button busy without rebuilding the list. Card
 * callbacks hold a guarded pointer to the sheet and a copy of the request id, so they depend on
 * neither the sheet nor the page data staying alive.
 */
#include "features/deposit/presentation/widgets/deposit_requests_side_sheet.h"

#include "common_widget/elided_label.h"
#include "common_widget/scaffold/common_tab_bar.h"
#include "common_widget/scaffold/tab_controller.h"
#include "common_widget/tables/common_pagination_bar.h"
#include "common_widget/views/async_value_widget.h"
#include "features/deposit/presentation/offered/deposit_row_action_button.h"
#include "features/deposit/presentation/providers/deposit_providers.h"
#include "features/deposit/presentation/widgets/deposit_request_detail_sheet.h"
#include "features/deposit/presentation/widgets/deposit_request_status_pill.h"
#include "features/deposit/presentation/widgets/deposit_sheet.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/deposit_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "utils/format/price_formatter.h"
#include "utils/format/util_date_time_parser.h"

#include <QCoroTask>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Indexed by tab position, so the order must match the labels set in retranslate() and the length
// must match the 3 given to TabController. Tab 1, for example, selects approved and is labelled
// with deposit_approved().
constexpr DepositRequestStatus kRequestTabs[] = {DepositRequestStatus::pendingVerification,
                                                 DepositRequestStatus::approved,
                                                 DepositRequestStatus::rejected};

// The outlined card of one request; a click anywhere opens its detail.
class DepositRequestCardFrame : public QWidget {
public:
    DepositRequestCardFrame(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("depositRequestCard"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Makes Qt repaint the card when the pointer enters or leaves; without it the underMouse()
        // tint in paintEvent could stay stale.
        setAttribute(Qt::WA_Hover);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hasFocus() ? theme.colors.accent : theme.colors.subtleBorder, 1));
        painter.setBrush(underMouse() ? theme.colors.brandTintBg : theme.colorScheme.surface);
        // A 1 px pen is centred on its path, so the half-pixel inset keeps the whole stroke inside
        // the widget: a 100 px wide card is outlined from 0.5 to 99.5.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Qt sends the release to the widget that was pressed even if the pointer has since left
        // it, so the rect test lets a user cancel by dragging off the card.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
            onTap_) {
            onTap_();
        }
    }
    // Gives keyboard users the same action as a click. Other keys go to the base class, which
    // leaves them unaccepted so that parent widgets can still handle them.
    void keyPressEvent(QKeyEvent* event) override {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter ||
             event->key() == Qt::Key_Space) &&
            onTap_) {
            onTap_();
            return;
        }
        QWidget::keyPressEvent(event);
    }

private:
    std::function<void()> onTap_;
};

QLabel* requestCardLabel(const QString& text, const QFont& font, const QColor& color,
                         QWidget* parent) {
    auto* label = new ElidedLabel(text, parent);
    label->setFont(font);
    // Ignored drops the text's size hint, so a long invoice number or bank name cannot force the
    // card wider; the label gets its width from the stretch given in the layout.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // An invalid colour, as passed for the invoice title, means the label keeps the text colour of
    // its inherited palette.
    if (color.isValid()) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, color);
        label->setPalette(palette);
    }
    return label;
}

} // namespace

DepositRequestsSideSheet::DepositRequestsSideSheet(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), tabs_(new TabController(3, 0, this)),
      tabBar_(nullptr), body_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("depositRequestsSheet"));
    // The labels start blank and are filled by retranslate() at the end of the constructor, which
    // needs tabBar_ to exist by then.
    tabBar_ = new CommonTabBar(tabs_, {QString(), QString(), QString()},
                               {.indicatorWeight = 2.5,
                                .fontSize = 15,
                                .isScrollable = true,
                                .tabAlignment = TabAlignment::start},
                               this);
    tabBar_->setObjectName(QStringLiteral("depositRequestTabs"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    column->addWidget(tabBar_);
    column->addWidget(body_, 1);
    // The controller reports settled changes only.
    connect(tabs_, &TabController::indexChanged, this, [this](int index) { onTabChanged(index); });
    body_->setSkipLoadingOnRefresh(true);
    body_->setSkipLoadingOnReload(true);
    body_->setOnRetry([this] { container_.invalidate(depositRequestsProvider); });
    container_.listen(
        depositRequestsProvider, this,
        [this](const AsyncValue<PaginatedDepositRequests>& value) {
            body_->setValue<PaginatedDepositRequests>(
                value, [this](const PaginatedDepositRequests& page) { return buildPage(page); });
        },
        true);
    // Cards follow the receipt being made.
    container_.listen(
        depositReceiptDownloadProvider, this, [this](const DepositReceiptDownloadState& state) {
            // There may be no content to search yet. Nothing is lost by returning, because
            // buildCard reads the same download state when it creates a button.
            if (!body_->content()) {
                return;
            }
            for (auto* button : body_->content()->findChildren<DepositRowActionButton*>(
                     QStringLiteral("depositRequestDownload"))) {
                // Every button is set, not just the active one, so the previous one is released as
                // well. With downloadingId "A7" only the card of "A7" turns busy; an empty
                // optional equals no string, so all of them become idle.
                button->setBusy(state.downloadingId == button->property("requestId").toString());
            }
        });
    retranslate();
}

DepositRequestsSideSheet::~DepositRequestsSideSheet() {
    // tabs_ is a child, deleted by the QWidget destructor after this class's own part is gone but
    // while the connection still stands. Cutting it here keeps a late indexChanged from reaching
    // onTabChanged on a half-destroyed sheet.
    disconnect(tabs_, nullptr, this, nullptr);
}

// Only changes the query and leaves the body alone; new cards arrive through the
// depositRequestsProvider listener. The range check guards the array access below.
void DepositRequestsSideSheet::onTabChanged(int index) {
    if (index < 0 || index >= 3) {
        return;
    }
    container_.read(depositRequestsQueryProvider).selectStatus(kRequestTabs[index]);
}

QWidget* DepositRequestsSideSheet::buildPage(const PaginatedDepositRequests& page) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    // A page without items returns the message alone, so neither the scroll area nor the
    // pagination bar is made for it.
    if (page.items.isEmpty()) {
        auto* none = new QLabel(texts.deposit_no_requests());
        none->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.2}));
        QPalette muted = none->palette();
        muted.setColor(QPalette::WindowText, theme.colors.mutedText);
        none->setPalette(muted);
        none->setWordWrap(true);
        none->setObjectName(QStringLiteral("depositNoRequests"));
        none->setAlignment(Qt::AlignCenter);
        return none;
    }
    // The holder has no parent yet, so whoever receives the returned widget has to place it in the
    // widget tree.
    auto* holder = new QWidget;
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    auto* scroll = new QScrollArea(holder);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* list = new QWidget;
    auto* cards = new QVBoxLayout(list);
    cards->setContentsMargins(0, 0, 4, 0);
    cards->setSpacing(10);
    for (const DepositRequest& request : page.items) {
        cards->addWidget(buildCard(request));
    }
    // Takes up the spare height, so that a few cards stay at the top at their natural size instead
    // of being spread over the view.
    cards->addStretch();
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
    // The bar sits beside the scroll area, not in it, so it stays visible while the cards scroll.
    // A lastPage of 1 gives no bar, 2 does.
    if (page.meta.lastPage > 1) {
        auto* bar = new CommonPaginationBar(holder);
        bar->setObjectName(QStringLiteral("depositRequestsPagination"));
        bar->setPagination(int(page.meta.currentPage), int(page.meta.lastPage),
                           int(page.meta.total), int(page.meta.perPage));
        bar->setOnPageChanged([this](int chosen) {
            container_.read(depositRequestsQueryProvider).selectPage(chosen);
        });
        column->addWidget(bar);
    }
    return holder;
}

QWidget* DepositRequestsSideSheet::buildCard(const DepositRequest& request) {
    const AppThemeData& theme = ThemeController::themeOf(this);
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    // The callbacks outlive this call, while request is only a reference into the page, so they
    // capture a copy of the id.
    const QString id = request.id;
    const QPointer<DepositRequestsSideSheet> self(this);
    // Shared by the card itself and its "View" button. The Task is dropped on purpose: a QCoro
    // task starts at once and runs on without its handle, and nothing here waits for the detail to
    // close.
    const auto openDetail = [self, id] {
        if (self) {
            QCoro::Task<void> shown = DepositRequestDetailSheet::open(self, self->container_, id);
            Q_UNUSED(shown);
        }
    };
    auto* card = new DepositRequestCardFrame(openDetail, nullptr);
    // An invoice number of spaces only also becomes "-". Any other is shown as received, since the
    // trimmed copy serves only the test.
    const QString invoice =
        request.invoiceNo.trimmed().isEmpty() ? QStringLiteral("-") : request.invoiceNo;
    card->setAccessibleName(invoice);
    auto* lines = new QVBoxLayout(card);
    lines->setContentsMargins(12, 10, 12, 10);
    lines->setSpacing(6);
    auto* first = new QHBoxLayout;
    auto* title = requestCardLabel(invoice, AppTheme::font(theme, AppTextStyle{13, 600, 1.2}),
                                   QColor(), card);
    title->setObjectName(QStringLiteral("depositRequestInvoice"));
    first->addWidget(title, 1);
    first->addWidget(new DepositRequestStatusPill(request.status, card));
    lines->addLayout(first);
    auto* second = new QHBoxLayout;
    // The separator belongs to the date, so a request without createdAt shows the bank name alone
    // with no dangling dot.
    const QString when = request.createdAt
                             ? request.bankName + QStringLiteral(" · ") +
                                   UtilDateTimeParser::formatDateShort(*request.createdAt)
                             : request.bankName;
    second->addWidget(requestCardLabel(when, AppTheme::font(theme, AppTextStyle{12, 400, 1.2}),
                                       theme.colors.mutedText, card),
                      1);
    auto* amount = new QLabel(
        PriceFormatter::groupedWhole(double(request.amount)) + u' ' + texts.deposit_ks(), card);
    amount->setObjectName(QStringLiteral("depositRequestAmount"));
    amount->setFont(AppTheme::font(theme, AppTextStyle{13, 700, 1.2}));
    QPalette accent = amount->palette();
    accent.setColor(QPalette::WindowText, theme.colors.accent);
    amount->setPalette(accent);
    second->addWidget(amount);
    lines->addLayout(second);
    auto* actions = new QHBoxLayout;
    actions->setSpacing(8);
    // Only approved requests offer a receipt. The download state is read while the card is built,
    // so a card rebuilt during its own download comes up busy; later changes come through the
    // listener in the constructor.
    if (request.status == DepositRequestStatus::approved) {
        const std::optional<QString>& preparing =
            container_.read(depositReceiptDownloadProvider).state().downloadingId;
        auto* download = new DepositRowActionButton(
            QStringLiteral("assets/svgs/file_download_icon.svg"), texts.deposit_download_receipt(),
            [self, id] {
                if (!self) {
                    return;
                }
                // The texts are fetched at the click, not when the card is built, so the download
                // gets those of the language then in use.
                QCoro::Task<void> saving =
                    self->container_.read(depositReceiptDownloadProvider)
                        .download(DepositReceiptTexts::of(
                                      AppLocalizations::orEnglish(self).depositTexts()),
                                  id);
                Q_UNUSED(saving);
            },
            preparing == id, card);
        // The constructor's listener finds the button by this object name and matches it by the
        // "requestId" property; changing either here alone would stop the busy state from
        // updating.
        download->setObjectName(QStringLiteral("depositRequestDownload"));
        download->setProperty("requestId", id);
        actions->addWidget(download);
    }
    auto* view = new DepositRowActionButton(QStringLiteral("assets/svgs/zoom_detail_icon.svg"),
                                            texts.deposit_view_detail(), openDetail, false, card);
    view->setObjectName(QStringLiteral("depositRequestView"));
    actions->addWidget(view);
    actions->addStretch();
    lines->addLayout(actions);
    return card;
}

// Keep this order in step with kRequestTabs, since the tab index is all that links a label to its
// status.
void DepositRequestsSideSheet::retranslate() {
    const DepositTexts& texts = AppLocalizations::orEnglish(this).depositTexts();
    tabBar_->setLabels(
        {texts.deposit_pending(), texts.deposit_approved(), texts.deposit_rejected()});
}

void DepositRequestsSideSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

QCoro::Task<void> DepositRequestsSideSheet::open(QWidget* context, ProviderContainer& container) {
    // The list is created without a parent; the DepositSheet constructor adopts it, so it is
    // destroyed together with its frame.
    auto* sheet = new DepositSheet(
        AppLocalizations::orEnglish(context).depositTexts().deposit_top_up_requests(),
        new DepositRequestsSideSheet(container));
    QCoro::Task<void> shown = DepositSheet::open(context, sheet);
    co_await shown;
}
