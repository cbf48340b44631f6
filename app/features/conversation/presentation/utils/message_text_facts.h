#pragma once

#include <QString>

#include <memory>
#include <optional>

// What a bubble needs from a stored content string (plain text or a delta). Each value is
// worked out on first read and then kept.
class MessageTextFacts {
public:
    explicit MessageTextFacts(QString content) : content_(std::move(content)) {}

    const QString& content() const { return content_; }
    const QString& plainText() const;
    // The first link worth a preview card, null when none.
    const QString& previewUrl() const;
    bool hasReadableText() const;

private:
    QString content_;
    mutable std::optional<QString> plainText_;
    mutable std::optional<QString> previewUrl_;
    mutable std::optional<bool> hasReadableText_;
};

// The same object for the same content while it stays among the 512 most recent; a long
// content (4096 characters and more) is known by its buffer, not its text.
std::shared_ptr<const MessageTextFacts> messageTextFactsFor(const QString& content);
