/*
 * Shows the signature templates as one of three stacked pages: a spinner, an error view, or the
 * list with its header, empty state and paging footer. Changes of signatureListProvider enter
 * through react, which picks the page and hands loaded rows to showList; that fills the model and
 * ends in showSelection, which also runs when selectedSignatureIdProvider changes. User actions go
 * the other way: they call the list notifier, set the selected id or open a sheet, and the view
 * follows when the providers report back.
 */
#include "features/signature/presentation/pages/signature_template_section.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/dialogs/common_outlined_button.h"
#include "common_widget/views/list_error_view.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/widgets/create_signature_side_sheet.h"
#include "features/signature/presentation/widgets/signature_card.h"
#include "features/signature/presentation/widgets/signature_configuration_panel.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The header's bar: the title and the create button, over a bottom border.
class SignatureHeaderBar : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The border is the bottom pixel row: a bar 64 high fills y = 63. The colour is looked up on
    // each paint, so a repaint picks up the current theme.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(QRect(0, height() - 1, width(), 1),
                         ThemeController::themeOf(this).dividerColor);
    }
};

} // namespace

// desktop_ is measured once from the parent and decides which widgets get built, so a later resize
// does not switch between the two layouts. The widgets must exist before the final retranslate and
// react calls, which write to them.
SignatureTemplateSection::SignatureTemplateSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), desktop_(ScreenSizeUtil::isDesktopSize(parent)) {
    setObjectName(QStringLiteral("signatureTemplateSection"));
    stack_ = new QStackedLayout(this);
    spinner_ = AppLoadingIndicator::centered(35, this);
    stack_->addWidget(spinner_);
    errorHolder_ = new QWidget(this);
    auto* errorColumn = new QVBoxLayout(errorHolder_);
    errorColumn->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHolder_);

    data_ = new QWidget(this);
    auto* row = new QHBoxLayout(data_);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    listColumn_ = new QWidget(data_);
    auto* column = new QVBoxLayout(listColumn_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto* header = new SignatureHeaderBar(listColumn_);
    auto* headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 12, 16, 12);
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("signatureSectionTitle"));
    applyTextStyle(title_, appTextTheme(title_).bodyLargeSemiBold);
    headerRow->addWidget(title_, 1);
    auto* createIcon =
        new CommonSvg(QStringLiteral("assets/svgs/create_signature_icon.svg"), 20, 20, Qt::white);
    create_ = CommonButton::square(
        createIcon,
        [this] {
            // A QCoro task starts at once and keeps running after its handle is destroyed, so the
            // click does not wait for the sheet to close.
            QCoro::Task<void> opening = showCreateSignatureSideSheet(this, container_);
            Q_UNUSED(opening);
        },
        header, 40);
    create_->setObjectName(QStringLiteral("signatureCreateButton"));
    headerRow->addWidget(create_);
    column->addWidget(header);

    empty_ = new QWidget(listColumn_);
    empty_->setObjectName(QStringLiteral("signatureEmptyState"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->addStretch(1);
    emptyColumn->addWidget(
        new CommonSvg(QStringLiteral("assets/svgs/no_signature_illustration.svg"), 160, 120,
                      QColor(), empty_),
        0, Qt::AlignHCenter);
    emptyTitle_ = new QLabel(empty_);
    applyTextStyle(emptyTitle_, appTextTheme(emptyTitle_).bodyLargeSemiBold);
    emptyColumn->addWidget(emptyTitle_, 0, Qt::AlignHCenter);
    emptyHint_ = new QLabel(empty_);
    emptyHint_->setWordWrap(true);
    emptyHint_->setAlignment(Qt::AlignCenter);
    applyTextStyle(emptyHint_, appTextTheme(emptyHint_).bodyMedium);
    emptyColumn->addWidget(emptyHint_);
    emptyColumn->addStretch(1);
    column->addWidget(empty_, 1);

    list_ = new QListView(listColumn_);
    list_->setObjectName(QStringLiteral("signatureList"));
    list_->setFrameShape(QFrame::NoFrame);
    // Per-pixel scrolling makes the scroll bar count in pixels, the unit maybeLoadMore needs for
    // loadMoreDistance. With per-item scrolling the same 200 would mean rows.
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The view's own selection is off because the highlighted row comes from the model's selected
    // id, set in showSelection.
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setMouseTracking(true);
    model_ = new SignatureListModel(list_);
    card_ = new SignatureCard(container_, list_);
    list_->setModel(model_);
    list_->setItemDelegate(card_);
    column->addWidget(list_, 1);

    footer_ = new QWidget(listColumn_);
    footer_->setObjectName(QStringLiteral("signaturePagingFooter"));
    auto* footerColumn = new QVBoxLayout(footer_);
    footerColumn->setContentsMargins(16, 8, 16, 8);
    footerSpinner_ = new AppLoadingIndicator(22, 3, QColor(), footer_);
    footerColumn->addWidget(footerSpinner_, 0, Qt::AlignHCenter);
    footerError_ = new QLabel(footer_);
    footerError_->setAlignment(Qt::AlignCenter);
    footerError_->setWordWrap(true);
    footerColumn->addWidget(footerError_);
    retry_ = new CommonOutlinedButton(QString(), footer_);
    retry_->setObjectName(QStringLiteral("signaturePagingRetry"));
    // Retry passes true to loadMore, which the scroll-driven call in maybeLoadMore does not.
    retry_->setOnPressed([this] {
        QCoro::Task<void> retrying = container_.read(signatureListProvider).loadMore(true);
        Q_UNUSED(retrying);
    });
    footerColumn->addWidget(retry_, 0, Qt::AlignHCenter);
    footer_->hide();
    column->addWidget(footer_);
    // On desktop the column has stretch 0 and a fixed width, leaving the remaining space to the
    // panel; elsewhere it takes the whole row.
    row->addWidget(listColumn_, desktop_ ? 0 : 1);
    // divider_, panelHolder_ and later panel_ are created on desktop alone and stay null
    // elsewhere, so code that uses them has to check desktop_ first.
    if (desktop_) {
        listColumn_->setFixedWidth(listWidth);
        divider_ = new QWidget(data_);
        divider_->setFixedWidth(1);
        divider_->setAutoFillBackground(true);
        QPalette line = divider_->palette();
        line.setColor(QPalette::Window, ThemeController::themeOf(this).dividerColor);
        divider_->setPalette(line);
        row->addWidget(divider_);
        panelHolder_ = new QWidget(data_);
        auto* panelColumn = new QVBoxLayout(panelHolder_);
        panelColumn->setContentsMargins(0, 0, 0, 0);
        row->addWidget(panelHolder_, 1);
    }
    stack_->addWidget(data_);

    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { maybeLoadMore(); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { openRow(index.row()); });
    // An image arriving changes a row's height: lay the rows out again, once per burst.
    auto* relayout = new QTimer(this);
    relayout->setSingleShot(true);
    // The timer fires once control is back in the event loop, and starting it again while it is
    // pending just restarts it. Ten images reported in one pass therefore cost one layout.
    relayout->setInterval(0);
    connect(relayout, &QTimer::timeout, list_, [this] { list_->doItemsLayout(); });
    connect(card_, &SignatureCard::rowChanged, relayout, qOverload<>(&QTimer::start));

    container_.listen(signatureListProvider, this,
                      [this](const AsyncValue<SignatureListState>& value) { react(value); });
    container_.listen(selectedSignatureIdProvider, this, [this] { showSelection(); });
    retranslate();
    // Draws the state the provider already has, so a list loaded earlier appears without waiting
    // for a change.
    react(container_.read(signatureListProvider).state());
}

SignatureTemplateSection::~SignatureTemplateSection() = default;

// The visible page is itself the record of the state, so there is no separate flag to keep in
// step.
bool SignatureTemplateSection::isShowingError() const {
    return stack_->currentWidget() == errorHolder_;
}

bool SignatureTemplateSection::isShowingSpinner() const {
    return stack_->currentWidget() == spinner_;
}

// The spinner is for a first load. A reload that still carries the earlier value falls through to
// showList and keeps the rows on screen, while an error replaces them even if an earlier value
// exists.
void SignatureTemplateSection::react(const AsyncValue<SignatureListState>& value) {
    if (value.isLoading() && !value.hasValue()) {
        stack_->setCurrentWidget(spinner_);
        return;
    }
    if (value.hasError() || (value.isLoading() && !value.hasValue())) {
        // Each error gets a new view because the message is passed at construction. Deleting the
        // old widget also takes it out of the layout, and deleting null on the first error does
        // nothing.
        delete errorView_;
        errorView_ = new ListErrorView(
            value.error().message, [this] { container_.invalidate(signatureListProvider); }, false,
            errorHolder_);
        errorHolder_->layout()->addWidget(errorView_);
        stack_->setCurrentWidget(errorHolder_);
        return;
    }
    if (!value.hasValue()) {
        return;
    }
    showList(value.value());
}

void SignatureTemplateSection::showList(const SignatureListState& state) {
    stack_->setCurrentWidget(data_);
    const bool none = state.signatures.isEmpty();
    empty_->setVisible(none);
    list_->setVisible(!none);
    // The model must be filled before showSelection runs at the end, because that looks for the
    // selected template among the model's rows.
    model_->setSignatures(state.signatures);
    // The footer has two faces: loading without an error shows just the spinner, while a paging
    // error hides the spinner and shows the message with the retry button. An error wins if both
    // are set, and an empty list hides the footer altogether.
    footer_->setVisible(!none && (state.isLoadingMore || state.pagingError.has_value()));
    footerSpinner_->setVisible(!state.pagingError);
    footerError_->setVisible(state.pagingError.has_value());
    retry_->setVisible(state.pagingError.has_value());
    if (state.pagingError) {
        footerError_->setText(*state.pagingError);
        QPalette errorText = footerError_->palette();
        errorText.setColor(QPalette::WindowText, ThemeController::themeOf(this).colorScheme.error);
        footerError_->setPalette(errorText);
    }
    if (desktop_) {
        // setFixedWidth sets the minimum and the maximum together. With no rows the maximum is
        // lifted so the empty state can fill the page, and the minimum must then drop to 0 or the
        // column would demand that huge width. When rows return, both go back to 330.
        listColumn_->setFixedWidth(none ? QWIDGETSIZE_MAX : listWidth);
        if (none) {
            listColumn_->setMinimumWidth(0);
        }
        divider_->setVisible(!none);
        panelHolder_->setVisible(!none);
    }
    showSelection();
}

// Falls back to the first row when nothing is chosen or the chosen id is not among the loaded
// rows. With rows a, b, c, choosing b selects b, while z or no choice selects a. The fallback is
// not written to the provider, so a chosen id can still match once a later page brings its row.
void SignatureTemplateSection::showSelection() {
    const QList<Signature>& rows = model_->signatures();
    if (rows.isEmpty()) {
        return;
    }
    const std::optional<QString> chosen = container_.read(selectedSignatureIdProvider).state();
    const Signature* selected = &rows.first();
    for (const Signature& row : rows) {
        if (chosen && row.id == *chosen) {
            selected = &row;
            break;
        }
    }
    model_->setSelectedId(selected->id);
    if (!desktop_) {
        return;
    }
    // The panel is built for the first selection and reused afterwards, so this also runs
    // setSignature on list updates that leave the selection unchanged.
    if (!panel_) {
        panel_ = new SignatureConfigurationPanel(container_, *selected, panelHolder_);
        panelHolder_->layout()->addWidget(panel_);
    } else {
        panel_->setSignature(*selected);
    }
}

// With a maximum of 1000, a value of 800 leaves 200 and asks for a page, while 799 does not. Every
// scroll step inside that range calls loadMore again, so loadMore has to cope with repeated calls.
void SignatureTemplateSection::maybeLoadMore() {
    const QScrollBar* bar = list_->verticalScrollBar();
    if (bar->maximum() - bar->value() <= loadMoreDistance) {
        QCoro::Task<void> loading = container_.read(signatureListProvider).loadMore();
        Q_UNUSED(loading);
    }
}

// On desktop this just stores the id; the provider's listener then moves the highlight and updates
// the panel through showSelection.
void SignatureTemplateSection::openRow(int row) {
    const Signature* signature = model_->signatureAt(row);
    if (!signature) {
        return;
    }
    if (desktop_) {
        container_.read(selectedSignatureIdProvider).set(signature->id);
        return;
    }
    QCoro::Task<void> opening = showCreateSignatureSideSheet(this, container_, *signature);
    Q_UNUSED(opening);
}

void SignatureTemplateSection::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Runs at construction and on each language change. Labels and the retry button are created
// without text, so a new fixed text has to be set here to appear and to follow the language.
void SignatureTemplateSection::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(texts.documentTexts().signature_template_title());
    create_->setTooltip(texts.documentTexts().create_signature_title());
    create_->setAccessibleName(texts.documentTexts().create_signature_title());
    emptyTitle_->setText(texts.documentTexts().no_signatures_yet());
    emptyHint_->setText(texts.documentTexts().no_signatures_hint());
    retry_->setText(texts.retry());
    list_->setAccessibleName(texts.documentTexts().signature_list());
}
