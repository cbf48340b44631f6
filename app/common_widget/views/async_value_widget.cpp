/*
 * Keeps one child view on screen and swaps it as the asynchronous value changes. setValue() in the
 * header picks the state and calls showData(), showLoading(), showError() or markRetrying(); the
 * first three build a widget and hand it to setContent(), which retires the old view and records
 * the state. markRetrying() instead alters the error view in place, so its state stays
 * Shown::error until the next value arrives.
 */
#include "common_widget/views/async_value_widget.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/list_error_view.h"
#include "core/logging/dev_log.h"
#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {
// Finds the sentence to show for a failure. An ApiMessageException is resolved to localized text,
// or gives its own message when no localizations are found; other exceptions go to
// ExceptionHandler.
QString errorMessage(const QWidget* context, const AsyncError& error) {
    if (!error.exception) {
        // A failure passed as text is already the sentence to show.
        return error.message;
    }
    try {
        // Rethrowing is how an exception_ptr's type is found out. The empty catch-all lets other
        // types fall through to the general handler below.
        std::rethrow_exception(error.exception);
    } catch (const ApiMessageException& exception) {
        const AppLocalizations* texts = AppLocalizations::of(context);
        return texts ? AppLocalizationsExt::resolve_error(*texts, exception) : exception.message();
    } catch (...) {
    }
    return ExceptionHandler::handleException(error.exception);
}

// The error icon above the message, both in the theme's error colour.
QWidget* errorView(const QString& message, QWidget* parent) {
    const AppThemeData& theme = ThemeController::themeOf(parent);
    auto* view = new QWidget(parent);
    auto* layout = new QVBoxLayout(view);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/error_outline_icon.svg"), 48, 48,
                                    theme.colorScheme.error, view),
                      0, Qt::AlignHCenter);
    auto* label = new QLabel(message, view);
    label->setObjectName(QStringLiteral("asyncErrorMessage"));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(AppTheme::font(theme, AppTextStyle{16, 500, 1.3}));
    applyTextColor(label, AppTextColorRole::error);
    layout->addWidget(label);
    return view;
}
} // namespace

AsyncValueWidget::AsyncValueWidget(QWidget* parent) : QWidget(parent) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
}

void AsyncValueWidget::setLoadingBuilder(LoadingBuilder loading) {
    loading_ = std::move(loading);
}

void AsyncValueWidget::setErrorBuilder(ErrorBuilder error) {
    error_ = std::move(error);
}

// The builder runs before the old view is retired, and may return that same view to keep it.
void AsyncValueWidget::showData(const std::function<QWidget*()>& build) {
    setContent(build(), Shown::data);
}

void AsyncValueWidget::showLoading() {
    // Repeated loading values keep the present spinner, so its animation does not restart. If that
    // widget has been deleted elsewhere, content_ is null and a new one is built.
    if (shown_ == Shown::loading && content_) {
        return;
    }
    setContent(loading_ ? loading_() : AppLoadingIndicator::centered(35), Shown::loading);
}

void AsyncValueWidget::showError(const AsyncError& error) {
    // A custom builder replaces the default views entirely, including the log entry written by
    // defaultError().
    setContent(error_ ? error_(error) : defaultError(error), Shown::error);
}

// Custom error views and the plain icon view match neither cast and stay as they are. A repeated
// failure goes through showError(), which by default builds a new view with its button no longer
// loading.
void AsyncValueWidget::markRetrying() {
    // The error stays while its retry runs; the retry button shows that.
    if (auto* disconnected = qobject_cast<DisconnectedView*>(content_.data())) {
        disconnected->setIsRetrying(true);
    } else if (auto* failed = qobject_cast<ListErrorView*>(content_.data())) {
        failed->retryButton()->setIsLoading(true);
    }
}

QWidget* AsyncValueWidget::defaultError(const AsyncError& error) {
    devLog(QStringLiteral("Error occurred: ") + error.message, QStringLiteral("AsyncValueWidget"));
    // Tested first, so a connection failure gets its own view with or without a retry; that view
    // hides its button when onRetry_ is empty.
    if (DisconnectedView::matches(error)) {
        return new DisconnectedView(onRetry_, false, this);
    }
    // With a retry, a failure always offers it: the list error view, as every list shows.
    if (onRetry_) {
        return new ListErrorView(errorMessage(this, error), onRetry_, false, this);
    }
    return errorView(errorMessage(this, error), this);
}

void AsyncValueWidget::setContent(QWidget* content, Shown shown) {
    // A builder may return the widget already shown, which must not then be deleted.
    if (content_ && content_ != content) {
        layout_->removeWidget(content_);
        content_->hide();
        // Deletion waits for the event loop, because the new value may arrive from within a
        // handler of the old view's own retry button.
        content_->deleteLater();
    }
    content_ = content;
    shown_ = shown;
    // A null view leaves the area empty, though the state is still recorded.
    if (content) {
        content->setParent(this);
        layout_->addWidget(content);
        content->show();
    }
}
