/*
 * Checks how failures and loading states become widgets. DisconnectedView::matches first sorts
 * errors into connection failures and the rest. The AsyncValueWidget tests then feed one widget a
 * series of values and look at which content it holds, comparing pointers to tell content that was
 * kept from content that was rebuilt. The last test covers the list error view in its full and
 * compact forms.
 */
#include "base_repositories/api/http_request_error.h"
#include "common_widget/app_loading_indicator.h"
#include "common_widget/common_button.h"
#include "common_widget/views/async_value_widget.h"
#include "common_widget/views/disconnected_view.h"
#include "common_widget/views/list_error_view.h"
#include "core/types/api_message_exception.h"
#include "l10n/app_localizations_scope.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {
// Wraps a request error in an exception_ptr without throwing it. The underlying cause can be set
// apart from the kind, since the two together decide whether an error counts as a connection
// failure.
std::exception_ptr httpFault(HttpErrorKind kind, HttpUnderlyingError::Type cause = {},
                             const QString& causeMessage = {}) {
    HttpUnderlyingError underlying;
    underlying.type = cause;
    underlying.message = causeMessage;
    return std::make_exception_ptr(
        HttpRequestError(kind, HttpRequestOptions(), QStringLiteral("failed"), underlying));
}

// Used both as an error message and as a bare string; the match depends on this exact text.
const QString kNoInternet = QStringLiteral("Please check your internet connection.");
} // namespace

// The kind alone is not enough. An unknown error counts when a socket fault lies beneath it, while
// a connection error caused by a certificate does not. Other exceptions are judged by their
// message. A thrown int and a null pointer have no message to read, and both must give false.
TEST(DisconnectedViewTest, MatchesConnectionFailuresOnly) {
    struct Case {
        const char* name;
        std::exception_ptr error;
        bool expected;
    };
    const Case cases[] = {
        {"send time-out", httpFault(HttpErrorKind::SendTimeout), true},
        {"connection error", httpFault(HttpErrorKind::ConnectionError), true},
        {"unknown over a socket fault",
         httpFault(HttpErrorKind::Unknown, HttpUnderlyingError::Type::Socket), true},
        {"refused certificate on the connection",
         httpFault(HttpErrorKind::ConnectionError, HttpUnderlyingError::Type::Certificate), false},
        {"bad certificate",
         httpFault(HttpErrorKind::BadCertificate, HttpUnderlyingError::Type::Certificate), false},
        {"bad response", httpFault(HttpErrorKind::BadResponse), false},
        {"api message of the text", std::make_exception_ptr(ApiMessageException(kNoInternet)),
         true},
        {"api message, other text",
         std::make_exception_ptr(ApiMessageException(QStringLiteral("unexpected_error"))), false},
        {"plain exception of the text",
         std::make_exception_ptr(std::runtime_error(kNoInternet.toStdString())), true},
        {"not an exception", std::make_exception_ptr(42), false},
        {"nothing", std::exception_ptr(), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DisconnectedView::matches(c.error), c.expected) << c.name;
    }

    // The text is compared exactly: an added space or a change of case is enough to fail.
    EXPECT_TRUE(DisconnectedView::matches(kNoInternet));
    EXPECT_FALSE(DisconnectedView::matches(kNoInternet + QLatin1Char(' ')));
    EXPECT_FALSE(DisconnectedView::matches(kNoInternet.toLower()));
    EXPECT_FALSE(DisconnectedView::matches(QString()));
}

TEST(DisconnectedViewTest, RetryButtonOnlyWithARetryAction) {
    DisconnectedView without;
    // isHidden() is used because this view is never shown, so isVisible() would be false whether
    // or not the button was hidden.
    EXPECT_TRUE(without.retryButton()->isHidden());

    int retried = 0;
    DisconnectedView with([&] { ++retried; }, false);
    with.show();
    ASSERT_FALSE(with.retryButton()->isHidden());
    EXPECT_EQ(with.retryButton()->text(), QStringLiteral("Retry"));
    QTest::mouseClick(with.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);
    with.setIsRetrying(true);
    EXPECT_TRUE(with.retryButton()->isLoading());
}

TEST(AsyncValueWidgetTest, ShowsLoadingThenErrorWithRetryThenData) {
    AsyncValueWidget widget;
    int retried = 0;
    widget.setOnRetry([&] { ++retried; });
    // Lets existing content stay while a new load runs. The first loading value below still shows
    // the indicator, because there is nothing to keep yet.
    widget.setSkipLoadingOnRefresh(true);
    widget.resize(400, 400);
    widget.show();
    const std::function<QWidget*(const QString&)> data = [](const QString& text) {
        return new QLabel(text);
    };

    widget.setValue(AsyncValue<QString>::loading(), data);
    EXPECT_EQ(widget.shown(), AsyncValueWidget::Shown::loading);
    EXPECT_NE(widget.content()->findChild<AppLoadingIndicator*>(), nullptr);

    // A connection failure: the disconnected view, whose retry is the widget's.
    widget.setValue(AsyncValue<QString>::error(QStringLiteral("failed"),
                                               httpFault(HttpErrorKind::ConnectionTimeout)),
                    data);
    EXPECT_EQ(widget.shown(), AsyncValueWidget::Shown::error);
    auto* disconnected = qobject_cast<DisconnectedView*>(widget.content());
    ASSERT_NE(disconnected, nullptr);
    QTest::mouseClick(disconnected->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);

    // The retry runs: the error stays, its button busy.
    widget.setValue(AsyncValue<QString>::loading(), data);
    // The same view is kept and only its button turns busy, so the pointer taken before the retry
    // can still be used.
    EXPECT_EQ(widget.content(), disconnected);
    EXPECT_TRUE(disconnected->retryButton()->isLoading());

    widget.setValue(AsyncValue<QString>::data(QStringLiteral("Hello")), data);
    EXPECT_EQ(widget.shown(), AsyncValueWidget::Shown::data);
    auto* label = qobject_cast<QLabel*>(widget.content());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Hello"));

    // A refresh keeps the data; a failed refresh with skipError keeps it too.
    widget.setSkipError(true);
    // toLoading() and toError() start from this loaded value, whereas loading() above is made from
    // nothing.
    const auto loaded = AsyncValue<QString>::data(QStringLiteral("Hello"));
    widget.setValue(loaded.toLoading(), data);
    EXPECT_EQ(widget.shown(), AsyncValueWidget::Shown::data);
    widget.setValue(loaded.toError(QStringLiteral("boom")), data);
    EXPECT_EQ(widget.shown(), AsyncValueWidget::Shown::data);
}

// No retry action is set here, so the message appears in a plain label found by its object name.
// Free text is shown as it is, while a known key such as unexpected_error is replaced by its
// localized sentence.
TEST(AsyncValueWidgetTest, OtherErrorsShowTheirMessage) {
    QWidget host;
    AppLocalizationsScope scope(&host, AppLocalizationsScope::Kind::Local);
    AsyncValueWidget widget(&host);
    const std::function<QWidget*(const int&)> data = [](const int&) { return new QWidget; };
    struct Case {
        AsyncValue<int> value;
        QString shown;
    };
    const Case cases[] = {
        {AsyncValue<int>::error(QStringLiteral("Upload failed")), QStringLiteral("Upload failed")},
        {AsyncValue<int>::error(
             QStringLiteral("unexpected_error"),
             std::make_exception_ptr(ApiMessageException(QStringLiteral("unexpected_error")))),
         QStringLiteral("Unexpected error occurred")},
    };
    for (const Case& c : cases) {
        widget.setValue(c.value, data);
        auto* label = widget.content()->findChild<QLabel*>(QStringLiteral("asyncErrorMessage"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), c.shown);
        // Neither error is a connection failure, so the disconnected view must not take over.
        EXPECT_EQ(qobject_cast<DisconnectedView*>(widget.content()), nullptr);
    }
}

TEST(AsyncValueWidgetTest, WithARetryEveryErrorOffersIt) {
    AsyncValueWidget widget;
    int retried = 0;
    widget.setOnRetry([&] { ++retried; });
    widget.resize(400, 400);
    widget.show();
    const std::function<QWidget*(const int&)> data = [](const int&) { return new QWidget; };
    // This error carries only a text and no exception. With a retry action set, the widget uses
    // the list error view in place of the plain label.
    widget.setValue(AsyncValue<int>::error(QStringLiteral("Failed to load")), data);
    auto* error = qobject_cast<ListErrorView*>(widget.content());
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->text(), QStringLiteral("Failed to load"));
    QTest::mouseClick(error->retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);
    // The retry runs: the error stays, its button busy.
    widget.setSkipLoadingOnRefresh(true);
    widget.setValue(AsyncValue<int>::loading(), data);
    EXPECT_EQ(widget.content(), error);
    EXPECT_TRUE(error->retryButton()->isLoading());
}

// The connection text alone turns the full form into the disconnected view. With the last argument
// true the view keeps the text and its own retry button.
TEST(ListErrorViewTest, CompactNeverBecomesTheDisconnectedView) {
    ListErrorView full(kNoInternet, [] {});
    EXPECT_TRUE(full.showsDisconnected());

    int retried = 0;
    ListErrorView compact(
        kNoInternet, [&] { ++retried; }, true);
    compact.show();
    EXPECT_FALSE(compact.showsDisconnected());
    EXPECT_EQ(compact.text(), kNoInternet);
    QTest::mouseClick(compact.retryButton(), Qt::LeftButton);
    EXPECT_EQ(retried, 1);

    // A message key is translated here as well, though this test sets up no localization scope.
    ListErrorView key(QStringLiteral("unexpected_error"), [] {});
    EXPECT_EQ(key.text(), QStringLiteral("Unexpected error occurred"));
}
