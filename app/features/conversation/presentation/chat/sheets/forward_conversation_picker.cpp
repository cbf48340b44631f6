/*
 * Shows a filterable list of conversations in a sheet and returns the slug of the chosen one to an
 * awaiting caller. The widget keeps no copy of the targets: a change of the provider, the filter
 * text or the language leads to the same full rebuild of the model from the provider's state. A
 * chosen row pops the enclosing route with its slug, and that value becomes the result of the
 * coroutine that opened the sheet. The free functions pick a side or bottom sheet by screen size
 * and supply the session's container when the caller has none.
 */
#include "features/conversation/presentation/chat/sheets/forward_conversation_picker.h"
#include "features/conversation/presentation/chat/sheets/sheet_title_label.h"

#include "core/session/session_scope_controller.h"
#include "core/types/api_message_exception.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"
#include "l10n/app_localizations.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

constexpr int kForwardSlugRole = Qt::UserRole + 1;
constexpr double kForwardSheetWidthFactor = 0.35;
constexpr double kForwardSheetHeightFactor = 0.85;

// Rethrows the stored exception because an exception_ptr reveals its type only in a catch. An
// ApiMessageException gives its own message; any other type is swallowed and the error's general
// message is used.
QString forwardTargetsErrorText(const AsyncError& error) {
    if (error.exception) {
        try {
            std::rethrow_exception(error.exception);
        } catch (const ApiMessageException& refusal) {
            return refusal.message();
        } catch (...) {
        }
    }
    return error.message;
}

} // namespace

// The container is kept by reference and read again on each refresh, so it has to outlive the
// widget.
ForwardConversationPicker::ForwardConversationPicker(ProviderContainer& container,
                                                     QString currentSlug, QString title,
                                                     QWidget* parent)
    : QWidget(parent), container_(container), currentSlug_(std::move(currentSlug)),
      titleText_(std::move(title)) {
    setObjectName(QStringLiteral("forwardConversationPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    title_ = makeSheetTitleLabel(this);
    column->addWidget(title_);
    filter_ = new QLineEdit(this);
    filter_->setClearButtonEnabled(true);
    column->addWidget(filter_);
    status_ = new QLabel(this);
    status_->setAlignment(Qt::AlignCenter);
    status_->setWordWrap(true);
    column->addWidget(status_);
    model_ = new QStandardItemModel(this);
    list_ = new QListView(this);
    list_->setModel(model_);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    column->addWidget(list_, 1);

    connect(filter_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    container_.listen(
        forwardTargetsProvider, this,
        [this](const AsyncValue<QList<ForwardTarget>>&) { refresh(); }, true);
}

// Read back from the model, so the result reflects the current filter and is empty when no row is
// shown.
QStringList ForwardConversationPicker::shownSlugs() const {
    QStringList slugs;
    for (int row = 0; row < model_->rowCount(); ++row) {
        slugs << model_->item(row)->data(kForwardSlugRole).toString();
    }
    return slugs;
}

// Sets the title and placeholder too, which is why a language change needs no other call. The
// texts are set before the rows, and the status label is worked out last because it depends on how
// many rows were left.
void ForwardConversationPicker::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(titleText_.isEmpty() ? texts.forward_to() : titleText_);
    filter_->setPlaceholderText(texts.search());
    const AsyncValue<QList<ForwardTarget>>& state = container_.read(forwardTargetsProvider).state();
    model_->clear();
    // Trimmed, so a filter of blanks keeps all names. For "ann" the name "Joanna" stays and "Bob"
    // is dropped.
    const QString needle = filter_->text().trimmed();
    if (const QList<ForwardTarget>* targets = state.valueOrNull()) {
        for (const ForwardTarget& target : *targets) {
            if (target.slug.isEmpty() || target.slug == currentSlug_ ||
                (!needle.isEmpty() && !target.name.contains(needle, Qt::CaseInsensitive))) {
                continue;
            }
            auto* item = new QStandardItem(target.name);
            item->setData(target.slug, kForwardSlugRole);
            item->setToolTip(target.name);
            model_->appendRow(item);
        }
    }
    // Rows win over an error: the error text appears only when the list is empty. An empty list
    // while loading shows no text, and a filter without a match gives the same text as having no
    // targets.
    if (state.hasError() && model_->rowCount() == 0) {
        status_->setText(forwardTargetsErrorText(state.error()));
    } else if (!state.isLoading() && model_->rowCount() == 0) {
        status_->setText(texts.no_forward_targets());
    } else {
        status_->clear();
    }
    status_->setVisible(!status_->text().isEmpty());
}

// The range check covers the row -1 of an invalid index as well as a stale row. Without a
// navigator above the widget the choice has no effect.
void ForwardConversationPicker::choose(int row) {
    if (row < 0 || row >= model_->rowCount()) {
        return;
    }
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop(model_->item(row)->data(kForwardSlugRole));
    }
}

void ForwardConversationPicker::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        refresh();
    }
    QWidget::changeEvent(event);
}

// The strings are taken by value because the coroutine frame must own them across the wait. On a
// desktop screen 1600 wide the sheet gets 1600 * 0.35 = 560; otherwise it is a bottom sheet with a
// height factor of 0.85.
QCoro::Task<std::optional<QString>> showForwardConversationSideSheet(ProviderContainer& container,
                                                                     QWidget* context,
                                                                     QString currentSlug,
                                                                     QString title) {
    auto* picker =
        new ForwardConversationPicker(container, std::move(currentSlug), std::move(title));
    QVariant result;
    if (ScreenSizeUtil::isDesktopSize(context)) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kForwardSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, picker, width);
        result = co_await showing;
    } else {
        BottomSheetOptions options;
        options.heightFactor = kForwardSheetHeightFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, picker, options);
        result = co_await showing;
    }
    std::optional<QString> slug = sheetResult<QString>(result);
    // An empty slug is turned into no value, so callers need to test only whether there is one.
    if (slug && slug->isEmpty()) {
        slug.reset();
    }
    co_return slug;
}

// Without a session container no sheet opens, and the caller gets the same empty result as when
// nothing was chosen.
QCoro::Task<std::optional<QString>>
showForwardConversationSideSheet(QWidget* context, QString currentSlug, QString title) {
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> picking = showForwardConversationSideSheet(
        *container, context, std::move(currentSlug), std::move(title));
    const std::optional<QString> slug = co_await picking;
    co_return slug;
}
