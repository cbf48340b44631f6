/*
 * Shows one opened collection: a header with a back button and the title, and below it one of four
 * faces for loading, failure, no conversations or the rows. The constructor builds all the widgets
 * once and then listens to the collection's detail, whose value picks the face through showFace().
 * A second listener carries the selected chat into the list model. Texts and theme colours are set
 * together in retranslate(), once during construction and again when the language or palette
 * changes.
 */
#include "features/collection/presentation/widgets/collection_detail_view.h"

#include "common_widget/images/image_cache_provider.h"
#include "common_widget/views/list_error_view.h"
#include "features/chat/presentation/chat_shell_providers.h"
#include "features/collection/presentation/offered/collection_popovers.h"
#include "features/collection/presentation/providers/collection_detail_notifier.h"
#include "features/conversation/presentation/chat/providers/chat_page_providers.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_model.h"
#include "features/conversation/presentation/widgets/chat_list/conversation_list_panel.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/text_look.h"
#include "shared/theme/theme_controller.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tints the icon of the empty face, where it is drawn at 40 percent opacity.
constexpr QRgb kCollectionDetailBrand = 0xFF1D2AA6;

} // namespace

CollectionDetailView::CollectionDetailView(ProviderContainer& container, Collection collection,
                                           OpenChat openChat, QWidget* parent)
    : QWidget(parent), container_(container), collection_(std::move(collection)),
      openChat_(std::move(openChat)) {
    setObjectName(QStringLiteral("collectionDetailView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("collectionDetailHeader"));
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(8, 8, 16, 8);
    back_ = new QToolButton(header);
    back_->setObjectName(QStringLiteral("collectionDetailBack"));
    back_->setAutoRaise(true);
    back_->setIconSize(QSize(20, 20));
    back_->setIcon(QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"),
                                           QSize(20, 20), devicePixelRatioF())));
    connect(back_, &QToolButton::clicked, this, [this] { exitCollectionDrillDown(container_); });
    headerLayout->addWidget(back_);
    title_ = new QLabel(header);
    title_->setObjectName(QStringLiteral("collectionDetailTitle"));
    title_->setFont(withTextStyle(font(), AppTextStyle{16, 700}));
    // The title is text typed by users. By default a QLabel guesses the format, and a title with
    // HTML tags in it would be rendered as markup.
    title_->setTextFormat(Qt::PlainText);
    headerLayout->addWidget(title_, 1);
    layout->addWidget(header);

    divider_ = new QWidget(this);
    divider_->setFixedHeight(1);
    // A plain child widget does not fill its own background; with this it paints the Window colour
    // that retranslate() puts into its palette.
    divider_->setAutoFillBackground(true);
    layout->addWidget(divider_);

    auto* body = new QWidget(this);
    // One page is visible at a time. The first page added becomes current, so the view starts with
    // the loading face.
    stack_ = new QStackedLayout(body);
    layout->addWidget(body, 1);

    // Has no content, so the area under the header is blank while loading.
    loading_ = new QWidget(body);
    stack_->addWidget(loading_);

    error_ = new QWidget(body);
    auto* errorLayout = new QVBoxLayout(error_);
    errorLayout->addStretch(1);
    // Copied for the retry action, which then stays with the collection this view listens to even
    // after collection_ is replaced.
    const QString id = collection_.id;
    // Retry invalidates the detail provider instead of loading by itself; the new outcome comes
    // back through the listener below.
    errorLayout->addWidget(new ListErrorView(
        QString(), [this, id] { container_.invalidate(collectionDetailNotifierProvider(id)); },
        true, error_));
    // Stands under the general error view and carries the message of the failure at hand.
    errorText_ = new QLabel(error_);
    errorText_->setAlignment(Qt::AlignCenter);
    errorText_->setWordWrap(true);
    errorLayout->addWidget(errorText_);
    errorLayout->addStretch(1);
    stack_->addWidget(error_);

    empty_ = new QWidget(body);
    empty_->setObjectName(QStringLiteral("collectionEmptyChats"));
    auto* emptyLayout = new QVBoxLayout(empty_);
    emptyLayout->addStretch(1);
    auto* icon = new QLabel(empty_);
    QColor brand = QColor::fromRgba(kCollectionDetailBrand);
    brand.setAlphaF(0.4);
    const QPixmap comment = SvgPixmap::render(QStringLiteral("assets/svgs/comment_icon.svg"),
                                              QSize(48, 48), devicePixelRatioF(), brand);
    icon->setPixmap(comment);
    icon->setAlignment(Qt::AlignCenter);
    emptyLayout->addWidget(icon);
    emptyText_ = new QLabel(empty_);
    emptyText_->setAlignment(Qt::AlignCenter);
    emptyText_->setWordWrap(true);
    emptyText_->setFont(withTextStyle(font(), AppTextStyle{14, 400}));
    emptyLayout->addWidget(emptyText_);
    emptyLayout->addStretch(1);
    stack_->addWidget(empty_);

    ConversationListPanel::Actions actions;
    // The callback may be empty, and a tap then does nothing. The collection's id goes along so
    // that the receiver knows where the chat was opened from.
    actions.tap = [this](const Conversation& conversation) {
        if (openChat_) {
            openChat_(conversation, collection_.id);
        }
    };
    actions.context = [this](const Conversation& conversation, QPoint at) {
        showMoveToCollectionPopover(container_, this, conversation, at, collection_.id);
    };
    // The actions are moved into the panel, so they must be complete before this line.
    panel_ = new ConversationListPanel(false, std::move(actions), body);
    panel_->setObjectName(QStringLiteral("collectionConversationRows"));
    panel_->setSwipeEnabled(false);
    panel_->setImageCache(container_.read(imageCacheProvider));
    stack_->addWidget(panel_);

    // Touches the title, back button, empty text, panel and divider, so it has to come after all
    // of them are created.
    retranslate();
    container_.listen(
        collectionDetailNotifierProvider(id), this,
        [this](const AsyncValue<CollectionWithChats>& value) {
            // A value that carries an error counts as a failure, even if older rows are still in
            // it. A reload that keeps the value without an error leaves the rows up; the loading
            // face appears only with neither value nor error.
            if (value.hasValue() && !value.hasError()) {
                const QList<ConversationModel>& rows = value.value().conversations;
                if (rows.isEmpty()) {
                    showFace(Face::empty);
                    return;
                }
                // Copies the rows into a list of the element type the panel works with; it serves
                // as the view's items and as the full list.
                QList<Conversation> shown(rows.begin(), rows.end());
                ConversationListView view;
                view.items = shown;
                panel_->show(view, shown, true, false, false);
                showFace(Face::rows);
            } else if (value.hasError()) {
                errorText_->setText(value.error().message);
                showFace(Face::error);
            } else {
                showFace(Face::loading);
            }
        },
        true);
    container_.listen(
        selectedChatProvider, this,
        [this](const std::optional<QString>& slug) {
            // No selected chat is passed to the model as an empty slug.
            panel_->model()->setSelectedSlug(slug.value_or(QString()));
        },
        true);
}

// Takes newer data of the same collection, such as an edited title. The listener and the retry
// action stay bound to the id given at construction, so another collection needs another view.
void CollectionDetailView::setCollection(const Collection& collection) {
    collection_ = collection;
    title_->setText(collection_.title);
}

void CollectionDetailView::showFace(Face face) {
    face_ = face;
    // Without a default branch, a compiler that warns about unhandled enumerators points here when
    // a face is added.
    switch (face) {
    case Face::loading:
        stack_->setCurrentWidget(loading_);
        break;
    case Face::error:
        stack_->setCurrentWidget(error_);
        break;
    case Face::empty:
        stack_->setCurrentWidget(empty_);
        break;
    case Face::rows:
        stack_->setCurrentWidget(panel_);
        break;
    }
}

void CollectionDetailView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::PaletteChange) {
        // The palettes set in there belong to child widgets, so they raise no palette event on
        // this view. Setting this view's own palette there would call it again without end.
        retranslate();
    }
    QWidget::changeEvent(event);
}

// Sets colours as well as texts, which is why a palette change leads here too.
void CollectionDetailView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    title_->setText(collection_.title);
    back_->setToolTip(texts.conversationTexts().collection_back());
    back_->setAccessibleName(texts.conversationTexts().collection_back());
    emptyText_->setText(texts.conversationTexts().collection_no_chats());
    panel_->setContextActionName(texts.conversationTexts().collection_move_row_action());
    panel_->setLabels(texts.conversationTexts().reactor_you(),
                      texts.conversationTexts().chat_report_new_invitation(), QString(), QString());
    const AppThemeData& theme = ThemeController::themeOf(this);
    // A dark theme uses its own divider colour at 30 percent opacity, a light one a fixed opaque
    // colour.
    QColor line = theme.colorScheme.isDark() ? theme.dividerColor : QColor(0xFFEBEDFF);
    if (theme.colorScheme.isDark()) {
        line.setAlphaF(0.3);
    }
    // Begins with the widget's current palette and replaces a single role, so the other colours
    // are kept.
    QPalette palette = divider_->palette();
    palette.setColor(QPalette::Window, line);
    divider_->setPalette(palette);
    QColor faded = theme.colorScheme.onSurface;
    // The empty text uses the theme's surface text colour at 60 percent, so it looks weaker than
    // the title.
    faded.setAlphaF(0.6);
    QPalette emptyPalette = emptyText_->palette();
    emptyPalette.setColor(QPalette::WindowText, faded);
    emptyText_->setPalette(emptyPalette);
}
