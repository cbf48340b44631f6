/*
 * Lets the user choose a stored signature template and puts it on one page of a document. Two
 * providers drive the view: the template list picks which stacked page shows (spinner, error or
 * data), and the placement state moves the veil and raises the failure toast. A tap runs place,
 * which hands a render callback to the signature notifier, waits for it and closes the route
 * unless placement failed. That wait can outlast the widget, so the code after it goes through a
 * guarded pointer and a local container pointer instead of members.
 */
#include "features/document/presentation/widgets/signature_picker_sheet.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/views/list_error_view.h"
#include "features/document/presentation/providers/signature_notifier.h"
#include "features/signature/presentation/providers/signature_providers.h"
#include "features/signature/presentation/utils/signature_capture.h"
#include "features/signature/presentation/widgets/signature_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/document_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QListView>
#include <QPointer>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>

// Builds all the widgets before any listener is attached, because react and showVeil use the
// stack, the model and the veil without null checks. The closing react call shows the list state
// already held, so the sheet does not have to wait for the next change.
SignaturePickerSheet::SignaturePickerSheet(ProviderContainer& container, int pageIndex,
                                           QSizeF pageSize, QWidget* parent)
    : QWidget(parent), container_(container), pageIndex_(pageIndex), pageSize_(pageSize) {
    setObjectName(QStringLiteral("signaturePickerSheet"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(16);
    title_ = new QLabel(this);
    title_->setFont(AppTheme::font(theme, AppTextStyle{18, 600, 1.3}));
    QPalette titlePalette = title_->palette();
    titlePalette.setColor(QPalette::WindowText, theme.colorScheme.primary);
    title_->setPalette(titlePalette);
    column->addWidget(title_);

    auto* body = new QWidget(this);
    stack_ = new QStackedLayout(body);
    spinner_ = AppLoadingIndicator::centered(35, body);
    stack_->addWidget(spinner_);
    errorHolder_ = new QWidget(body);
    errorHolder_->setLayout(new QVBoxLayout);
    errorHolder_->layout()->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(errorHolder_);
    data_ = new QWidget(body);
    auto* dataColumn = new QVBoxLayout(data_);
    dataColumn->setContentsMargins(0, 0, 0, 0);
    empty_ = new QWidget(data_);
    empty_->setObjectName(QStringLiteral("signaturePickerEmpty"));
    auto* emptyColumn = new QVBoxLayout(empty_);
    emptyColumn->setContentsMargins(0, 24, 0, 24);
    emptyColumn->setSpacing(8);
    emptyTitle_ = new QLabel(empty_);
    emptyTitle_->setAlignment(Qt::AlignCenter);
    emptyTitle_->setFont(AppTheme::font(theme, AppTextStyle{16, 600, 1.3}));
    emptyColumn->addWidget(emptyTitle_);
    emptyHint_ = new QLabel(empty_);
    emptyHint_->setAlignment(Qt::AlignCenter);
    emptyHint_->setWordWrap(true);
    emptyHint_->setFont(AppTheme::font(theme, AppTextStyle{13, 400, 1.3}));
    QPalette hintPalette = emptyHint_->palette();
    hintPalette.setColor(QPalette::WindowText, theme.colors.mutedText);
    emptyHint_->setPalette(hintPalette);
    emptyColumn->addWidget(emptyHint_);
    dataColumn->addWidget(empty_);
    dataColumn->addStretch(0);
    list_ = new QListView(data_);
    list_->setObjectName(QStringLiteral("signaturePickerList"));
    list_->setFrameShape(QFrame::NoFrame);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    list_->setSpacing(4);
    list_->setMouseTracking(true);
    model_ = new SignatureListModel(list_);
    card_ = new SignatureCard(container_, list_);
    list_->setModel(model_);
    list_->setItemDelegate(card_);
    dataColumn->addWidget(list_, 1);
    stack_->addWidget(data_);
    column->addWidget(body, 1);

    // The veil is a child of the viewport, not of the list, because visualRect answers in viewport
    // coordinates and its result is used as the geometry unchanged.
    veil_ = new QWidget(list_->viewport());
    veil_->setObjectName(QStringLiteral("signaturePickerVeil"));
    veil_->setAutoFillBackground(true);
    QColor veilColor = theme.colorScheme.surface;
    veilColor.setAlphaF(0.6f);
    QPalette veilPalette = veil_->palette();
    veilPalette.setColor(QPalette::Window, veilColor);
    veil_->setPalette(veilPalette);
    auto* veilLayout = new QVBoxLayout(veil_);
    veilLayout->addWidget(new AppLoadingIndicator(26, 3, QColor(), veil_), 0, Qt::AlignCenter);
    veil_->hide();

    // The task is dropped on purpose: a QCoro coroutine runs on after its Task object is gone, and
    // place handles its own outcome.
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        QCoro::Task<void> placing = place(index.row());
        Q_UNUSED(placing);
    });
    // A single-shot timer of zero length folds a burst of rowChanged signals into one layout pass
    // on the next turn of the event loop. The veil is placed again afterwards, since rows may have
    // changed height or moved.
    auto* relayout = new QTimer(this);
    relayout->setSingleShot(true);
    relayout->setInterval(0);
    connect(relayout, &QTimer::timeout, list_, [this] {
        list_->doItemsLayout();
        showVeil();
    });
    connect(card_, &SignatureCard::rowChanged, relayout, qOverload<>(&QTimer::start));
    // Scrolling moves the cards under the viewport's children, so the veil has to be fitted to its
    // row again.
    connect(list_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { showVeil(); });
    container_.listen(signatureListProvider, this,
                      [this](const AsyncValue<SignatureListState>& value) { react(value); });
    container_.listen(signatureProvider, this, [this](const SignatureState& state) {
        showVeil();
        // Each turn to failed tells the user once.
        if (state.placementFailed && !failedShown_) {
            AppToast::show(
                AppLocalizations::orEnglish(this).documentTexts().could_not_create_signature(),
                {.isError = true});
        }
        // Storing the false state as well arms the toast again, so a second failed attempt after a
        // new start is reported too.
        failedShown_ = state.placementFailed;
    });
    retranslate();
    react(container_.read(signatureListProvider).state());
}

SignaturePickerSheet::~SignaturePickerSheet() = default;

// Held data wins over loading and error: a reload or a failed refresh with a value still present
// leaves the cards on screen. Spinner and error view appear only while there is no value at all.
void SignaturePickerSheet::react(const AsyncValue<SignatureListState>& value) {
    if (value.isLoading() && !value.hasValue()) {
        stack_->setCurrentWidget(spinner_);
        return;
    }
    if (value.hasError() && !value.hasValue()) {
        // A new view is made for each error because the message is passed at construction. On the
        // first error the pointer is null and the delete does nothing.
        delete errorView_;
        errorView_ = new ListErrorView(
            value.error().message, [this] { container_.invalidate(signatureListProvider); }, false,
            errorHolder_);
        errorHolder_->layout()->addWidget(errorView_);
        stack_->setCurrentWidget(errorHolder_);
        return;
    }
    // Neither loading, failed nor filled: the page shown last stays.
    if (!value.hasValue()) {
        return;
    }
    stack_->setCurrentWidget(data_);
    const bool none = value.value().signatures.isEmpty();
    empty_->setVisible(none);
    list_->setVisible(!none);
    model_->setSignatures(value.value().signatures);
    showVeil();
}

// Finds the row by template id each time instead of remembering a row number, so the veil stays on
// the right card when the list is reloaded in another order. With nothing in preparation, or an id
// that is not in the list, the loop ends without a match and the veil is hidden.
void SignaturePickerSheet::showVeil() {
    const std::optional<QString>& preparing =
        container_.read(signatureProvider).state().preparingTemplateId;
    const QList<Signature>& rows = model_->signatures();
    for (int row = 0; preparing && row < rows.size(); ++row) {
        if (rows.at(row).id == *preparing) {
            veil_->setGeometry(list_->visualRect(model_->index(row)));
            veil_->show();
            veil_->raise();
            return;
        }
    }
    veil_->hide();
}

// A row outside the model does nothing. Otherwise the coroutine suspends while the notifier works,
// and the sheet may be closed and destroyed in that time.
QCoro::Task<void> SignaturePickerSheet::place(int row) {
    const Signature* signature = model_->signatureAt(row);
    if (!signature) {
        co_return;
    }
    // Content and id are copied because the pointer leads into the model's data, which react can
    // replace while this coroutine is suspended.
    const QString content = signature->content;
    const QString id = signature->id;
    ProviderContainer* container = &container_;
    QPointer<SignaturePickerSheet> self(this);
    const QHash<QString, QString> sources = container_.read(signatureUploadCacheProvider).state();
    SignatureNotifier::RenderAction render = [container, self, content,
                                              sources]() -> QCoro::Task<Result<QByteArray>> {
        // The notifier may call this after the sheet is gone. The capture needs a live widget, so
        // it ends as a failure instead.
        if (!self) {
            co_return Failure{QStringLiteral("the picker closed")};
        }
        QCoro::Task<Result<QByteArray>> capturing =
            captureSignature(*container, content, self.data(), sources);
        Result<QByteArray> captured = co_await capturing;
        co_return captured;
    };
    QCoro::Task<void> placing = container_.read(signatureProvider)
                                    .placeTemplate(pageIndex_, pageSize_, std::move(render), id);
    co_await placing;
    // The guard is tested first, and the state is read through the local pointer, as members are
    // out of reach once the sheet is destroyed. After a failure the sheet stays open for another
    // try.
    if (self && !container->read(signatureProvider).state().placementFailed) {
        Route::closeRouteOf(self.data());
    }
}

void SignaturePickerSheet::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
}

// Sets every fixed text of the sheet, at construction and on each language change. The toast text
// is not here, since it is looked up at the moment it is shown.
void SignaturePickerSheet::retranslate() {
    const DocumentTexts& texts = AppLocalizations::orEnglish(this).documentTexts();
    title_->setText(texts.add_signature());
    emptyTitle_->setText(texts.no_signatures_yet());
    emptyHint_->setText(texts.no_signatures_hint());
    list_->setAccessibleName(texts.signature_picker_list());
}

QCoro::Task<void> showSignaturePicker(QWidget* context, ProviderContainer& container, int pageIndex,
                                      QSizeF pageSize) {
    auto* sheet = new SignaturePickerSheet(container, pageIndex, pageSize);
    QCoro::Task<QVariant> shown = AppSideSheet::adaptive(context, sheet, {.desktopWidth = 420});
    co_await shown;
}
