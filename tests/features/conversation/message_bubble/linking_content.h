#pragma once

#include "features/conversation/presentation/providers/link_preview_providers.h"
#include "features/conversation/presentation/widgets/attachments/link_preview_card.h"
#include "features/conversation/presentation/widgets/bubble/chat_report_message_bubble_content.h"
#include "hosted_content.h"
#include "utils/common/external_link_util.h"

#include "framework/state/provider_container.h"
#include "framework/state/provider_subscription.h"

#include <QApplication>
#include <QCoroTask>
#include <QHash>
#include <QStringList>
#include <QWidget>

#include <memory>

// The cards the fake lookup answers, by address; any other address has none.
inline QHash<QString, LinkPreview>& cannedLinkCards() {
    static QHash<QString, LinkPreview> cards;
    return cards;
}

class CannedLinkPreviewNotifier final : public LinkPreviewNotifier {
public:
    explicit CannedLinkPreviewNotifier(const QString& url) : LinkPreviewNotifier(url), url_(url) {}

protected:
    QCoro::Task<std::optional<LinkPreview>> build(Ref&) override {
        const auto found = cannedLinkCards().constFind(url_);
        co_return found == cannedLinkCards().constEnd() ? std::nullopt
                                                        : std::optional<LinkPreview>(*found);
    }

private:
    QString url_;
};

// Link cards from cannedLinkCards(), without a fetch.
inline ProviderOverride cannedLinkPreviews() {
    return linkPreviewProvider.overrideWith(
        [](const QString& url) { return std::make_unique<CannedLinkPreviewNotifier>(url); });
}

// Records the links handed to the desktop; installed while it lives.
class RecordingLinks final : public ExternalLinkLauncher {
public:
    static std::shared_ptr<RecordingLinks> install() {
        auto links = std::make_shared<RecordingLinks>();
        ExternalLinkUtil::setLauncher(links);
        return links;
    }
    ~RecordingLinks() override = default;
    QCoro::Task<bool> launch(QUrl url) override {
        launched.append(url.toString());
        co_return true;
    }
    QStringList launched;
};

// The bubble's content with a text that is `preview`'s address, showing its card, at `width`
// in `parent` (a container with cannedLinkPreviews()): the control that paints a link's card.
inline std::unique_ptr<ChatReportMessageBubbleContent> linkingContent(ProviderContainer& container,
                                                                      const LinkPreview& preview,
                                                                      QWidget* parent,
                                                                      int width = 300) {
    cannedLinkCards().insert(preview.url, preview);
    // Known before the bubble comes: its card shows at once.
    ProviderSubscription known = container.listen(linkPreviewProvider(preview.url), [] {});
    for (int i = 0; i < 100 && container.read(linkPreviewProvider(preview.url)).state().isLoading();
         ++i) {
        QApplication::processEvents();
    }
    ChatReportMessageBubble::Params params;
    params.message.id = QStringLiteral("m1");
    params.message.content = preview.url;
    auto content = hostedContent(container, parent);
    content->setInputs(params, false, {});
    content->host()->setFixedWidth(width);
    content->host()->adjustSize();
    content->host()->show();
    QApplication::processEvents();
    return content;
}
