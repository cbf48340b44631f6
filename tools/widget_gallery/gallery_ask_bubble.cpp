/*
 * Builds gallery pages for the assistant's chat bubbles, code blocks and thinking animations from
 * hard-coded content. The bubble pages prepare a list of inputs and pass it to askBubblesPage,
 * which fills in the names and stacks one bubble per input, while the code page lays out its parts
 * directly. Widgets that need a provider container share the one from askGalleryContainer. The
 * function at the end lists the page functions without calling them, so asking for the sections
 * creates no widgets.
 */
#include "gallery_section.h"

#include "core/secure_store/in_memory_secure_store.h"
#include "core/secure_store/secure_store.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/code_block_builder.h"
#include "features/ask/presentation/widgets/thinking_animations.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The container is created on the first call and never deleted, so its destructor cannot run
// during static teardown, after the application object is gone. Later calls return the same
// instance, and bubbles on different pages therefore share its state.
ProviderContainer& askGalleryContainer() {
    // The override has to go into the constructor call, so that the in-memory store is in place
    // before a bubble can read secureStoreProvider from this container.
    static ProviderContainer* container = new ProviderContainer(
        {secureStoreProvider.overrideWithValue(std::make_shared<InMemorySecureStore>())});
    return *container;
}

// The id is made from the content alone, so two messages with the same text get the same id even
// when sender, type or status differ. Give messages that must be told apart different content.
ask::ChatMessage askGalleryMessage(bool own, const QString& content,
                                   MessageType type = MessageType::text,
                                   MessageStatus status = MessageStatus::read) {
    ask::ChatMessage message;
    message.id = QStringLiteral("g-%1").arg(qHash(content));
    message.isMe = own;
    message.senderName = own ? QStringLiteral("Ann Lee") : QString();
    message.content = content;
    message.type = type;
    message.status = status;
    // A fixed moment is used and not the current time, so a bubble that shows the time looks the
    // same on each run.
    message.timestamp = QDateTime(QDate(2026, 12, 17), QTime(9, 41));
    return message;
}

// Everything between the raw string delimiters is message text, so indentation and blank lines
// count. The three spaces before the dashes nest those bullets under step 2, and the colon at the
// end of the table's second rule aligns the Count column to the right. The sample ends with a long
// unbroken address in inline code, which is hard to wrap.
const char* const kAskGalleryMarkdown = R"(## Quarterly stock check

The **Yangon** warehouse is ready. Steps:

1. Count the *cold room* first
2. Then the dry store
   - rice and oil
   - spare parts

| Item | Count |
|------|------:|
| Rice | 120 |
| Oil  | 48 |

> Counts close at 5 pm.

```python
def total(rows):
    return sum(row.count for row in rows)
```

Open `https://shwepyi.example/stock/report_2026-q4?view=full&lang=en` for details.)";

// The list is taken by value because the loop writes into its elements, leaving the caller's list
// untouched. Both names are overwritten here, so setting them in the caller has no effect. The
// page has no parent and belongs to whoever called the function; the bubbles are deleted with it.
QWidget* askBubblesPage(QList<ask::AskMessageBubble::Inputs> inputs) {
    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    for (ask::AskMessageBubble::Inputs& input : inputs) {
        input.userName = QStringLiteral("Ann Lee");
        input.assistantName = QStringLiteral("Velmora AI");
        column->addWidget(new ask::AskMessageBubble(askGalleryContainer(), input, page));
    }
    // The stretch takes up the spare height, so a short list of bubbles stays at the top and is
    // not spread over the page.
    column->addStretch(1);
    return page;
}

// The helper has no parameter for attachments, so they are added to the finished message. The
// picture and the sheet differ in type, which puts an image and a plain file in the same unsent
// bubble.
ask::ChatMessage askGallerySending() {
    ask::ChatMessage sending = askGalleryMessage(true, QStringLiteral("Please check these"),
                                                 MessageType::text, MessageStatus::sending);
    Attachment picture;
    picture.id = QStringLiteral("p1");
    picture.type = AttachmentType::image;
    picture.fileName = QStringLiteral("shelf.png");
    picture.localPath = QStringLiteral("assets/images/quorvane_logo_v2.png");
    Attachment sheet;
    sheet.id = QStringLiteral("f1");
    sheet.type = AttachmentType::file;
    sheet.fileName = QStringLiteral("stock.xlsx");
    sheet.localPath = QStringLiteral("/tmp/stock.xlsx");
    sending.attachments = {picture, sheet};
    return sending;
}

// Shows an own message still being sent, an own message that failed, and an assistant answer with
// a mention. The mention is written as the name in square brackets followed by the id in round
// ones, here 11.
QWidget* askQuestionsPage() {
    return askBubblesPage({
        {.message = askGallerySending()},
        {.message = askGalleryMessage(true, QStringLiteral("Summarise the report"),
                                      MessageType::text, MessageStatus::failed)},
        {.message = askGalleryMessage(false, QStringLiteral("Ask @[Khin Thida](11) about it"))},
    });
}

// The sample is a plain char pointer, which QStringLiteral cannot take, so it is decoded from
// UTF-8 when the page is built.
QWidget* askMarkdownPage() {
    return askBubblesPage(
        {{.message = askGalleryMessage(false, QString::fromUtf8(kAskGalleryMarkdown))}});
}

// The first answer stops inside an open code fence and halfway through a tag, as text does when it
// arrives in pieces. The second is streaming but has no text yet. The third leaves streaming at
// its default and has HTML as its body where the others use Markdown.
QWidget* askStreamingPage() {
    return askBubblesPage({
        {.message = askGalleryMessage(false, QStringLiteral("Here is the plan:\n```html\n<h1>St")),
         .streaming = true},
        {.message = askGalleryMessage(false, QString()), .streaming = true},
        {.message = askGalleryMessage(
             false, QStringLiteral("<p>The <b>HTML</b> answer with a <a href=\"https://x\">link</a>"
                                   "</p>"))},
    });
}

// For the image, audio and file messages the content holds an address or a file name and not
// prose, so the type decides how it has to be read. The system message is an ordinary sentence.
QWidget* askKindsPage() {
    return askBubblesPage({
        {.message = askGalleryMessage(false, QStringLiteral("https://shwepyi.example/none.png"),
                                      MessageType::image)},
        {.message = askGalleryMessage(true, QStringLiteral("https://shwepyi.example/v.wav"),
                                      MessageType::audio)},
        {.message = askGalleryMessage(false, QStringLiteral("stock_report_final_version.pdf"),
                                      MessageType::file)},
        {.message = askGalleryMessage(false,
                                      QStringLiteral("Messages older than 7 days are "
                                                     "deleted"),
                                      MessageType::system)},
    });
}

QWidget* askCodePage() {
    auto* page = new QWidget();
    page->resize(700, 500);
    auto* column = new QVBoxLayout(page);
    column->addWidget(new ask::CodeBlockView(
        QStringLiteral("SELECT name, count FROM stock WHERE count < 10 ORDER BY count;"),
        QStringLiteral("sql"), page));
    // This block has two lines and no language name, in contrast to the single long SQL line
    // above.
    column->addWidget(
        new ask::CodeBlockView(QStringLiteral("line one\nline two"), QString(), page));
    // This row has no parent until addLayout gives it to the column, but its widgets are created
    // with the page as parent and so are owned from the start.
    auto* thinking = new QHBoxLayout();
    thinking->addWidget(new ask::ShakingIcon(
        askGalleryContainer(), QStringLiteral("assets/svgs/ai_avatar/default.svg"), page));
    thinking->addWidget(new ask::WaveColorText(QStringLiteral("Searching notes..."), page));
    thinking->addStretch(1);
    column->addLayout(thinking);
    column->addStretch(1);
    return page;
}

} // namespace

QList<GallerySection> askBubbleGallerySections() {
    return {{QStringLiteral("ask_bubble_questions"), QStringLiteral("Assistant questions"),
             askQuestionsPage},
            {QStringLiteral("ask_bubble_markdown"), QStringLiteral("Assistant Markdown answer"),
             askMarkdownPage},
            {QStringLiteral("ask_bubble_streaming"), QStringLiteral("Assistant streaming and HTML"),
             askStreamingPage},
            {QStringLiteral("ask_bubble_kinds"), QStringLiteral("Assistant bubble kinds"),
             askKindsPage},
            {QStringLiteral("ask_code_block"), QStringLiteral("Assistant code and thinking"),
             askCodePage}};
}
