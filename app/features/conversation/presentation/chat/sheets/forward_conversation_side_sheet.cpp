/*
 * Lets the user pick one conversation from the provider's forward targets and hands its slug to a
 * callback. The targets pass through a static filter into an item model, which a delegate paints
 * as avatar, name and chevron, while a stacked body switches between loading, disconnected,
 * message and list pages. Provider changes, typing and language changes all end in the same
 * refresh, which empties the model before it chooses a page. A sheet accepts a single choice. The
 * coroutines at the end wire the callback to the sheet's route, so that the slug comes back as the
 * awaited result.
 */
#include "features/conversation/presentation/chat/sheets/forward_conversation_side_sheet.h"
#include "features/conversation/presentation/chat/sheets/sheet_title_label.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_cache_provider.h"
#include "common_widget/views/disconnected_view.h"
#include "core/session/session_scope_controller.h"
#include "core/types/api_message_exception.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/conversation/presentation/providers/create_conversation_form_notifier.h"
#include "features/conversation/presentation/providers/forward_targets_notifier.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "utils/common/full_file_url.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The model's private columns of data for a row: refresh() writes them, the delegate reads profile
// and letter, and choose() reads the slug. They start above Qt::UserRole to stay clear of Qt's own
// roles.
constexpr int kForwardSlugRole = Qt::UserRole + 1;
constexpr int kForwardProfileRole = Qt::UserRole + 2;
constexpr int kForwardLetterRole = Qt::UserRole + 3;
constexpr double kForwardSheetWidthFactor = 0.35;
constexpr double kForwardSheetHeightFactor = 0.85;
constexpr QRgb kForwardBrand = 0xFF1D2AA6;
constexpr int kForwardTileHeight = 64;
constexpr int kForwardAvatar = 44;

// The type of a stored exception can be found only by rethrowing it. An ApiMessageException
// supplies its own text, while other types end in the empty catch and fall through to the error's
// general message.
QString forwardTargetsErrorText(const AsyncError& error) {
    if (error.exception) {
        try {
            std::rethrow_exception(error.exception);
        } catch (const ApiMessageException& refusal) {
            return refusal.message();
        } catch (...) {
        }
    }
    return error.message;
}

// One target row: the avatar (picture, else the letter on a brand tint), the name and a
// chevron. Pictures come from the picture cache and repaint the list when they arrive.
class ForwardTargetTileDelegate : public QStyledItemDelegate {
public:
    // The view is also the delegate's parent, so the raw pointer to it stays valid for as long as
    // the delegate paints. A null cache is accepted and leaves the letters in place of pictures.
    ForwardTargetTileDelegate(std::shared_ptr<ImageCache> cache, QListView* view)
        : QStyledItemDelegate(view), cache_(std::move(cache)), view_(view) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const override {
        return QSize(option.rect.width(), kForwardTileHeight);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // Paired with the restore() at the end, since pen, brush, font and clip are changed here
        // and the view goes on to paint other rows with the same painter.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        const QRect row = option.rect;
        if (option.state & QStyle::State_MouseOver) {
            QColor hover = QColor::fromRgba(kForwardBrand);
            hover.setAlphaF(0.06);
            painter->fillRect(row, hover);
        }
        // Centred vertically: with a row height of 64 and an avatar of 44 the circle starts (64 -
        // 44) / 2 = 10 below the row's top.
        const QRect avatar(row.left() + 20, row.top() + (row.height() - kForwardAvatar) / 2,
                           kForwardAvatar, kForwardAvatar);
        QColor tint = QColor::fromRgba(kForwardBrand);
        tint.setAlphaF(0.12);
        painter->setPen(Qt::NoPen);
        painter->setBrush(tint);
        // Drawn even when a picture follows, so the tint shows through a picture's transparent
        // parts.
        painter->drawEllipse(avatar);
        // Null when there is no profile, when the bytes have not arrived yet or when they cannot
        // be decoded. In each case the letter is drawn instead, so a row is complete from its
        // first paint.
        const QImage picture = pictureFor(index.data(kForwardProfileRole).toString());
        if (!picture.isNull()) {
            QPainterPath circle;
            circle.addEllipse(avatar);
            painter->setClipPath(circle);
            painter->drawImage(avatar, picture.scaled(avatar.size() * view_->devicePixelRatioF(),
                                                      Qt::KeepAspectRatioByExpanding,
                                                      Qt::SmoothTransformation));
            // The clip has to go before the chevron and the name are drawn, as both lie outside
            // the avatar circle.
            painter->setClipping(false);
        } else {
            const QFont letterFont = withTextStyle(option.font, appTextTheme().bodyLargeSemiBold);
            painter->setFont(letterFont);
            painter->setPen(QColor::fromRgba(kForwardBrand));
            painter->drawText(avatar, Qt::AlignCenter, index.data(kForwardLetterRole).toString());
        }
        const int chevron = 20;
        const QRect chevronBox(row.right() - 20 - chevron, row.top() + (row.height() - chevron) / 2,
                               chevron, chevron);
        painter->drawPixmap(chevronBox,
                            SvgPixmap::render(QStringLiteral("assets/svgs/chevron_right_icon.svg"),
                                              QSize(chevron, chevron), view_->devicePixelRatioF(),
                                              option.palette.color(QPalette::PlaceholderText)));
        const QFont nameFont = withTextStyle(option.font, appTextTheme().labelLarge);
        painter->setFont(nameFont);
        painter->setPen(option.palette.color(QPalette::Text));
        // QRect::right() is the last pixel inside, hence the + 1. For a row 400 wide starting at
        // 0, the avatar ends at 63, the name starts at 76, the chevron at 399 - 20 - 20 = 359, and
        // the name gets 359 - 8 - 76 = 275 pixels before it is elided.
        const QRect nameBox(avatar.right() + 1 + 12, row.top(),
                            chevronBox.left() - 8 - (avatar.right() + 1 + 12), row.height());
        painter->drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft,
                          QFontMetrics(nameFont).elidedText(index.data().toString(), Qt::ElideRight,
                                                            nameBox.width()));
        painter->restore();
    }

private:
    // Called from paint(), so it never waits: it returns what is there now and leaves a later
    // repaint to show the rest. The first request for an address starts the fetch, and later
    // paints find the entry in the table.
    QImage pictureFor(const QString& profile) const {
        if (profile.isEmpty() || !cache_) {
            return {};
        }
        const QString url = resolveFullFileUrl(profile);
        auto found = entries_.find(url);
        if (found == entries_.end()) {
            std::shared_ptr<ImageCacheEntry> entry = cache_->fetch(url);
            QPointer<QListView> view(view_);
            // The view is the connection's context, so the link ends with it. The repaint goes to
            // the viewport because an item view draws its rows there and not on its own surface.
            QObject::connect(entry.get(), &ImageCacheEntry::changed, view_, [view] {
                if (view) {
                    view->viewport()->update();
                }
            });
            // Stored at once, before any bytes are there, so that one address leads to one fetch
            // and one connection however often its row is painted. The shared pointer keeps the
            // entry, and with it the signal, alive.
            found = entries_.insert(url, {entry, QImage()});
        }
        Picture& picture = found.value();
        // Decoding happens on the first paint after the bytes arrive, and the image is then kept,
        // so later paints only copy a shared QImage.
        if (picture.image.isNull()) {
            if (const QByteArray* bytes = picture.entry->state().valueOrNull()) {
                picture.image = QImage::fromData(*bytes);
            }
        }
        return picture.image;
    }

    struct Picture {
        std::shared_ptr<ImageCacheEntry> entry;
        QImage image;
    };
    std::shared_ptr<ImageCache> cache_;
    QListView* view_;
    // Mutable because paint() is const in Qt's interface, yet has to fill this table as rows come
    // into view. The key is the resolved address, not the raw profile value.
    mutable QHash<QString, Picture> entries_;
};

} // namespace

// The widgets and the model must exist before the provider listener is added, since its callback
// runs refresh(), which uses all of them. The container is held by reference and must outlive the
// sheet.
ForwardConversationSideSheet::ForwardConversationSideSheet(ProviderContainer& container,
                                                           std::function<void(QString)> onSelected,
                                                           QString excludeSlug, QString title,
                                                           bool withCloseButton, QWidget* parent)
    : QWidget(parent), container_(container), onSelected_(std::move(onSelected)),
      excludeSlug_(std::move(excludeSlug)), titleText_(std::move(title)) {
    setObjectName(QStringLiteral("forwardConversationSideSheet"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, withCloseButton ? 20 : 0, 0, 0);
    column->setSpacing(0);

    auto* header = new QHBoxLayout();
    header->setContentsMargins(20, 0, 8, 0);
    title_ = makeSheetTitleLabel(this);
    applyTextStyle(title_, appTextTheme(title_).sheetTitle);
    header->addWidget(title_, 1);
    // Without the button close_ stays null, and closeButton() then returns null as well.
    if (withCloseButton) {
        close_ = new QToolButton(this);
        close_->setObjectName(QStringLiteral("forwardSheetClose"));
        close_->setAutoRaise(true);
        close_->setCursor(Qt::PointingHandCursor);
        close_->setIcon(
            QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/cross_icon.svg"), QSize(20, 20),
                                    devicePixelRatioF(), QColor(0xEF, 0x44, 0x44))));
        close_->setIconSize(QSize(20, 20));
        connect(close_, &QToolButton::clicked, this, [this] {
            if (Navigator* navigator = Navigator::of(this)) {
                navigator->pop();
            }
        });
        header->addWidget(close_);
    }
    column->addLayout(header);
    column->addSpacing(12);

    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("forwardSearch"));
    search_->setClearButtonEnabled(true);
    auto* searchRow = new QHBoxLayout();
    searchRow->setContentsMargins(20, 0, 20, 0);
    searchRow->addWidget(search_);
    column->addLayout(searchRow);
    column->addSpacing(16);

    body_ = new QStackedWidget(this);
    loading_ = AppLoadingIndicator::centered(35, body_);
    // The page's callback only invalidates the provider. The sheet itself is updated through the
    // listener below, as with any other change of state.
    disconnected_ = new DisconnectedView([this] { container_.invalidate(forwardTargetsProvider); },
                                         false, body_);
    message_ = new QLabel(body_);
    message_->setObjectName(QStringLiteral("forwardStatus"));
    message_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    message_->setWordWrap(true);
    message_->setContentsMargins(16, 16, 16, 16);
    model_ = new QStandardItemModel(this);
    list_ = new QListView(body_);
    list_->setObjectName(QStringLiteral("forwardTargets"));
    list_->setModel(model_);
    list_->setFrameShape(QFrame::NoFrame);
    list_->setMouseTracking(true);
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // True because the delegate gives the same fixed height for each row, so the view can measure
    // one item and reuse the result. Rows of differing height would need this turned off.
    list_->setUniformItemSizes(true);
    list_->setItemDelegate(
        new ForwardTargetTileDelegate(container_.read(imageCacheProvider), list_));
    // The casts give the braced list a single element type: the first two members are already
    // QWidget pointers, the other two have their own classes.
    for (QWidget* page :
         {loading_, disconnected_, static_cast<QWidget*>(message_), static_cast<QWidget*>(list_)}) {
        body_->addWidget(page);
    }
    column->addWidget(body_, 1);

    connect(search_, &QLineEdit::textChanged, this, [this] { refresh(); });
    connect(list_, &QListView::clicked, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    // One tap can raise both clicked and activated, depending on the platform's activation style.
    // choose() lets only the first of them through.
    connect(list_, &QListView::activated, this,
            [this](const QModelIndex& index) { choose(index.row()); });
    // Needed here because refresh() does not set the title or the search placeholder.
    retranslate();
    container_.listen(
        forwardTargetsProvider, this,
        [this](const AsyncValue<QList<ForwardTarget>>&) { refresh(); }, true);
}

// Static and free of widget state, so the rule can be used without a sheet. An empty `excludeSlug`
// leaves out nothing more, since targets with an empty slug are skipped anyway.
QList<ForwardTarget> ForwardConversationSideSheet::filtered(const QList<ForwardTarget>& targets,
                                                            const QString& excludeSlug,
                                                            const QString& query) {
    const QString needle = query.toLower();
    QList<ForwardTarget> shown;
    for (const ForwardTarget& target : targets) {
        if (target.slug.isEmpty() || target.slug == excludeSlug) {
            continue;
        }
        // Both sides are lowered: "AN" finds "Joanna" but not "Bob". A target with an empty name
        // is listed while the search is empty and disappears with the first character typed,
        // because the replacement text shown for it is not searched.
        if (!needle.isEmpty() && !target.name.toLower().contains(needle)) {
            continue;
        }
        shown.append(target);
    }
    return shown;
}

// The label keeps its last text when another page is in front, so the current page is checked
// first. While the loading or disconnected page shows, the result is empty.
QString ForwardConversationSideSheet::statusText() const {
    return body_->currentWidget() == message_ ? message_->text() : QString();
}

QStringList ForwardConversationSideSheet::shownSlugs() const {
    QStringList slugs;
    for (int row = 0; row < model_->rowCount(); ++row) {
        slugs << model_->item(row)->data(kForwardSlugRole).toString();
    }
    return slugs;
}

// Gives the text as displayed, so an unnamed target appears with its replacement text. Like the
// slugs, the names are empty on all pages but the list.
QStringList ForwardConversationSideSheet::shownNames() const {
    QStringList names;
    for (int row = 0; row < model_->rowCount(); ++row) {
        names << model_->item(row)->text();
    }
    return names;
}

void ForwardConversationSideSheet::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(titleText_.isEmpty() ? texts.conversationTexts().forward_to() : titleText_);
    search_->setPlaceholderText(texts.conversationTexts().forward_search_conversations());
}

// Emptied first, the model has no rows left on any of the early returns, so choose() cannot act on
// a target that is no longer shown. The order of the checks matters: first loading, then error,
// then the filtered rows.
void ForwardConversationSideSheet::refresh() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const AsyncValue<QList<ForwardTarget>>& state = container_.read(forwardTargetsProvider).state();
    model_->clear();
    // Only a first load shows the loading page. A reload that still has a value goes on and keeps
    // the list on screen.
    if (state.isLoading() && !state.hasValue()) {
        body_->setCurrentWidget(loading_);
        return;
    }
    // An error takes precedence over a value that may still be there. Errors recognised as a lost
    // connection get the page with the retry callback, others the red message.
    if (state.hasError()) {
        if (DisconnectedView::matches(state.error())) {
            body_->setCurrentWidget(disconnected_);
        } else {
            message_->setText(forwardTargetsErrorText(state.error()));
            message_->setStyleSheet(QStringLiteral("color: #EF4444;"));
            body_->setCurrentWidget(message_);
        }
        return;
    }
    const QString query = search_->text();
    const QList<ForwardTarget> shown = filtered(
        state.valueOrNull() ? *state.valueOrNull() : QList<ForwardTarget>(), excludeSlug_, query);
    for (const ForwardTarget& target : shown) {
        auto* item = new QStandardItem(
            target.name.isEmpty() ? texts.conversationTexts().forward_unnamed() : target.name);
        // Each row carries all that painting and choosing need, so neither goes back to the
        // provider. A missing profile is stored as an empty string, which the delegate takes as
        // having no picture.
        item->setData(target.slug, kForwardSlugRole);
        item->setData(target.profile.value_or(QString()), kForwardProfileRole);
        item->setData(target.avatarLetter(), kForwardLetterRole);
        item->setToolTip(item->text());
        model_->appendRow(item);
    }
    if (shown.isEmpty()) {
        // The text depends on the search alone: with a query the empty list means no match,
        // without one there is no other conversation to offer.
        message_->setText(query.isEmpty()
                              ? texts.conversationTexts().forward_no_other_conversations()
                              : texts.conversationTexts().forward_no_results());
        // The label is shared with the error case, so the colour has to be set each time or the
        // red would remain. name() gives "#rrggbb", without alpha.
        message_->setStyleSheet(QStringLiteral("color: %1;").arg(appColors(this).mutedText.name()));
        body_->setCurrentWidget(message_);
        return;
    }
    body_->setCurrentWidget(list_);
}

// The flag is set before the callback runs, so a second signal for the same tap is ignored even if
// the callback returns late. Nothing resets it, so a new choice needs a new sheet, and the
// callback has to be set before the first tap.
void ForwardConversationSideSheet::choose(int row) {
    if (chosen_ || row < 0 || row >= model_->rowCount()) {
        return;
    }
    // One choice per opening: the first tap closes the sheet.
    chosen_ = true;
    if (onSelected_) {
        onSelected_(model_->item(row)->data(kForwardSlugRole).toString());
    }
}

// Both calls are needed: one covers the title and placeholder, the other the texts held in rows
// and in the message label.
void ForwardConversationSideSheet::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        refresh();
    }
    QWidget::changeEvent(event);
}

QCoro::Task<std::optional<QString>> showForwardConversationSideSheet(ProviderContainer& container,
                                                                     QWidget* context,
                                                                     QString currentSlug,
                                                                     QString title) {
    // Decided once, so that the close button and the kind of sheet agree even if the window is
    // resized later.
    const bool desktop = ScreenSizeUtil::isDesktopSize(context);
    auto* sheet = new ForwardConversationSideSheet(container, {}, std::move(currentSlug),
                                                   std::move(title), desktop);
    // The choice closes the sheet's own route; the navigator is known once it shows.
    QPointer<ForwardConversationSideSheet> guard(sheet);
    // Set after construction because the callback needs a pointer to the sheet itself. The guarded
    // pointer turns a call after the sheet's destruction into a no-op, and the popped slug is what
    // the awaits below receive.
    sheet->setOnSelected([guard](QString slug) {
        if (Navigator* navigator = guard ? Navigator::of(guard) : nullptr) {
            navigator->pop(slug);
        }
    });
    QVariant result;
    if (desktop) {
        const double width = ScreenSizeUtil::getScreenWidth(context) * kForwardSheetWidthFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::right(context, sheet, width);
        result = co_await showing;
    } else {
        BottomSheetOptions options;
        options.heightFactor = kForwardSheetHeightFactor;
        QCoro::Task<QVariant> showing = AppSideSheet::bottom(context, sheet, options);
        result = co_await showing;
    }
    std::optional<QString> slug = sheetResult<QString>(result);
    // An empty slug counts as no choice, so a returned value always names a conversation.
    if (slug && slug->isEmpty()) {
        slug.reset();
    }
    co_return slug;
}

// Resolves the container of the current session, then forwards to the overload above. With no
// session it returns at once without showing a sheet.
QCoro::Task<std::optional<QString>>
showForwardConversationSideSheet(QWidget* context, QString currentSlug, QString title) {
    ProviderContainer* container = currentSessionContainer();
    if (!container) {
        co_return std::nullopt;
    }
    QCoro::Task<std::optional<QString>> picking = showForwardConversationSideSheet(
        *container, context, std::move(currentSlug), std::move(title));
    const std::optional<QString> slug = co_await picking;
    co_return slug;
}
