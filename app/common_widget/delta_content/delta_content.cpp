#include "common_widget/delta_content/delta_content.h"

#include "common_widget/delta_content/copy_menu_popup.h"
#include "common_widget/delta_content/delta_content_providers.h"
#include "common_widget/delta_content/delta_rendering.h"
#include "common_widget/delta_content/delta_rendering_pool.h"
#include "common_widget/delta_content/link_copy_menu_item_body.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/rich_text/rich_text_embeds.h"
#include "core/logging/dev_log.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/widgets_texts.h"
#include "shared/delta/mention_embed.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/common/external_link_util.h"
#include "utils/layout/screen_size_util.h"

#include "framework/state/provider_container.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QCoroTask>
#include <QEvent>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QUrl>

#include <cmath>
#include <exception>

namespace {

constexpr char kSelectionAreaProperty[] = "velmoraSelectionArea";
// The application's body text size: a larger control font scales the content.
constexpr double kDeltaBodyPx = 14.0;
constexpr int kLinkMenuWidth = 200;

QString kindName(LinkKind kind) {
    switch (kind) {
    case LinkKind::url:
        return QStringLiteral("url");
    case LinkKind::email:
        return QStringLiteral("email");
    case LinkKind::phone:
        return QStringLiteral("phone");
    case LinkKind::none:
        break;
    }
    return QStringLiteral("none");
}

void toastLaunchFailed(const QPointer<DeltaContent>& self) {
    if (!self) {
        return;
    }
    AppToast::Options options;
    options.isError = true;
    AppToast::show(AppLocalizations::orEnglish(self).no_app_found_to_open_this(), options);
}

// A delta's own link: opened as written, through the opener that refuses
// unsafe schemes.
QCoro::Task<void> openDeltaLink(QPointer<DeltaContent> self, QString target) {
    auto opening = ExternalLinkUtil::openSafe(target);
    const bool opened = co_await opening;
    if (!opened) {
        toastLaunchFailed(self);
    }
}

// A link found in the text: a web address as written, a mailto: address or a
// tel: number without its spaces and hyphens.
QCoro::Task<void> launchDetectedLink(QPointer<DeltaContent> self, QString text, LinkKind kind) {
    QUrl address;
    switch (kind) {
    case LinkKind::url:
        address = QUrl(text, QUrl::StrictMode);
        if (!address.isValid()) {
            co_return;
        }
        break;
    case LinkKind::email:
        address.setScheme(QStringLiteral("mailto"));
        address.setPath(text);
        break;
    case LinkKind::phone: {
        QString number = text;
        number.remove(QLatin1Char('-'));
        number.removeIf([](QChar c) { return c.isSpace(); });
        address.setScheme(QStringLiteral("tel"));
        address.setPath(number);
        break;
    }
    case LinkKind::none:
        co_return;
    }
    bool opened = false;
    try {
        auto launching = ExternalLinkUtil::open(address.toString());
        opened = co_await launching;
    } catch (const std::exception& error) {
        devLogAs<DeltaContent>(QStringLiteral("Failed to launch %1 link: %2")
                                   .arg(kindName(kind), QString::fromUtf8(error.what())));
    }
    if (!opened) {
        toastLaunchFailed(self);
    }
}

} // namespace

DeltaContent::DeltaContent(ProviderContainer* container, DeltaContentOptions options,
                           QWidget* parent)
    : QWidget(parent), container_(container), options_(std::move(options)) {
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Right clicks come here as presses and releases, never to a parent's menu.
    setContextMenuPolicy(Qt::PreventContextMenu);
    readTextScale();
    if (container_) {
        pool_ = container_->read(deltaRenderingPoolProvider);
        userId_ = container_->read(signedInUserIdProvider);
        selectingId_ = container_->read(selectingMessageIdProvider).state();
        container_->listen(signedInUserIdProvider, this, [this](const std::optional<QString>& id) {
            userId_ = id;
            rebuild();
        });
        container_->listen(selectingMessageIdProvider, this,
                           [this](const std::optional<QString>& id) {
                               const bool wasOpen = actionMenuOpen();
                               selectingId_ = id;
                               if (actionMenuOpen() != wasOpen) {
                                   rebuild();
                               }
                           });
    }
    connect(&ThemeController::instance(), &ThemeController::themeChanged, this,
            &DeltaContent::rebuild);
    rebuild();
}

DeltaContent::~DeltaContent() {
    if (pool_ && options_.reuseRendering && rendering_ && key_) {
        clearSelection();
        pool_->put(*key_, renderedFont_, std::move(rendering_));
    }
}

void DeltaContent::setOptions(DeltaContentOptions options) {
    options_ = std::move(options);
    rebuild();
}

void DeltaContent::setContent(const QString& content) {
    options_.content = content;
    rebuild();
}

void DeltaContent::setSelectionArea(QWidget* area, bool isArea) {
    area->setProperty(kSelectionAreaProperty, isArea);
}

bool DeltaContent::actionMenuOpen() const {
    return options_.messageId && selectingId_ && *selectingId_ == *options_.messageId;
}

bool DeltaContent::insideSelectionArea() const {
    // The mark is a dynamic property: reading it by name would first search every declared
    // property of each ancestor's class, for ancestors that mostly carry no dynamic ones.
    for (const QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        if (!ancestor->dynamicPropertyNames().isEmpty() &&
            ancestor->property(kSelectionAreaProperty).toBool()) {
            return true;
        }
    }
    return false;
}

bool DeltaContent::decideSelectable() const {
    if (!options_.selectable || insideSelectionArea()) {
        return false;
    }
    if (options_.alwaysSelectable || ScreenSizeUtil::isDesktopSize(this)) {
        return true;
    }
    return actionMenuOpen();
}

void DeltaContent::readTextScale() {
    const QFont inherited = font();
    const double pixels = inherited.pixelSize() > 0 ? inherited.pixelSize()
                                                    : inherited.pointSizeF() * logicalDpiY() / 72.0;
    // Two decimals: equal fonts must give equal keys.
    textScale_ = std::round(pixels / kDeltaBodyPx * 100.0) / 100.0;
}

void DeltaContent::rebuild() {
    selectable_ = decideSelectable();
    const AppThemeData& theme = ThemeController::themeOf(this);
    DeltaCacheKey key{options_.content,
                      options_.prefix,
                      options_.maxLines,
                      options_.overflow,
                      options_.leading,
                      options_.style,
                      options_.chipsInPreview,
                      options_.chipVerticalPadding,
                      options_.mentionProfiles,
                      theme.brightness,
                      userId_,
                      selectable_,
                      textScale_};
    if (rendering_ && key_ && *key_ == key) {
        return;
    }
    // The previous rendering's link handlers go with it.
    clearSelection();
    pressedLink_ = nullptr;
    if (pool_ && options_.reuseRendering && rendering_ && key_) {
        pool_->put(*key_, renderedFont_, std::move(rendering_));
    }
    rendering_.reset();

    DeltaRenderLook look;
    look.theme = &theme;
    look.style = options_.style;
    if (look.style.hasProperty(QTextFormat::FontPixelSize)) {
        look.style.setProperty(
            QTextFormat::FontPixelSize,
            static_cast<int>(
                std::lround(look.style.intProperty(QTextFormat::FontPixelSize) * textScale_)));
    } else if (look.style.hasProperty(QTextFormat::FontPointSize)) {
        look.style.setFontPointSize(look.style.doubleProperty(QTextFormat::FontPointSize) *
                                    textScale_);
    }
    look.baseFont = look.style.font().resolve(font());
    look.textColor = options_.style.hasProperty(QTextFormat::ForegroundBrush)
                         ? options_.style.foreground().color()
                         : theme.colorScheme.onSurface;
    look.linkColor = appColors(theme).accent;
    look.codeBackground = theme.colorScheme.surfaceContainer();
    look.textScale = textScale_;
    look.isDark = theme.isDark();
    look.userId = userId_;
    if (container_) {
        look.images = container_->read(imageCacheProvider);
    }
    if (pool_ && options_.reuseRendering) {
        rendering_ = pool_->take(key, look.baseFont);
    }
    if (!rendering_) {
        rendering_ = DeltaRendering::render(options_, look);
        ++renderCount_;
    }
    rendering_->onRepaint(this, [this] { update(); });
    renderedFont_ = look.baseFont;
    key_ = std::move(key);

    // What assistive technology reads: the text as a person would copy it.
    if (!rendering_->readableText()) {
        QTextCursor whole(rendering_->document());
        whole.select(QTextCursor::Document);
        rendering_->setReadableText(readableText(whole));
    }
    setAccessibleName(*rendering_->readableText());
    setMouseTracking(!rendering_->linkHandlers().empty());
    setFocusPolicy(selectable_ ? Qt::ClickFocus : Qt::NoFocus);
    naturalWidth_ = -1;
    measured_.fill(MeasuredHeight{});
    restCursor();
    updateGeometry();
    update();
}

int DeltaContent::heightForWidth(int width) const {
    if (!rendering_) {
        return 0;
    }
    for (const MeasuredHeight& known : measured_) {
        if (known.width == width) {
            return known.height;
        }
    }
    const int height = static_cast<int>(std::ceil(rendering_->knownHeightForWidth(width)));
    measured_[nextMeasured_] = {width, height};
    nextMeasured_ = (nextMeasured_ + 1) % measured_.size();
    return height;
}

QSize DeltaContent::sizeHint() const {
    if (!rendering_) {
        return {0, 0};
    }
    if (naturalWidth_ < 0) {
        naturalWidth_ = static_cast<int>(std::ceil(rendering_->naturalWidth()));
    }
    return {naturalWidth_, heightForWidth(naturalWidth_)};
}

QSize DeltaContent::minimumSizeHint() const {
    // Narrow enough to wrap; the height a layout gives follows heightForWidth.
    const QSize natural = sizeHint();
    return {std::min(natural.width(), 80), natural.height()};
}

void DeltaContent::paintEvent(QPaintEvent* event) {
    if (!rendering_) {
        return;
    }
    QPainter painter(this);
    paintContent(painter, event->rect());
}

void DeltaContent::paintContent(QPainter& painter, const QRect& area) const {
    if (!rendering_) {
        return;
    }
    if (selection_.hasSelection()) {
        rendering_->layOutExactly(width());
    }
    QTextDocument* document = rendering_->documentToDraw(width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, ThemeController::themeOf(this).colorScheme.onSurface);
    context.clip = area;
    if (selection_.hasSelection() && document == rendering_->document()) {
        QAbstractTextDocumentLayout::Selection selected;
        selected.cursor = selection_;
        selected.format.setBackground(AppTheme::selectionColor(ThemeController::themeOf(this)));
        context.selections.append(selected);
    }
    painter.save();
    if (rendering_->maxLines()) {
        painter.setClipRect(QRect(0, 0, width(), heightForWidth(width())), Qt::IntersectClip);
    }
    document->documentLayout()->draw(&painter, context);
    painter.restore();
}

void DeltaContent::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        readTextScale();
        rebuild();
    }
}

void DeltaContent::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window's size class decides selection; it may differ from the last build's.
    rebuild();
}

int DeltaContent::positionAt(const QPointF& point) const {
    if (!rendering_) {
        return 0;
    }
    rendering_->heightForWidth(width());
    return std::max(0, rendering_->document()->documentLayout()->hitTest(point, Qt::FuzzyHit));
}

int DeltaContent::characterAt(const QPointF& point) const {
    if (!rendering_) {
        return -1;
    }
    rendering_->heightForWidth(width());
    const QTextDocument* document = rendering_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF local = point - layout->position();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            if (local.y() < line.y() || local.y() >= line.y() + line.height()) {
                continue;
            }
            if (local.x() < line.x() || local.x() >= line.x() + line.naturalTextWidth()) {
                return -1;
            }
            return block.position() + line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
        }
    }
    return -1;
}

const DeltaLinkHandler* DeltaContent::linkUnder(const QPointF& point) const {
    if (!rendering_ || rendering_->linkHandlers().empty()) {
        return nullptr;
    }
    const int position = characterAt(point);
    return position < 0 ? nullptr : rendering_->linkAt(position);
}

QList<QRectF> DeltaContent::linkRects(const DeltaLinkHandler& handler) const {
    QList<QRectF> rects;
    if (!rendering_) {
        return rects;
    }
    rendering_->heightForWidth(width());
    const QTextDocument* document = rendering_->document();
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        for (int index = 0; index < layout->lineCount(); ++index) {
            const QTextLine line = layout->lineAt(index);
            const int lineStart = block.position() + line.textStart();
            const int from = std::max(handler.start, lineStart);
            const int to = std::min(handler.end, lineStart + line.textLength());
            if (from >= to) {
                continue;
            }
            const qreal left = line.cursorToX(from - block.position());
            const qreal right = line.cursorToX(to - block.position());
            rects.append(
                QRectF(std::min(left, right), line.y(), std::abs(right - left), line.height())
                    .translated(layout->position()));
        }
    }
    return rects;
}

void DeltaContent::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        pressPoint_ = event->position();
        pressedLink_ = linkUnder(pressPoint_);
        if (selectable_ && rendering_ && rendering_->kind() != DeltaRendering::Kind::preview) {
            selecting_ = true;
            selection_ = QTextCursor(rendering_->document());
            selection_.setPosition(positionAt(pressPoint_));
            update();
        }
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void DeltaContent::mouseMoveEvent(QMouseEvent* event) {
    if (selecting_ && (event->buttons() & Qt::LeftButton)) {
        if ((event->position() - pressPoint_).manhattanLength() >=
            QApplication::startDragDistance()) {
            pressedLink_ = nullptr;
            selection_.setPosition(positionAt(event->position()), QTextCursor::KeepAnchor);
            update();
        }
        return;
    }
    if (linkUnder(event->position())) {
        setCursor(Qt::PointingHandCursor);
    } else {
        restCursor();
    }
}

void DeltaContent::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        selecting_ = false;
        const DeltaLinkHandler* link = linkUnder(event->position());
        if (pressedLink_ && link == pressedLink_) {
            const DeltaLinkHandler clicked = *link;
            pressedLink_ = nullptr;
            clearSelection();
            activate(clicked);
        }
        pressedLink_ = nullptr;
        event->accept();
        return;
    }
    if (event->button() == Qt::RightButton) {
        if (const DeltaLinkHandler* link = linkUnder(event->position())) {
            if (options_.selectable) {
                showLinkMenu(event->globalPosition().toPoint(), link->text, link->kind);
            }
        } else if (selectable_ && rendering_ &&
                   rendering_->kind() != DeltaRendering::Kind::preview) {
            showTextMenu(event->globalPosition().toPoint());
        }
        event->accept();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DeltaContent::keyPressEvent(QKeyEvent* event) {
    if (selectable_ && event->matches(QKeySequence::Copy) && selection_.hasSelection()) {
        QGuiApplication::clipboard()->setText(selectedText());
        return;
    }
    if (selectable_ && event->matches(QKeySequence::SelectAll)) {
        selectAll();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DeltaContent::leaveEvent(QEvent* event) {
    QWidget::leaveEvent(event);
    restCursor();
}

void DeltaContent::restCursor() {
    if (selectable_ && rendering_ && rendering_->kind() != DeltaRendering::Kind::preview) {
        setCursor(Qt::IBeamCursor);
    } else {
        unsetCursor();
    }
}

void DeltaContent::activate(const DeltaLinkHandler& handler) {
    const QPointer<DeltaContent> self(this);
    if (handler.isDeltaLink) {
        QCoro::Task<void> opening = openDeltaLink(self, handler.text);
        Q_UNUSED(opening);
        return;
    }
    QCoro::Task<void> launching = launchDetectedLink(self, handler.text, handler.kind);
    Q_UNUSED(launching);
}

void DeltaContent::trackMenu(QWidget* menu) {
    if (menu_) {
        menu_->close();
    }
    menu_ = menu;
}

void DeltaContent::showLinkMenu(const QPoint& globalPos, const QString& text, LinkKind kind) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const QString label = kind == LinkKind::email   ? texts.widgetTexts().copy_email_address()
                          : kind == LinkKind::phone ? texts.widgetTexts().copy_phone_number()
                                                    : texts.widgetTexts().copy_link_address();
    auto* menu = new CopyMenuPopup(label, kLinkMenuWidth, this);
    connect(menu->entry(), &LinkCopyMenuItemBody::triggered, this, [this, menu, text] {
        menu->close();
        copyLink(text);
    });
    menu->placeAt(globalPos);
    trackMenu(menu);
    menu->show();
}

void DeltaContent::showTextMenu(const QPoint& globalPos) {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    auto* menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    QAction* copy = menu->addAction(
        texts.copy(), this, [this] { QGuiApplication::clipboard()->setText(selectedText()); });
    copy->setEnabled(selection_.hasSelection());
    menu->addAction(texts.select_all(), this, &DeltaContent::selectAll);
    trackMenu(menu);
    menu->popup(globalPos);
}

void DeltaContent::copyLink(const QString& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(text);
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    if (clipboard->text() == text) {
        AppToast::show(texts.copied());
        return;
    }
    devLogAs<DeltaContent>(
        QStringLiteral("Failed to copy link to clipboard: the clipboard did not take the text"));
    AppToast::Options options;
    options.isError = true;
    AppToast::show(texts.failed_to_copy(), options);
}

QString DeltaContent::selectedText() const {
    return readableText(selection_);
}

QString DeltaContent::readableText(const QTextCursor& range) {
    QString text = range.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    text.replace(QChar::LineSeparator, QLatin1Char('\n'));
    // A chip copies as its sigil and name, as readable message text does.
    const int start = range.selectionStart();
    QTextCursor at(range.document());
    for (qsizetype index = text.size() - 1; index >= 0; --index) {
        if (text[index] != QChar::ObjectReplacementCharacter) {
            continue;
        }
        at.setPosition(start + static_cast<int>(index) + 1);
        const QJsonObject embed = rich_text_embed_format::embedOf(at.charFormat());
        const std::optional<CustomBlockEmbed> chip = CustomBlockEmbed::fromEmbedObject(embed);
        if (!chip) {
            continue;
        }
        const QChar sigil = chip->type() == QLatin1String(KeywordMentionEmbed::kType)
                                ? QLatin1Char('#')
                                : QLatin1Char('@');
        text.replace(index, 1, sigil + MentionEmbed::parsePayload(chip->data()).name);
    }
    return text;
}

void DeltaContent::selectAll() {
    if (!rendering_ || !selectable_) {
        return;
    }
    selection_ = QTextCursor(rendering_->document());
    selection_.select(QTextCursor::Document);
    update();
}

void DeltaContent::clearSelection() {
    selection_ = QTextCursor();
    selecting_ = false;
}
