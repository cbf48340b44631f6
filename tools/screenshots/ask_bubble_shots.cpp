/*
 * Saves the assistant's message bubbles at two widths in each look, then a code block and its HTML
 * preview in light English. A scrollable page is built afresh for every bubble picture, after look
 * and width are set, and holds six sample messages. The voice bubble gets a player that does
 * nothing, so it can be switched to playing without sound. The window's width and the first look
 * are restored before the code block part begins.
 */
#include "ask_bubble_shots.h"

#include "shot_settle.h"

#include "core/audio/audio_gateway.h"
#include "core/session/app_keys.h"
#include "features/ask/presentation/widgets/ask_message_bubble.h"
#include "features/ask/presentation/widgets/code_block_builder.h"
#include "framework/navigation/navigator.h"
#include "framework/navigation/page_route.h"
#include "framework/state/provider_container.h"
#include "my_app.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Plays nothing, so the voice bubble shows its playing state without sound.
class SilentShotPlayer final : public AudioGateway {
public:
    // Every operation completes at once and without an error, so the bubble's own state moves on
    // as if playback had started.
    QCoro::Task<void> setUrl(QString) override { co_return; }
    QCoro::Task<void> setFilePath(QString) override { co_return; }
    QCoro::Task<void> resume() override { co_return; }
    QCoro::Task<void> pause() override { co_return; }
    QCoro::Task<void> stop() override { co_return; }
    // No value means the length is unknown; no sound file is opened to find one.
    QCoro::Task<std::optional<std::chrono::milliseconds>> duration() override {
        co_return std::nullopt;
    }
    void dispose() override {}
};

// The id is derived from the content, so samples need different texts to be told apart; the same
// text always gives the same id within a run.
ask::ChatMessage shotAskMessage(bool own, const QString& content,
                                MessageType type = MessageType::text,
                                MessageStatus status = MessageStatus::read) {
    ask::ChatMessage message;
    message.id = QStringLiteral("shot-%1").arg(qHash(content));
    message.isMe = own;
    message.senderName = own ? QStringLiteral("Ann Lee") : QString();
    message.content = content;
    message.type = type;
    message.status = status;
    // A fixed time keeps the printed clock the same from one run to the next.
    message.timestamp = QDateTime(QDate(2026, 12, 17), QTime(9, 41));
    return message;
}

// Returns a page without a parent, which the caller hands to a route. The bubbles belong to body,
// and body belongs to the scroll area once setWidget is called.
QWidget* shotAskPage(ProviderContainer& container) {
    auto* page = new QWidget();
    auto* scroll = new QScrollArea(page);
    auto* outer = new QVBoxLayout(page);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(scroll);
    auto* body = new QWidget();
    auto* column = new QVBoxLayout(body);
    // An own message still being sent, with one image and one file, shows both kinds of attachment
    // in their sending state.
    ask::ChatMessage sending = shotAskMessage(true, QStringLiteral("Please check these two"),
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
    // One entry for each case to show. The third answer stops inside an unclosed code fence, at
    // sum(rows, as a half-received answer does, and is marked as streaming.
    const QList<ask::AskMessageBubble::Inputs> inputs{
        {.message = sending},
        {.message = shotAskMessage(false, QStringLiteral("## Plan\n\n- Count the **cold room**\n"
                                                         "- Then the dry store\n\n| Store | "
                                                         "Items |\n|---|---:|\n| Cold | 120 |"))},
        {.message = shotAskMessage(false, QStringLiteral("Here it is:\n```python\ndef total(rows):"
                                                         "\n    return sum(rows")),
         .streaming = true},
        {.message = shotAskMessage(true, QStringLiteral("Summarise the report"), MessageType::text,
                                   MessageStatus::failed)},
        {.message = shotAskMessage(true, QStringLiteral("https://shwepyi.example/v.wav"),
                                   MessageType::audio)},
        {.message = shotAskMessage(false, QStringLiteral("Messages older than 7 days are deleted"),
                                   MessageType::system)},
    };
    // Each entry is copied, since the list is constant and the names still have to be filled in.
    for (ask::AskMessageBubble::Inputs input : inputs) {
        input.userName = QStringLiteral("Ann Lee");
        input.assistantName = QStringLiteral("Velmora AI");
        // The bubble takes a factory and not a player, so each bubble makes its own silent one.
        auto* bubble = new ask::AskMessageBubble(
            container, input, body, nullptr, [] { return std::make_unique<SilentShotPlayer>(); });
        column->addWidget(bubble);
        // Only the single audio sample is toggled, which puts it in the playing state before the
        // picture.
        if (input.message.type == MessageType::audio) {
            QCoro::Task<void> playing = bubble->toggleVoice();
        }
    }
    column->addStretch(1);
    // Set after the column layout is in place; Qt does not show a widget whose layout is added
    // later.
    scroll->setWidget(body);
    // Lets body follow the width of the view, so the bubbles wrap anew at the narrow size.
    scroll->setWidgetResizable(true);
    return page;
}

} // namespace

// Returns false without a navigator; otherwise all pictures are tried and the result is true only
// if each one was saved.
bool saveAskBubbleShots(QWidget& window, MyApp& app, ProviderContainer& container,
                        const std::function<bool(QWidget&, const QString&)>& save) {
    Navigator* navigator = navigatorKey.currentState();
    if (!navigator) {
        return false;
    }
    const QSize wide = window.size();
    bool ok = true;
    for (const bool narrow : {false, true}) {
        for (const ShotLook& look : kShotLooks) {
            look.apply(app);
            // Narrow changes the width alone, to 560, and keeps the height.
            window.resize(narrow ? QSize(560, wide.height()) : wide);
            navigator->push(new PageRoute(shotAskPage(container)));
            settleFor(400);
            ok = save(window, QStringLiteral("ask_bubbles") +
                                  (narrow ? QStringLiteral("_narrow") : QString()) +
                                  look.suffix()) &&
                 ok;
            navigator->popUntilFirst();
            settleFor(100);
        }
    }
    window.resize(wide);
    kShotLooks[0].apply(app);

    auto* page = new QWidget();
    auto* column = new QVBoxLayout(page);
    auto* html = new ask::CodeBlockView(
        QStringLiteral("<h2>Stock summary</h2>\n<p>All <b>168</b> items counted.</p>"),
        QStringLiteral("html"), page);
    column->addWidget(html);
    column->addStretch(1);
    navigator->push(new PageRoute(page));
    settleFor(300);
    ok = save(window, QStringLiteral("ask_code_block_light_en")) && ok;
    // The preview is a widget of its own and appears some time after this call, hence the wait.
    html->runCode();
    settleUntil([html] { return html->preview() != nullptr; }, 1000);
    settleFor(300);
    // The preview itself is saved, not the window. Without a preview the save is skipped and the
    // result becomes false.
    ok = (html->preview() && save(*html->preview(), QStringLiteral("ask_html_preview_light_en"))) &&
         ok;
    // The preview is not a page on the navigator, so it is closed here before the pop below.
    if (html->preview()) {
        html->preview()->close();
    }
    navigator->popUntilFirst();
    settleFor(200);
    return ok;
}
