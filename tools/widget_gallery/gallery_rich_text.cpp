/*
 * Builds one gallery page with three rich-text editors: a formatted note, an empty editor and a
 * touch layout. The note starts as a list of Quill operations made by two small helpers, is parsed
 * into a document and is then handed to a controller. Controllers are filled and given their caret
 * or selection before an editor is created on them. The editors share one image cache, and the
 * page owns the controllers.
 */
#include "gallery_section.h"

#include "common_widget/images/memory_image_cache.h"
#include "common_widget/rich_text/quill_editor_with_toolbar.h"
#include "common_widget/rich_text/rich_text_controller.h"
#include "shared/delta/mention_embed.h"
#include "shared/delta/quill_delta_parser.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Quill stores paragraph formats such as headers and lists on the newline that ends the paragraph,
// so this operation formats the text placed before it, not the text after it.
QJsonObject line(const QJsonObject& attributes) {
    return QJsonObject{{"insert", "\n"}, {"attributes", attributes}};
}

// Inline text. The attributes key is left out when there are none, so plain text becomes a bare
// insert operation.
QJsonObject run(const QString& text, const QJsonObject& attributes = {}) {
    QJsonObject op{{"insert", text}};
    if (!attributes.isEmpty()) {
        op.insert("attributes", attributes);
    }
    return op;
}

// A note as the editors load it: a title, a line with mentions and a keyword,
// formatted runs, a list, a code block and a Myanmar line.
RichTextDocument sampleNote() {
    // Order carries the meaning: a line() applies to what stands between it and the previous
    // newline. "Quarterly review" followed by header 3 becomes a heading, and the two code lines
    // need a code-block newline apiece. The long paragraph has no block format, so it ends with a
    // plain "\n" inside a run, and the last operation ends with a newline too, as a Quill document
    // must.
    QJsonArray ops{
        run("Quarterly review"),
        line({{"header", 3}}),
        run("Thanks "),
        MentionEmbed::fromMention("42", "Ann Lee", std::nullopt).toOperation(),
        run(" and "),
        MentionEmbed::fromMention("7", "မောင်မောင်", std::nullopt).toOperation(),
        run(", please check "),
        KeywordMentionEmbed::fromKeyword("k9", "Leave policy").toOperation(),
        run(" before "),
        run("Friday", {{"bold", true}}),
        run(". "),
        run("Budget is final", {{"background", "#FFFFF59D"}}),
        run(", "),
        run("sign-off pending", {{"background", "#FF1D2AA6"}}),
        run(".\n"),
        run("Site visit photos"),
        line({{"list", "bullet"}}),
        run("Supplier quotes"),
        line({{"list", "bullet"}}),
        run("Open questions", {{"italic", true}}),
        line({{"list", "ordered"}}),
        run("total = sum(items)"),
        line({{"code-block", true}}),
        run("print(total)"),
        line({{"code-block", true}}),
        run("အစည်းအဝေး မှတ်တမ်းကို သောကြာနေ့ မတိုင်မီ ပို့ပေးပါ။\n"),
    };
    RichTextDocument document = QuillDeltaParser::documentFromOps(ops);
    return document;
}

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

QWidget* richTextPage() {
    auto cache = std::make_shared<MemoryImageCache>();
    auto* page = new QWidget;
    page->setMinimumSize(1060, 880);
    auto* row = new QHBoxLayout(page);
    row->setSpacing(24);

    auto* left = new QVBoxLayout;
    left->addWidget(caption(QStringLiteral("Title mode, headings and colours, caret in the body")));
    // The page is the parent, so the controller is deleted together with the editor that uses it.
    auto* note = new RichTextController(sampleNote(), page);
    QuillEditorWithToolbar::Params full;
    full.controller = note;
    full.titleMode = true;
    full.placeholder = QStringLiteral("Title");
    full.showHeaderStyle = true;
    full.showColors = true;
    full.showFontSize = true;
    full.imageCache = cache;
    // The caret inside a list item: the toolbar is active and shows the list.
    note->setCaret(int(note->plainText().indexOf(QStringLiteral("Supplier"))) + 2);
    // The caret above sits two characters into "Supplier", just after "Su", within the second
    // bullet. The word has to remain in sampleNote: a failed indexOf gives -1, and adding 2 would
    // put the caret at 1, in the title.
    left->addWidget(new QuillEditorWithToolbar(full), 1);
    row->addLayout(left, 3);

    auto* right = new QVBoxLayout;
    right->addWidget(
        caption(QStringLiteral("Empty, title mode: both placeholders, faded toolbar")));
    QuillEditorWithToolbar::Params empty;
    // Receives no document, which is what leaves both placeholders visible.
    empty.controller = new RichTextController(page);
    empty.titleMode = true;
    empty.placeholder = QStringLiteral("Title");
    empty.editorHeight = 150;
    empty.imageCache = cache;
    right->addWidget(new QuillEditorWithToolbar(empty));

    right->addWidget(caption(QStringLiteral("Touch layout with the option checkbox")));
    QuillEditorWithToolbar::Params touch;
    auto* reply = new RichTextController(page);
    reply->setDocument(QuillDeltaParser::plainTextDocument(QStringLiteral("Centred reply")));
    // Formatting acts on the current selection, so this has to follow setDocument and precede the
    // two format calls. Positions 0 to 7 cover "Centred"; bold therefore stops before " reply",
    // while alignment is a paragraph format in Quill and concerns the whole line.
    reply->setSelection(0, 7);
    reply->formatSelection(QStringLiteral("align"), QStringLiteral("center"));
    reply->formatSelection(QStringLiteral("bold"), true);
    touch.controller = reply;
    // Set by hand, so the touch layout can be seen on a desktop as well.
    touch.touchPlatform = true;
    touch.showColors = true;
    touch.editorHeight = 120;
    touch.showOptionCheckbox = true;
    touch.optionLabel = QStringLiteral("Send as announcement");
    touch.optionValue = true;
    touch.toolbarAlignment = Qt::AlignHCenter;
    touch.imageCache = cache;
    right->addWidget(new QuillEditorWithToolbar(touch));
    // Spare height goes below the editors, which keeps them at the top; the two columns share the
    // width 3 to 2.
    right->addStretch(1);
    row->addLayout(right, 2);
    return page;
}

} // namespace

QList<GallerySection> richTextGallerySections() {
    return {
        {QStringLiteral("rich_text_editor"), QStringLiteral("Rich-text editor"), richTextPage},
    };
}
