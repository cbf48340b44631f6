#pragma once

#include <QString>

class ChatMessage;

// The Markdown document of one message: the sender and time, a rule, the body and the
// attachments as links. Two exports of the same message give the same bytes.
QString buildMessageMarkdown(const QString& attachmentsHeading, const ChatMessage& message);

// The name part handed to the file saver: the sender name made safe for a file name,
// "message" when nothing is left, at most 50 characters.
QString markdownExportIdentifier(const ChatMessage& message);

// A stored body (plain text with mention tokens, or a rich-text delta) as Markdown.
QString deltaToMarkdown(const QString& content);
