/*
 * Shows one chat message as a row of avatar and framed content, and plays its voice recording.
 * build() makes the whole widget tree from inputs_; rebuild() discards that tree and builds again,
 * so inputs_, playing_ and the player are the state that outlives the widgets. While an answer
 * streams, takeStreamedText() swaps in new text and settleStreamed() turns the same widgets into
 * the finished answer; both return false and change nothing when the message does not fit.
 * contentKind_ records what content_ points to, and the static casts rely on it.
 */
#include "features/ask/presentation/widgets/ask_message_bubble.h"

#include "common_widget/buttons/copy_action_button.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/delta_content/delta_content.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/images/common_cached_image.h"
#include "core/audio/audio_gateway.h"
#include "core/audio/loading_audio_gateway.h"
#include "core/logging/dev_log.h"
#include "features/ask/presentation/widgets/ask_markdown_view.h"
#include "features/ask/presentation/widgets/streaming_text.h"
#include "features/conversation/presentation/offered/file_message_widget.h"
#include "features/conversation/presentation/offered/image_message_widget.h"
#include "features/conversation/presentation/offered/sending_attachment_stack.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/ask_texts.h"
#include "l10n/texts/shell_texts.h"
#include "shared/data_directories.h"
#include "shared/delta/delta_text.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/common/sender_avatar_color.h"
#include "utils/format/util_date_time_parser.h"
#include "utils/layout/screen_size_util.h"
#include "utils/text/mention_parser.h"

#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace ask {

namespace {

constexpr int kAskAvatarSide = 32;
constexpr int kAskImageSide = 200;
const QColor kAskCompletedGreen(0xFF4CAF50);
const QString kAskBubbleLog = QStringLiteral("AskMessageBubble");

// Keeps the alpha channel, in the #AARRGGBB form that Qt style sheets read: kAskCompletedGreen
// becomes "#ff4caf50".
QString askCssColor(const QColor& color) {
    return color.name(QColor::HexArgb);
}

// Whether `path` lies inside `folder` once both are resolved.
bool askInsideFolder(const QString& path, const QString& folder) {
    if (folder.isEmpty()) {
        return false;
    }
    // Only the folder is resolved here, so the caller must pass a canonical path. A folder that
    // does not exist resolves to an empty string, and without the isEmpty test the prefix would be
    // "/" and match every absolute Unix path. The added slash keeps siblings out: /data/app does
    // not match /data/app2/a.wav.
    const QString root = QFileInfo(folder).canonicalFilePath();
    return !root.isEmpty() && path.startsWith(root + QLatin1Char('/'));
}

QLabel* askLabel(const QString& text, const QString& style, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    // Names, file names and notes come from messages; with QLabel's automatic format, a text that
    // looks like HTML would be rendered as markup.
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(style);
    return label;
}

// The voice message's equaliser: five bars of different heights.
class AskEqualiserIcon : public QWidget {
public:
    AskEqualiserIcon(QColor color, QWidget* parent) : QWidget(parent), color_(std::move(color)) {
        setFixedSize(22, 16);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color_);
        const qreal heights[] = {6, 12, 16, 10, 7};
        for (int i = 0; i < 5; ++i) {
            // Bars are 2.5 wide at steps of 4.5, so the fifth ends at 4 * 4.5 + 2.5 = 20.5 inside
            // the width of 22. Each is centred vertically: the bar of height 6 starts at y = 5,
            // the one of height 16 fills the widget.
            painter.drawRoundedRect(QRectF(i * 4.5, (16 - heights[i]) / 2, 2.5, heights[i]), 1.2,
                                    1.2);
        }
    }

private:
    QColor color_;
};

} // namespace

AiMessageFooter::AiMessageFooter(bool completed, const QString& timeText, QWidget* parent)
    : QWidget(parent), completed_(completed) {
    const AppColorScheme& scheme = ThemeController::themeOf(parent).colorScheme;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->setSpacing(4);
    if (completed) {
        layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/check_circle_icon.svg"), 12, 12,
                                        kAskCompletedGreen, this));
        completedLabel_ = askLabel(
            AppLocalizations::orEnglish(parent).askTexts().ask_completed(),
            QStringLiteral("color:%1; font-size:10px;").arg(askCssColor(kAskCompletedGreen)), this);
        layout->addWidget(completedLabel_);
    }
    // The separator belongs to the time label, so text() can simply join the two labels, and a
    // footer without the completed label starts directly with the time.
    timeLabel_ = askLabel(
        completed ? QStringLiteral(" · ") + timeText : timeText,
        QStringLiteral("color:%1; font-size:10px;").arg(askCssColor(scheme.onSurfaceVariant())),
        this);
    timeLabel_->setObjectName(QStringLiteral("askFooterTime"));
    layout->addWidget(timeLabel_);
    layout->addStretch(1);
}

QString AiMessageFooter::text() const {
    return (completedLabel_ ? completedLabel_->text() : QString()) + timeLabel_->text();
}

AskMessageBubble::AskMessageBubble(ProviderContainer& container, Inputs inputs, QWidget* parent,
                                   TimeSource* time, PlayerFactory playerFactory)
    : QWidget(parent), container_(container), inputs_(std::move(inputs)), time_(time),
      playerFactory_(std::move(playerFactory)) {
    build();
}

// The player is created by the first tap on play, so a bubble that never played has nothing to
// dispose.
AskMessageBubble::~AskMessageBubble() {
    if (player_) {
        player_->dispose();
    }
}

// Decides both the retry button in build() and the red wash in paintEvent(). A failed answer gives
// false here and is marked by its frame's border and accessible description instead.
bool AskMessageBubble::isFailedQuestion() const {
    return inputs_.message.isMe && inputs_.message.status == MessageStatus::failed;
}

// An empty name counts as missing, so the next source is tried: the assistant's name, then the
// message's sender name, then the localized title of the Ask tab.
QString AskMessageBubble::senderLine() const {
    if (inputs_.assistantName && !inputs_.assistantName->isEmpty()) {
        return *inputs_.assistantName;
    }
    if (!inputs_.message.senderName.isEmpty()) {
        return inputs_.message.senderName;
    }
    return AppLocalizations::orEnglish(this).shellTexts().tab_ask();
}

// In effect, every path that does not start with "http" counts as SVG, and a web path does only
// when it ends in ".svg". The test is literal: a web path ending in ".svg?v=2" or ".SVG" is loaded
// as a picture.
bool AskMessageBubble::avatarIsSvg(const QString& path) {
    return path.startsWith(QLatin1String("assets/")) ||
           (path.startsWith(QLatin1String("http")) && path.endsWith(QLatin1String(".svg"))) ||
           !path.startsWith(QLatin1String("http"));
}

// Nobody waits for the result: a QCoro task starts running at the call and goes on after its local
// handle is gone.
void AskMessageBubble::openLink(const QString& href) {
    if (href.isEmpty()) {
        return;
    }
    // Answers are model and server text: only web, mail and phone links open.
    QCoro::Task<bool> opening = ExternalLinkUtil::openSafe(href);
}

// Sorts a message's content into a web address, passed on unchanged, or a local file, and gives
// nullopt for anything else. A web address needs a host; one without it falls through and is tried
// as a local path.
std::optional<AskMessageBubble::VoiceSource> AskMessageBubble::voiceSource(const QString& content) {
    const QUrl url(content);
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty()) {
        return VoiceSource{false, content};
    }
    // A file URL is decoded into a path. Content with any other scheme is kept whole, which also
    // keeps a Windows path intact, since its drive letter parses as a scheme.
    const QString local = scheme == QLatin1String("file") ? url.toLocalFile() : content;
    const QFileInfo info(local);
    if (!info.exists()) {
        return std::nullopt;
    }
    // Only a recording this app keeps while sending it: the path comes from the server.
    const QString canonical = info.canonicalFilePath();
    // The test and the returned location use the same resolved path, so a symbolic link inside an
    // app folder that points outside it is judged by its target and refused.
    if (askInsideFolder(canonical, appDataDirectory()) ||
        askInsideFolder(canonical, appTemporaryDirectory())) {
        return VoiceSource{true, canonical};
    }
    return std::nullopt;
}

// Needs a widget without a layout, because Qt refuses a second one; rebuild() deletes the old
// layout for this reason. Inside the frame the order is sender name, attachments, copy button,
// content, footer, and settleStreamed() relies on it when it adds its own copy button and footer.
void AskMessageBubble::build() {
    const ChatMessage& message = inputs_.message;
    const bool own = message.isMe;
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout();
    row->setSpacing(8);
    row_ = row;
    outer->addLayout(row);

    frame_ = new QFrame(this);
    frame_->setObjectName(QStringLiteral("askBubble"));
    const AppThemeData& theme = ThemeController::themeOf(this);
    const AppColorScheme& scheme = theme.colorScheme;
    // A failed question, or an answer cut short.
    const QColor border =
        message.status == MessageStatus::failed ? scheme.error : appColors(this).divider;
    const bool voice = message.type == MessageType::audio;
    // The id selector keeps the border and background from spreading to the labels inside the
    // frame. The single corner radius comes after the general one and overrides it, so the 4 px
    // corner sits at the avatar's side. A voice message has no border, even when it failed.
    frame_->setStyleSheet(
        QStringLiteral("#askBubble { background:%1; border:%2; border-radius:12px; %3 }")
            .arg(askCssColor(scheme.surface),
                 voice ? QStringLiteral("none")
                       : QStringLiteral("1px solid %1").arg(askCssColor(border)),
                 own ? QStringLiteral("border-bottom-right-radius:4px;")
                     : QStringLiteral("border-bottom-left-radius:4px;")));
    auto* inside = new QVBoxLayout(frame_);
    inside->setContentsMargins(12, 10, 12, 10);
    inside->setSpacing(6);

    if (!own) {
        QLabel* name =
            askLabel(senderLine(),
                     QStringLiteral("color:%1; font-size:12px; font-weight:bold;")
                         .arg(askCssColor(theme.isDark() ? scheme.onSurface : QColor(0xFF1D2AA6))),
                     frame_);
        name->setObjectName(QStringLiteral("askSenderName"));
        inside->addWidget(name);
    }
    if (!message.attachments.isEmpty()) {
        buildAttachments(inside);
    }
    const bool textMessage = message.type == MessageType::text;
    // A streaming answer gets no copy button yet; settleStreamed() adds it once the text is
    // complete.
    if (textMessage && !message.content.isEmpty() && !inputs_.streaming) {
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        copy_ = new CopyActionButton([this] { copyMessage(); }, texts.copy(), frame_);
        inside->addWidget(copy_, 0, Qt::AlignRight);
    }
    content_ = buildContent();
    // There is no content widget for an empty text that is not streaming, for example a message
    // made of attachments alone.
    if (content_) {
        inside->addWidget(content_);
    }
    if (!own) {
        // An answer cut short never reads as completed.
        const bool completed = textMessage && !message.content.isEmpty() && !inputs_.streaming &&
                               message.status != MessageStatus::failed;
        // While streaming, or after a failure, the footer holds the time alone. Its completed
        // state is fixed at construction, which is why settleStreamed() replaces the footer
        // instead of updating it.
        footer_ = new AiMessageFooter(
            completed, UtilDateTimeParser::formatClockTimeAmPm(message.timestamp), frame_);
        inside->addWidget(footer_);
        if (message.status == MessageStatus::failed) {
            // The red border alone says nothing to a screen reader.
            const QString cutShort = AppLocalizationsExt::resolve_api_error(
                AppLocalizations::orEnglish(this), QStringLiteral("failed_to_get_llm_response"));
            frame_->setAccessibleDescription(cutShort);
            footer_->setAccessibleDescription(cutShort);
        }
    }

    avatar_ = buildAvatar();
    // The stretch takes the free width: placed first it pushes an own message to the right, placed
    // last it keeps an answer on the left. The avatar is at the outer edge in both cases.
    if (own) {
        row->addStretch(1);
        if (isFailedQuestion()) {
            retry_ = new InkIconButton(QStringLiteral("assets/svgs/refresh_icon.svg"), this);
            retry_->setObjectName(QStringLiteral("askRetry"));
            retry_->setIconColor(scheme.error);
            retry_->setIconSize(18);
            retry_->setCornerRadius(8);
            retry_->setBoxSize(QSizeF(30, 30));
            retry_->setToolTip(AppLocalizations::orEnglish(this).retry());
            retry_->setAccessibleName(retry_->toolTip());
            // The callback is looked up in inputs_ at the tap, and without one the tap does
            // nothing.
            retry_->setOnTap([this] {
                if (inputs_.onRetry) {
                    inputs_.onRetry();
                }
            });
            row->addWidget(retry_, 0, Qt::AlignVCenter);
        }
        row->addWidget(frame_, 0, Qt::AlignBottom);
        row->addWidget(avatar_, 0, Qt::AlignBottom);
    } else {
        row->addWidget(avatar_, 0, Qt::AlignBottom);
        row->addWidget(frame_, 0, Qt::AlignBottom);
        row->addStretch(1);
    }
    applyWidth();
}

// Needs row_ and frame_, so build() calls it last; resizing and showing call it again to follow
// the current width. A width of 1000 that is not narrow gives side margins of 60 and a frame of at
// most 700; a narrow one of 400 gives no side margins and at most 340.
void AskMessageBubble::applyWidth() {
    const double width = ScreenSizeUtil::getScreenWidth(this);
    narrow_ = width < narrowBelowPx;
    const int margin = narrow_ ? 0 : 60;
    row_->setContentsMargins(margin, 4, margin, 4);
    frame_->setMaximumWidth(int(width * (narrow_ ? 0.85 : 0.70)));
}

void AskMessageBubble::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The localized texts are written into the labels when they are built, so a new language needs
    // new widgets.
    if (event->type() == QEvent::LanguageChange) {
        rebuild();
    }
}

void AskMessageBubble::rebuild() {
    // Deleting the layout also deletes the nested row but none of the widgets, so the loop below
    // has to remove those.
    delete layout();
    // Direct children are enough, as each takes its own children along. They are detached at once,
    // so they no longer belong to the bubble, but freed only from the event loop, so a child whose
    // handler is still running is not destroyed under it.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        child->hide();
        child->setParent(nullptr);
        child->deleteLater();
    }
    // build() sets several of these only for certain messages, such as retry_, copy_, footer_ and
    // playButton_. Without the reset they would keep pointing at widgets about to be freed.
    row_ = nullptr;
    frame_ = nullptr;
    content_ = nullptr;
    copy_ = nullptr;
    retry_ = nullptr;
    footer_ = nullptr;
    avatar_ = nullptr;
    playButton_ = nullptr;
    attachments_.clear();
    contentKind_ = ContentKind::none;
    build();
    // A new play button starts with the play sign. The player and playing_ survive the rebuild, so
    // this restores the pause sign when a recording is running.
    setPlaying(playing_);
}

void AskMessageBubble::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyWidth();
}

void AskMessageBubble::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    applyWidth();
}

// Only a failed question is painted: a faint error tint at 8 % opacity over the whole row, margins
// included, with the frame and avatar drawn on top of it as child widgets.
void AskMessageBubble::paintEvent(QPaintEvent*) {
    if (!isFailedQuestion()) {
        return;
    }
    QColor wash = ThemeController::themeOf(this).colorScheme.error;
    wash.setAlphaF(0.08f);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    painter.fillPath(path, wash);
}

QWidget* AskMessageBubble::buildAvatar() {
    const ChatMessage& message = inputs_.message;
    if (message.isMe) {
        // Picture and name are chosen as a pair, so that the background colour derived from the
        // name fits the picture's owner. The message's own avatar goes with its sender name; when
        // it is missing or empty, the avatar and name from the inputs are used together.
        const bool ownPicture = message.senderAvatar && !message.senderAvatar->isEmpty();
        const QString picture =
            ownPicture ? *message.senderAvatar : inputs_.userAvatar.value_or(QString());
        const QString name = ownPicture ? message.senderName : inputs_.userName;
        auto* avatar = new CommonCachedAvatar(container_, picture, 16, name, this);
        avatar->setBackgroundColor(senderAvatarColor(name));
        avatar->setObjectName(QStringLiteral("askUserAvatar"));
        return avatar;
    }
    const QString path = inputs_.assistantAvatar && !inputs_.assistantAvatar->isEmpty()
                             ? *inputs_.assistantAvatar
                             : QStringLiteral("assets/svgs/ai_avatar/default.svg");
    if (avatarIsSvg(path)) {
        auto* svg = new CommonSvg(path, kAskAvatarSide, kAskAvatarSide, QColor(), this);
        svg->setObjectName(QStringLiteral("askAssistantAvatar"));
        return svg;
    }
    auto* image = new CommonCachedImage(container_, path, this);
    image->setObjectName(QStringLiteral("askAssistantAvatar"));
    image->setWidth(kAskAvatarSide);
    image->setHeight(kAskAvatarSide);
    image->setFit(CommonSvgFit::cover);
    // Half the side, 32 / 2.0 = 16, rounds the square into a circle.
    image->setBorderRadius(CornerRadii::all(kAskAvatarSide / 2.0));
    return image;
}

// Updates the running answer in place. It works only while streaming: once settleStreamed() has
// cleared that flag, each further call returns false.
bool AskMessageBubble::takeStreamedText(const ChatMessage& message) {
    if (!inputs_.streaming || contentKind_ != ContentKind::streaming || !content_ ||
        message.type != MessageType::text) {
        return false;
    }
    // Giving the copy the old content makes the comparison cover everything except the content. If
    // the status or another compared field changed too, the widgets built from it would be out of
    // date, so the call is refused.
    ChatMessage sameText = message;
    sameText.content = inputs_.message.content;
    if (!(sameText == inputs_.message)) {
        return false;
    }
    inputs_.message = message;
    static_cast<StreamingText*>(content_)->setText(deltaPreviewText(message.content));
    return true;
}

// Finishes a streamed answer without building it anew. The conditions cover what this method
// leaves untouched: the side the bubble sits on, the sender label and the attachments must be the
// same as a fresh build would give.
bool AskMessageBubble::settleStreamed(const ChatMessage& message) {
    const ChatMessage& was = inputs_.message;
    // An answer cut short is built anew, with its failed look.
    if (!inputs_.streaming || contentKind_ != ContentKind::streaming || !content_ ||
        message.status == MessageStatus::failed || message.type != MessageType::text ||
        was.type != MessageType::text || message.isMe || was.isMe ||
        message.senderName != was.senderName || message.content.isEmpty() ||
        !message.attachments.isEmpty() || !was.attachments.isEmpty()) {
        return false;
    }
    const QString text = deltaPreviewText(message.content);
    // These checks come before the first change, so a refusal leaves the streaming state whole. A
    // finished text with mentions or one that is HTML needs another kind of widget and is refused
    // here.
    auto* inside = qobject_cast<QBoxLayout*>(frame_->layout());
    if (!inside || inside->indexOf(content_) < 0 ||
        textContentKind(text) != ContentKind::markdown) {
        return false;
    }
    inputs_.message = message;
    inputs_.streaming = false;
    // The streamed text stays where it is (moving it to another parent would restyle every
    // run of it); it becomes the finished answer's Markdown.
    auto* streamed = static_cast<StreamingText*>(content_);
    streamed->finish(text);
    // From here content_ is the Markdown view owned by the streaming widget, while the frame's
    // layout still holds the streaming widget itself. The position below is therefore looked up
    // with streamed, not with content_.
    content_ = streamed->view();
    contentKind_ = ContentKind::markdown;
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    copy_ = new CopyActionButton([this] { copyMessage(); }, texts.copy(), frame_);
    inside->insertWidget(inside->indexOf(streamed), copy_, 0, Qt::AlignRight);
    // A child created under a parent already on screen is not shown right away, so both new
    // widgets are shown explicitly.
    copy_->show();
    if (footer_) {
        inside->removeWidget(footer_);
        footer_->hide();
        footer_->setParent(nullptr);
        footer_->deleteLater();
    }
    footer_ = new AiMessageFooter(true, UtilDateTimeParser::formatClockTimeAmPm(message.timestamp),
                                  frame_);
    inside->addWidget(footer_);
    footer_->show();
    return true;
}

// Mentions win over HTML, so markup that contains a mention is shown as mention text. Otherwise
// only the first and last characters count: "<p>Hi</p>" is HTML, while "<b>Hi</b> there" and an
// empty text are Markdown.
AskMessageBubble::ContentKind AskMessageBubble::textContentKind(const QString& text) {
    for (const MentionSegment& segment : parseMentions(text)) {
        if (segment.isMention()) {
            return ContentKind::mention;
        }
    }
    const QString trimmed = text.trimmed();
    if (trimmed.startsWith(QLatin1Char('<')) && trimmed.endsWith(QLatin1Char('>'))) {
        return ContentKind::html;
    }
    return ContentKind::markdown;
}

QWidget* AskMessageBubble::buildContent() {
    const ChatMessage& message = inputs_.message;
    switch (message.type) {
    case MessageType::text:
        // An empty text still gets its widget while streaming, because takeStreamedText() needs
        // one to write the first words into.
        if (message.content.isEmpty() && !inputs_.streaming) {
            return nullptr;
        }
        return buildTextContent(deltaPreviewText(message.content));
    case MessageType::image:
        return buildImageContent();
    case MessageType::audio:
        return buildVoiceContent();
    case MessageType::file:
        return buildFileContent();
    case MessageType::system:
        return buildSystemContent();
    }
    return nullptr;
}

QWidget* AskMessageBubble::buildTextContent(const QString& text) {
    const AskLinkAction link = [](const QString&, const QString& href, const QString&) {
        openLink(href);
    };
    // Streaming comes before the choice of kind, because a partial text can still change kind:
    // "<p>Hi" becomes HTML only with its last character. settleStreamed() decides once the text is
    // complete.
    if (inputs_.streaming) {
        contentKind_ = ContentKind::streaming;
        return new StreamingText(text, link, frame_, time_);
    }
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    const ContentKind kind = textContentKind(text);
    if (kind == ContentKind::mention) {
        contentKind_ = ContentKind::mention;
        DeltaContentOptions options;
        options.content = text;
        options.messageId = inputs_.message.id;
        options.style.setFont(withTextStyle(QFont(), appTextTheme().bodyMedium));
        options.style.setForeground(scheme.onSurface);
        return new DeltaContent(&container_, options, frame_);
    }
    if (kind == ContentKind::html) {
        contentKind_ = ContentKind::html;
        auto* html = new AskTextBlock(true, link, frame_);
        // The message's HTML knows nothing of the theme, so the text and link colours are handed
        // over as a style sheet. They are fixed at this moment.
        html->setBlockHtml(
            text, QStringLiteral("body { margin:0px; padding:0px; font-size:14px; "
                                 "color:%1; } a { color:%2; "
                                 "text-decoration:underline; }")
                      .arg(askCssColor(scheme.onSurface), askCssColor(appColors(this).accent)));
        return html;
    }
    contentKind_ = ContentKind::markdown;
    auto* markdown = new AskMarkdownView(true, link, frame_);
    markdown->setMarkdown(text);
    return markdown;
}

QWidget* AskMessageBubble::buildImageContent() {
    contentKind_ = ContentKind::image;
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    auto* image = new CommonCachedImage(container_, inputs_.message.content, frame_);
    image->setObjectName(QStringLiteral("askImage"));
    image->setWidth(kAskImageSide);
    image->setHeight(kAskImageSide);
    image->setFit(CommonSvgFit::cover);
    image->setBorderRadius(CornerRadii::all(8));
    // The width is in device pixels, so the picture stays sharp on dense screens: 200 at a ratio
    // of 2 gives 400. Rounding up avoids decoding below the shown size at fractional ratios.
    image->setDecodeWidth(int(std::ceil(kAskImageSide * devicePixelRatioF())));
    auto* placeholder = new QWidget();
    placeholder->setFixedSize(kAskImageSide, 100);
    placeholder->setStyleSheet(QStringLiteral("background:%1; border-radius:8px;")
                                   .arg(askCssColor(scheme.surfaceContainer())));
    image->setPlaceholder(placeholder);
    auto* error = new QWidget();
    error->setFixedSize(kAskImageSide, 100);
    auto* errorLayout = new QVBoxLayout(error);
    errorLayout->setAlignment(Qt::AlignCenter);
    errorLayout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/broken_image_icon.svg"), 24,
                                         24, scheme.onSurfaceVariant(), error),
                           0, Qt::AlignHCenter);
    QLabel* failed =
        askLabel(AppLocalizations::orEnglish(this).askTexts().ask_failed_to_load_image(),
                 QStringLiteral("font-size:12px;"), error);
    failed->setObjectName(QStringLiteral("askImageFailed"));
    errorLayout->addWidget(failed, 0, Qt::AlignHCenter);
    image->setErrorWidget(error);
    return image;
}

QWidget* AskMessageBubble::buildVoiceContent() {
    contentKind_ = ContentKind::voice;
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    auto* box = new QWidget(frame_);
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    playButton_ = new QToolButton(box);
    playButton_->setObjectName(QStringLiteral("askVoicePlay"));
    playButton_->setFixedSize(32, 32);
    playButton_->setText(QStringLiteral("▶"));
    playButton_->setCursor(Qt::PointingHandCursor);
    playButton_->setStyleSheet(QStringLiteral("QToolButton { border-radius:16px; background:%1; "
                                              "color:%2; border:none; }")
                                   .arg(askCssColor(QColor(0xFF1D2AA6)), askCssColor(Qt::white)));
    // The click does not wait for the coroutine, which may outlast the bubble; toggleVoice()
    // checks for that itself.
    connect(playButton_, &QToolButton::clicked, this,
            [this] { QCoro::Task<void> tapping = toggleVoice(); });
    layout->addWidget(playButton_);
    layout->addWidget(new AskEqualiserIcon(scheme.onSurfaceVariant(), box));
    layout->addWidget(askLabel(AppLocalizations::orEnglish(this).reply_quote_voice_message(),
                               QStringLiteral("font-size:13px;"), box));
    return box;
}

QWidget* AskMessageBubble::buildFileContent() {
    contentKind_ = ContentKind::file;
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    auto* box = new QFrame(frame_);
    box->setObjectName(QStringLiteral("askFile"));
    box->setStyleSheet(QStringLiteral("#askFile { background:%1; border-radius:8px; }")
                           .arg(askCssColor(scheme.surfaceContainerLow())));
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(new CommonSvg(QStringLiteral("assets/svgs/file_attachment_icon.svg"), 20, 20,
                                    QColor(), box));
    // The label is created empty because shortening the name needs the label's own font metrics.
    // The name is cut to 220 px, and the tooltip keeps it in full.
    QLabel* name = askLabel(QString(), QStringLiteral("text-decoration:underline;"), box);
    name->setObjectName(QStringLiteral("askFileName"));
    name->setText(name->fontMetrics().elidedText(inputs_.message.content, Qt::ElideRight, 220));
    name->setToolTip(inputs_.message.content);
    layout->addWidget(name, 1);
    return box;
}

QWidget* AskMessageBubble::buildSystemContent() {
    contentKind_ = ContentKind::system;
    const AppColorScheme& scheme = ThemeController::themeOf(this).colorScheme;
    QLabel* note = askLabel(
        inputs_.message.content,
        QStringLiteral("font-style:italic; font-size:12px; color:%1; "
                       "background:%2; border-radius:16px; padding:4px 12px;")
            .arg(askCssColor(scheme.onSurfaceVariant()), askCssColor(scheme.surfaceContainer())),
        frame_);
    note->setObjectName(QStringLiteral("askSystemNote"));
    note->setAlignment(Qt::AlignCenter);
    note->setWordWrap(true);
    return note;
}

// One attachment with a local path switches the whole message to stacks, images first and the
// others after them. A document, an uploaded image and a local image thus become one stack of two
// images and one with the document. With no local path, each attachment gets its own widget in
// message order.
void AskMessageBubble::buildAttachments(QBoxLayout* into) {
    const ChatMessage& message = inputs_.message;
    bool sending = false;
    for (const Attachment& attachment : message.attachments) {
        sending = sending || (attachment.localPath && !attachment.localPath->isEmpty());
    }
    if (sending) {
        QList<Attachment> images;
        QList<Attachment> others;
        for (const Attachment& attachment : message.attachments) {
            (attachment.type == AttachmentType::image ? images : others).append(attachment);
        }
        // Separate from the local path test: a message whose sending failed can still carry local
        // paths, and its stacks are then built with this flag off.
        const bool isSending = message.status == MessageStatus::sending;
        for (const QList<Attachment>& group : {images, others}) {
            if (group.isEmpty()) {
                continue;
            }
            auto* stack = new SendingAttachmentStack(container_, group, isSending, frame_);
            attachments_.append(stack);
            into->addWidget(stack);
        }
        return;
    }
    for (const Attachment& attachment : message.attachments) {
        QWidget* widget = nullptr;
        if (attachment.type == AttachmentType::image) {
            ImageMessageWidget::Inputs image;
            image.attachment = attachment;
            image.isOwn = message.isMe;
            widget = new ImageMessageWidget(container_, image, frame_);
        } else {
            FileMessageWidget::Inputs file;
            file.attachment = attachment;
            file.isOwn = message.isMe;
            widget = new FileMessageWidget(container_, file, frame_);
        }
        attachments_.append(widget);
        into->addWidget(widget);
    }
}

// Takes the text from the message, not from the widgets, so mention tokens can be removed and the
// Markdown signs stay. Since it reads inputs_ at the tap, the button always copies the current
// message. With nothing to copy, the clipboard is left alone and no toast appears.
void AskMessageBubble::copyMessage() {
    const QString text = deltaPreviewText(inputs_.message.content.trimmed());
    if (text.isEmpty()) {
        return;
    }
    QGuiApplication::clipboard()->setText(stripMentionTokens(text));
    AppToast::show(AppLocalizations::orEnglish(this).message_copied());
}

void AskMessageBubble::setPlaying(bool playing) {
    playing_ = playing;
    // rebuild() calls this for messages of all types, and only a voice message has the button.
    if (playButton_) {
        playButton_->setText(playing ? QStringLiteral("❚❚") : QStringLiteral("▶"));
    }
}

// Starts the recording, or stops it when it is playing. There is no pausing: the tap after a stop
// goes through loading again.
QCoro::Task<void> AskMessageBubble::toggleVoice() {
    const QString content = inputs_.message.content;
    if (content.isEmpty()) {
        co_return;
    }
    // The bubble can be destroyed during any co_await, so each use of a member after one is
    // guarded by self. The failure text is fetched now, so that the catch block does not need the
    // bubble for it.
    QPointer<AskMessageBubble> self(this);
    const QString failurePrefix =
        AppLocalizations::orEnglish(this).askTexts().ask_failed_to_play_voice();
    try {
        // The player is made once and kept, and its signals are connected only here; connecting
        // them on each tap would run the handlers several times per signal.
        if (!player_) {
            player_ = playerFactory_ ? playerFactory_() : std::make_unique<LoadingAudioGateway>();
            connect(player_.get(), &AudioGateway::completed, this, [this] { setPlaying(false); });
            connect(player_.get(), &AudioGateway::failed, this,
                    [this, failurePrefix](const QString& reason) {
                        setPlaying(false);
                        AppToast::show(failurePrefix + reason, {.isError = true});
                    });
        }
        AudioGateway* player = player_.get();
        if (playing_) {
            QCoro::Task<void> stopping = player->stop();
            co_await stopping;
            if (self) {
                setPlaying(false);
            }
            co_return;
        }
        const std::optional<VoiceSource> source = voiceSource(content);
        if (!source) {
            // Thrown so that a refused source takes the same way as a player error: the catch
            // below logs it and shows it in a toast.
            throw std::runtime_error("the recording is neither an app file nor a web address");
        }
        QCoro::Task<void> loading = source->isFile ? player->setFilePath(source->location)
                                                   : player->setUrl(source->location);
        co_await loading;
        // The player belongs to the bubble and is gone with it, so the raw pointer must not be
        // used past this point without the check.
        if (!self) {
            co_return;
        }
        QCoro::Task<void> starting = player->resume();
        co_await starting;
        if (self) {
            // Set only after resume() has finished, so a failed start leaves the play sign in
            // place.
            setPlaying(true);
        }
    } catch (const std::exception& error) {
        // The log line is a fixed text without the reason or the location. It is written even when
        // the bubble is gone, while the toast needs the bubble to exist.
        devLog(QStringLiteral("voice playback failed"), kAskBubbleLog);
        if (self) {
            AppToast::show(failurePrefix + QString::fromUtf8(error.what()), {.isError = true});
        }
    }
}

} // namespace ask
