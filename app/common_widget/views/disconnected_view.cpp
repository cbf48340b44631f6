/*
 * Shows the no-connection picture with a title and an optional retry button, and decides which
 * failures deserve that view. The matches() overloads narrow down to two tests: the type of an
 * HTTP error, or exact equality with the no-connection message. The view's callback, loading state
 * and texts are each set by their own method, which the constructor also uses once the child
 * widgets exist.
 */
#include "common_widget/views/disconnected_view.h"

#include "base_repositories/api/http_request_error.h"
#include "base_repositories/api/transient_fault.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "core/network/exception_handler.h"
#include "core/types/api_message_exception.h"
#include "framework/state/async_value.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

DisconnectedView::DisconnectedView(std::function<void()> onRetry, bool isRetrying, QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    layout->setSpacing(12);
    auto* picture = new CommonSvg(QStringLiteral("assets/svgs/velmora_disconnected.svg"), this);
    picture->setHeight(160);
    picture->setWidth(160);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    title_ = new QLabel(this);
    title_->setAlignment(Qt::AlignCenter);
    title_->setWordWrap(true);
    title_->setFont(AppTheme::font(ThemeController::themeOf(this), AppTextStyle{16, 600, 1.3}));
    layout->addWidget(title_, 0, Qt::AlignHCenter);
    retry_ = new CommonButton(QString(), this);
    retry_->setButtonWidth(160);
    retry_->setButtonHeight(46);
    layout->addWidget(retry_, 0, Qt::AlignHCenter);
    // These three calls use title_ and retry_, so they have to follow the creation of both.
    setOnRetry(std::move(onRetry));
    setIsRetrying(isRetrying);
    retranslate();
}

bool DisconnectedView::matches(const std::exception_ptr& error) {
    if (!error) {
        return false;
    }
    try {
        // The first fitting handler wins, so the specific types stand before std::exception.
        // Anything not derived from a listed type counts as no match.
        std::rethrow_exception(error);
    } catch (const HttpRequestError& fault) {
        // The certificate test takes precedence: a refused certificate is not reported as a
        // missing connection, even if it would also pass as a connection fault.
        return !isTlsCertificateFailure(fault) && isConnectionFault(fault);
    } catch (const ApiMessageException& exception) {
        return matches(exception.message());
    } catch (const std::exception& exception) {
        return matches(QString::fromUtf8(exception.what()));
    } catch (...) {
        return false;
    }
}

bool DisconnectedView::matches(const QString& message) {
    // The whole text must be equal. The same sentence with a prefix, or in another language, does
    // not match.
    return message == QLatin1String(ExceptionHandler::checkInternet);
}

bool DisconnectedView::matches(const AsyncError& error) {
    // When an exception is present it alone decides; the message beside it is not consulted.
    return error.exception ? matches(error.exception) : matches(error.message);
}

// May be called again at any time. An empty function hides the button and removes its handler; a
// set one shows it.
void DisconnectedView::setOnRetry(std::function<void()> onRetry) {
    onRetry_ = std::move(onRetry);
    retry_->setVisible(bool(onRetry_));
    if (onRetry_) {
        // The handler reads onRetry_ at the moment of the press rather than holding a copy, and
        // does nothing if it is empty by then.
        retry_->setOnPressed([this] {
            if (onRetry_) {
                onRetry_();
            }
        });
    } else {
        retry_->clearOnPressed();
    }
}

// Touches the loading state alone: the button's visibility and handler remain as setOnRetry() left
// them.
void DisconnectedView::setIsRetrying(bool isRetrying) {
    retry_->setIsLoading(isRetrying);
}

QString DisconnectedView::title() const {
    return title_->text();
}

void DisconnectedView::retranslate() {
    const AppLocalizations* texts = AppLocalizations::of(this);
    // Without localizations the title falls back to the built-in no-connection message, while the
    // button falls back to English.
    title_->setText(texts ? texts->widgetTexts().ooops_disconnected()
                          : QString::fromLatin1(ExceptionHandler::checkInternet));
    retry_->setText(AppLocalizations::orEnglish(this).retry());
}

void DisconnectedView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
    }
    QWidget::changeEvent(event);
}
