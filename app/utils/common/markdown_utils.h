#pragma once

#include <QString>

class MarkdownUtils {
public:
    // The inner text of an answer that the model wrapped whole in a code fence
    // ("```markdown\n...\n```"), also while it streams in and the closing fence
    // has not arrived; any other text unchanged.
    static QString stripEnclosingCodeFence(const QString& text);
    // "%23" -> "#", then "%26" -> "&" (Markdown fields sent by the backend);
    // other escapes are left as they are.
    static QString decodeBackendEscapes(const QString& text);
};
