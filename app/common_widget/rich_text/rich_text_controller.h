#pragma once

#include "common_widget/rich_text/rich_text_embeds.h"
#include "common_widget/rich_text/rich_text_styles.h"
#include "shared/delta/rich_text_document.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QObject>
#include <QTextCursor>

class QTextDocument;

// The document of a rich-text editor with its selection. The host creates and
// owns it, loads and saves its content and listens to it; editors show it.
// Every edit, whether typed into an editor or made here, goes through the same
// QTextDocument, so the change stream carries both.
class RichTextController : public QObject {
    Q_OBJECT
public:
    explicit RichTextController(QObject* parent = nullptr);
    explicit RichTextController(const RichTextDocument& document, QObject* parent = nullptr);
    ~RichTextController() override;

    // The live document an editor shows; owned by the controller.
    QTextDocument* textDocument() const { return document_; }

    // --- content ---
    RichTextDocument document() const;
    QJsonArray toDelta() const;
    // Replaces the content; the selection collapses at the start.
    void setDocument(const RichTextDocument& document);
    // The text with each embed as U+FFFC and a final "\n", as the delta counts.
    QString plainText() const;
    // Positions in the document (the final "\n" included).
    int length() const;

    // --- styles and embeds ---
    const RichTextStyles& styles() const { return styles_; }
    // Restyles the whole document from its attributes.
    void setStyles(const RichTextStyles& styles);
    // Adds embed builders to the document (later keys replace earlier ones).
    void addEmbedBuilders(const QList<EmbedBuilder>& builders);

    // --- selection ---
    // The selection follows edits made before it, as a caret does.
    int selectionBase() const { return tracker_.anchor(); }
    int selectionExtent() const { return tracker_.position(); }
    int selectionStart() const { return tracker_.selectionStart(); }
    int selectionEnd() const { return tracker_.selectionEnd(); }
    bool isCollapsed() const { return !tracker_.hasSelection(); }
    // Clamped into the document; a change notifies.
    void setSelection(int base, int extent);
    void setCaret(int offset) { setSelection(offset, offset); }
    // False until a selection is set, shown by a focused editor or made by an
    // edit here, and again after setDocument: a document nobody has put a
    // caret into yet.
    bool hasBeenSelected() const { return selected_; }

    // --- formatting ---
    // Sets one attribute on the selection; a null value clears it. Line
    // attributes (header, list, code-block, blockquote, align, indent) apply to
    // every line the selection touches; inline ones to the selected text, or,
    // with a collapsed selection, to what is typed next.
    void formatSelection(const QString& key, const QJsonValue& value);
    // The attributes in effect on the whole selection: inline attributes every
    // selected character shares (for a caret, those typing would use) and line
    // attributes every touched line shares.
    QJsonObject selectionStyle() const;
    // Inline attributes the next typed text gets.
    QJsonObject typingAttributes() const;

    // --- edits ---
    // Replaces [start, start + length) by text, then collapses the selection at
    // `caret` (or after the inserted text when negative).
    void replaceText(int start, int length, const QString& text, int caret = -1);
    // Replaces [start, start + length) by one embed; the caret goes after it.
    void replaceWithEmbed(int start, int length, const QJsonObject& embed);
    // At the selection: replaces it by the text or the embed.
    void insertText(const QString& text);
    void insertEmbed(const QJsonObject& embed);
    // Replaces the selection by delta operations (a copied piece of a document);
    // the caret goes after them.
    void insertOps(const QJsonArray& ops);
    // The operations of the selection, as a copy carries them.
    QJsonArray selectedOps() const;

    // --- read-only ---
    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);

    // Editors report the selection they show and the typing format they hold.
    void updateSelectionFromView(int base, int extent);
    void updateTypingFromView(const QJsonObject& attributes);

signals:
    // The change stream: content changed at `from` (positions removed, added).
    void documentChanged(int from, int removed, int added);
    void selectionChanged();
    void typingAttributesChanged();
    void readOnlyChanged(bool readOnly);
    // Any of the above: what hosts and toolbars listen to.
    void changed();

private:
    void onContentsChange(int from, int removed, int added);
    QJsonObject attributesBeforeCaret() const;
    // Notifies even when the offsets equal the tracked ones (after an edit).
    void forceSelection(int base, int extent);

    QTextDocument* document_;
    RichTextStyles styles_;
    QTextCursor tracker_;
    bool readOnly_ = false;
    bool selected_ = false;
    // Set by formatSelection with a caret; cleared when the caret moves.
    std::optional<QJsonObject> pendingTyping_;
};
