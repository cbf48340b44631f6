#include "features/conversation/presentation/utils/message_text_facts.h"

#include "shared/delta/delta_text.h"
#include "utils/text/mention_parser.h"
#include "utils/text/previewable_url.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <climits>
#include <list>

namespace {

// Inserted texts of a delta, or the content itself when it is not a readable delta.
QString extractMessagePlainText(const QString& content) {
    if (!content.startsWith(QLatin1Char('['))) {
        return content;
    }
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(content.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !document.isArray()) {
        return content;
    }
    QString text;
    for (const QJsonValue& operation : document.array()) {
        if (!operation.isObject()) {
            return content;
        }
        const QJsonValue insert = operation.toObject().value(QLatin1String("insert"));
        if (insert.isString()) {
            text += insert.toString();
        }
    }
    qsizetype end = text.size();
    while (end > 0 && text[end - 1].isSpace()) {
        --end;
    }
    text.truncate(end);
    return text;
}

class MessageTextFactsCache {
public:
    std::shared_ptr<const MessageTextFacts> get(const QString& content) {
        if (content.size() < kByBufferFrom) {
            return lookUp(content);
        }
        // A long text is looked up by its buffer only: hashing or comparing it costs its
        // length, at every bubble build. An entry holds its text, so the same buffer is the
        // same text; the same text in another buffer works its facts out again.
        if (const auto found = byBuffer_.constFind(content.constData());
            found != byBuffer_.constEnd()) {
            if (const auto facts = found->lock();
                facts && facts->content().constData() == content.constData() &&
                facts->content().size() == content.size()) {
                return facts;
            }
        }
        auto facts = std::make_shared<const MessageTextFacts>(content);
        if (byBuffer_.size() >= qsizetype(kCapacity)) {
            byBuffer_.clear();
        }
        byBuffer_.insert(content.constData(), facts);
        // The latest few stay kept while no bubble holds them.
        longKept_.push_back(facts);
        if (longKept_.size() > kLongKept) {
            longKept_.pop_front();
        }
        return facts;
    }

private:
    std::shared_ptr<const MessageTextFacts> lookUp(const QString& content) {
        if (const auto found = index_.constFind(content); found != index_.constEnd()) {
            entries_.splice(entries_.end(), entries_, *found);
            return *(*found);
        }
        auto facts = std::make_shared<const MessageTextFacts>(content);
        entries_.push_back(facts);
        index_.insert(content, std::prev(entries_.end()));
        if (entries_.size() > kCapacity) {
            index_.remove(entries_.front()->content());
            entries_.pop_front();
        }
        return facts;
    }

    static constexpr std::size_t kCapacity = 512;
    static constexpr qsizetype kByBufferFrom = 4096;
    static constexpr std::size_t kLongKept = 8;
    std::list<std::shared_ptr<const MessageTextFacts>> longKept_;
    QHash<const void*, std::weak_ptr<const MessageTextFacts>> byBuffer_;
    // Oldest first.
    std::list<std::shared_ptr<const MessageTextFacts>> entries_;
    QHash<QString, std::list<std::shared_ptr<const MessageTextFacts>>::iterator> index_;
};

} // namespace

const QString& MessageTextFacts::plainText() const {
    if (!plainText_) {
        plainText_ = extractMessagePlainText(content_);
    }
    return *plainText_;
}

const QString& MessageTextFacts::previewUrl() const {
    if (!previewUrl_) {
        // The first link is looked for in the text's start: a very long text would be read
        // whole on the UI thread for a card under a bubble that shows its start.
        constexpr int kLinkSearchChars = 1 << 16;
        previewUrl_ = extractPreviewableUrl(
            stripMentionTokens(deltaLeadingContent(plainText(), kLinkSearchChars, INT_MAX)));
    }
    return *previewUrl_;
}

bool MessageTextFacts::hasReadableText() const {
    if (!hasReadableText_) {
        hasReadableText_ = !deltaToPlainText(content_).trimmed().isEmpty();
    }
    return *hasReadableText_;
}

std::shared_ptr<const MessageTextFacts> messageTextFactsFor(const QString& content) {
    static MessageTextFactsCache cache;
    return cache.get(content);
}
