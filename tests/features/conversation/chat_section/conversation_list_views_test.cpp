// The chat section's list and detail placeholders follow a change of language while shown.
#include "common_widget/common_button.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_views.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/app_localizations_scope.h"
#include "l10n/texts/conversation_texts.h"

#include <QApplication>
#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Takes the text of labels at any depth under the view, hidden ones too, since findChildren does
// not look at visibility. Empty labels are skipped, so a failure message joined from the list
// shows only real text.
QStringList labelTexts(const QWidget* view) {
    QStringList texts;
    for (const QLabel* label : view->findChildren<QLabel*>()) {
        if (!label->text().isEmpty()) {
            texts << label->text();
        }
    }
    return texts;
}

TEST(ConversationListViews, TheErrorAndTheEmptyDetailFollowTheLanguageWhileShown) {
    auto host = std::make_unique<QWidget>();
    new QVBoxLayout(host.get());
    // The layout, the scope and both views hang under host, so the unique_ptr frees them all at
    // the end and none may be deleted by hand.
    auto* scope = new AppLocalizationsScope(host.get());
    // The view is given the error's key, not a finished sentence; only from the key can the
    // message be resolved again in each language.
    auto* error = new ConversationErrorView(
        QStringLiteral("unexpected_error"), [] {}, host.get());
    auto* detail = new ConversationDetailEmptyView(host.get());
    host->layout()->addWidget(error);
    host->layout()->addWidget(detail);
    host->show();
    QApplication::processEvents();

    // English comes second, so its pass is a real change whatever language the host started in.
    // The same two widgets serve both passes.
    for (const AppLocale& locale : {AppLocale::myanmar(), AppLocale::english()}) {
        SCOPED_TRACE(locale.languageCode.toStdString());
        scope->setLocale(locale);
        QApplication::processEvents();
        const AppLocalizations& texts = scope->localizations();
        // A copy of the texts at this moment, so it has to be taken after the locale is set and
        // the events have run.
        const QStringList errorTexts = labelTexts(error);
        EXPECT_TRUE(errorTexts.contains(
            texts.conversationTexts().chat_report_error_loading_conversations()))
            << errorTexts.join(u'|').toStdString();
        EXPECT_TRUE(errorTexts.contains(
            AppLocalizationsExt::resolve_api_error(texts, QStringLiteral("unexpected_error"))))
            << errorTexts.join(u'|').toStdString();
        ASSERT_NE(error->retryButton(), nullptr);
        EXPECT_EQ(error->retryButton()->text(), texts.retry());
        const QStringList detailTexts = labelTexts(detail);
        EXPECT_TRUE(
            detailTexts.contains(texts.conversationTexts().chat_report_select_conversation()))
            << detailTexts.join(u'|').toStdString();
        EXPECT_TRUE(
            detailTexts.contains(texts.conversationTexts().chat_report_choose_conversation()))
            << detailTexts.join(u'|').toStdString();
    }
}

} // namespace
