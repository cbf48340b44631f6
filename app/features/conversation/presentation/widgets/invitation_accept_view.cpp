/*
 * Builds the page that shows an invitation and carries out the user's answer. The constructor
 * creates the widgets once, retranslate() fills in the translated texts, and a listener on the
 * conversation list keeps the buttons' loading state current through refresh(). A tap starts a
 * coroutine that sends the answer through that list's provider, shows a toast and calls onDone.
 * The view may be destroyed while the request is under way, so the coroutines work on local copies
 * and check a QPointer before they touch the view again. On smaller screens accepting replaces the
 * page with the chat, and declining pops it if it was pushed.
 */
#include "features/conversation/presentation/widgets/invitation_accept_view.h"

#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "features/conversation/presentation/chat/pages/chat_detail_page.h"
#include "features/conversation/presentation/providers/conversation_list_providers.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/assets/svg_pixmap.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/page_pusher.h"
#include "utils/layout/screen_size_util.h"

#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr QRgb kInvitationBrand = 0xFF1D2AA6;
// The decline frame's style sheet repeats this red as #EF4444; change both together.
constexpr QRgb kInvitationDanger = 0xFFEF4444;

// Icon, 8-px gap and label, centred in a 280 x 48 button.
QWidget* invitationButtonFace(const QString& icon, const QColor& colour, QLabel** label) {
    auto* face = new QWidget();
    // Lets clicks pass through the icon and label to the button that carries them.
    face->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* row = new QHBoxLayout(face);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addStretch();
    row->addWidget(new CommonSvg(icon, 20, 20, colour, face));
    *label = new QLabel(face);
    QFont font = (*label)->font();
    font.setPointSize(15);
    font.setWeight(QFont::DemiBold);
    (*label)->setFont(font);
    (*label)->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name(QColor::HexArgb)));
    row->addWidget(*label);
    row->addStretch();
    return face;
}

} // namespace

// The order at the end matters: retranslate() writes to the heading, the sentence and both button
// labels, and refresh() uses both buttons, so all of them must exist before the texts are set and
// the listener is added.
InvitationAcceptView::InvitationAcceptView(ProviderContainer& container, Conversation conversation,
                                           ConversationListKey listKey,
                                           std::function<void()> onDone, QWidget* parent)
    : QWidget(parent), container_(container), conversation_(std::move(conversation)),
      listKey_(std::move(listKey)), onDone_(std::move(onDone)) {
    setObjectName(QStringLiteral("invitationAcceptView"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("invitationTopBar"));
    bar->setAutoFillBackground(true);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(20, 20, 20, 20);
    barRow->setSpacing(12);
    back_ = new QToolButton(bar);
    back_->setObjectName(QStringLiteral("invitationBack"));
    back_->setAutoRaise(true);
    back_->setIcon(
        QIcon(SvgPixmap::render(QStringLiteral("assets/svgs/chevron_left_icon.svg"), QSize(10, 10),
                                devicePixelRatioF(), appColors(this).mutedText)));
    // Stays hidden until showEvent() can tell whether the page was pushed as a route.
    back_->hide();
    connect(back_, &QToolButton::clicked, this, [this] {
        if (Navigator* navigator = Navigator::of(this)) {
            navigator->pop();
        }
    });
    barRow->addWidget(back_);
    auto* avatar = new QLabel(conversation_.avatarLetter(), bar);
    avatar->setObjectName(QStringLiteral("invitationAvatar"));
    avatar->setFixedSize(50, 50);
    avatar->setAlignment(Qt::AlignCenter);
    avatar->setStyleSheet(
        QStringLiteral("background: #DFE2FF; border-radius: 25px; color: #2437E0; "
                       "font-size: 16pt; font-weight: 600;"));
    barRow->addWidget(avatar);
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    name_ = new QLabel(conversation_.name.value_or(QString()), bar);
    name_->setObjectName(QStringLiteral("invitationName"));
    QFont nameFont = name_->font();
    nameFont.setPointSize(16);
    nameFont.setWeight(QFont::DemiBold);
    name_->setFont(nameFont);
    names->addWidget(name_);
    // " Members" is English in both languages.
    members_ = new QLabel(isGroup() ? QString::number(*conversation_.participantCount) +
                                          QStringLiteral(" Members")
                                    : QString(),
                          bar);
    members_->setObjectName(QStringLiteral("invitationMembers"));
    QFont membersFont = members_->font();
    membersFont.setPointSize(12);
    members_->setFont(membersFont);
    members_->setStyleSheet(
        QStringLiteral("color: %1;").arg(appColors(this).mutedText.name(QColor::HexArgb)));
    names->addWidget(members_);
    barRow->addLayout(names, 1);
    column->addWidget(bar);
    auto* divider = new QFrame(this);
    divider->setFrameShape(QFrame::HLine);
    divider->setFixedHeight(1);
    column->addWidget(divider);

    auto* centre = new QVBoxLayout();
    centre->setContentsMargins(40, 0, 40, 0);
    centre->setSpacing(0);
    centre->addStretch();
    heading_ = new QLabel(this);
    heading_->setObjectName(QStringLiteral("invitationHeading"));
    heading_->setAlignment(Qt::AlignCenter);
    QFont headingFont = heading_->font();
    headingFont.setPointSize(24);
    headingFont.setBold(true);
    heading_->setFont(headingFont);
    centre->addWidget(heading_);
    centre->addSpacing(16);
    sentence_ = new QLabel(this);
    sentence_->setObjectName(QStringLiteral("invitationSentence"));
    sentence_->setAlignment(Qt::AlignCenter);
    sentence_->setWordWrap(true);
    // retranslate() supplies HTML, so the format is fixed here and not left to detection.
    sentence_->setTextFormat(Qt::RichText);
    centre->addWidget(sentence_);
    centre->addSpacing(32);

    accept_ = new CommonButton(QString(), this);
    accept_->setObjectName(QStringLiteral("invitationAccept"));
    accept_->setButtonWidth(280);
    accept_->setButtonHeight(48);
    accept_->setBgColor(QColor::fromRgba(kInvitationBrand));
    accept_->setChild(invitationButtonFace(
        QStringLiteral("assets/svgs/markup_crop_confirm_icon.svg"), Qt::white, &acceptLabel_));
    // The task object is dropped at once, which does not cancel it: a QCoro task starts running
    // when called and carries on by itself after its first suspension.
    accept_->setOnPressed([this] { QCoro::Task<void> accepting = handleAccept(); });
    centre->addWidget(accept_, 0, Qt::AlignHCenter);
    centre->addSpacing(16);
    // The common button paints no outline: a frame draws the red one around it.
    auto* declineFrame = new QFrame(this);
    declineFrame->setObjectName(QStringLiteral("invitationDeclineFrame"));
    // The frame is as large as the accept button. Margins of 2 on each side leave 276 x 44 for the
    // button inside, so the border stays uncovered.
    declineFrame->setFixedSize(280, 48);
    declineFrame->setStyleSheet(QStringLiteral(
        "#invitationDeclineFrame { border: 1.5px solid #EF4444; border-radius: 5px; }"));
    auto* declineBox = new QVBoxLayout(declineFrame);
    declineBox->setContentsMargins(2, 2, 2, 2);
    decline_ = new CommonButton(QString(), declineFrame);
    decline_->setObjectName(QStringLiteral("invitationDecline"));
    decline_->setButtonWidth(276);
    decline_->setButtonHeight(44);
    // Both the normal and the disabled fill are transparent, so only the frame's outline gives the
    // button its shape.
    decline_->setBgColor(Qt::transparent);
    decline_->setDisabledColor(Qt::transparent);
    decline_->setChild(invitationButtonFace(QStringLiteral("assets/svgs/cross_icon.svg"),
                                            QColor::fromRgba(kInvitationDanger), &declineLabel_));
    decline_->setOnPressed([this] { QCoro::Task<void> declining = handleDecline(); });
    declineBox->addWidget(decline_);
    centre->addWidget(declineFrame, 0, Qt::AlignHCenter);
    centre->addStretch();
    column->addLayout(centre, 1);

    retranslate();
    container_.listen(
        conversationListProvider(listKey_), this, [this] { refresh(); }, true);
}

InvitationAcceptView::~InvitationAcceptView() = default;

// An external conversation ignores companyId: its key has an empty company and the client type.
// The key must match the list that holds the invitation, because the answer and the loading flags
// go through that list's provider.
ConversationListKey InvitationAcceptView::chatListKeyFor(const QString& companyId,
                                                         const Conversation& conversation) {
    if (conversation.isExternalEnabled) {
        return ConversationListKey{QString(), ConversationListType::client};
    }
    return ConversationListKey{companyId, ConversationListType::chat};
}

// Reads the label inside the button's face, since the CommonButton itself was created with an
// empty text.
QString InvitationAcceptView::acceptText() const {
    return acceptLabel_->text();
}

QString InvitationAcceptView::declineText() const {
    return declineLabel_->text();
}

// An unknown count is taken as 0 and so as a one-to-one chat. True also guarantees that
// participantCount has a value, which the constructor relies on when it dereferences it for the
// member label.
bool InvitationAcceptView::isGroup() const {
    return conversation_.participantCount.value_or(0) >= 2;
}

// Sets every translated text, and runs again on a language change. The sentence is rebuilt as HTML
// from its parts, with colours taken from the palette and theme at that moment.
void InvitationAcceptView::retranslate() {
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    heading_->setText(texts.conversationTexts().invitation_new());
    // The name is inserted into markup, so it is escaped: "A<b>" becomes "A&lt;b&gt;" and shows as
    // typed.
    const QString name = conversation_.name.value_or(QString()).toHtmlEscaped();
    // This arg() fills only %1 with the colour. The %2 stays in the string and is filled by the
    // later bold.arg() with the name.
    const QString bold = QStringLiteral("<b style=\"color:%1\">%2</b>")
                             .arg(palette().color(QPalette::WindowText).name());
    const QString muted = appColors(this).mutedText.name();
    QString sentence;
    if (isGroup()) {
        sentence = texts.conversationTexts().invitation_join().toHtmlEscaped() +
                   bold.arg(QStringLiteral("&quot;") + name + QStringLiteral("&quot;")) +
                   texts.conversationTexts().invitation_group_suffix().toHtmlEscaped();
    } else {
        sentence = texts.conversationTexts().invitation_chat_with().toHtmlEscaped() +
                   bold.arg(name) + QStringLiteral(".");
    }
    // Both placeholders are filled in one call, so a "%1" that happens to be in a conversation
    // name stays plain text.
    sentence_->setText(
        QStringLiteral("<p style=\"line-height:150%; color:%1; font-size:14pt\">%2</p>")
            .arg(muted, sentence));
    acceptLabel_->setText(isGroup() ? texts.conversationTexts().invitation_accept_group()
                                    : texts.conversationTexts().invitation_accept_chat());
    declineLabel_->setText(texts.conversationTexts().invitation_decline());
}

// Copies the list's two flags to the two buttons. They belong to the list and not to one
// invitation, so an answer under way for another invitation in the same list shows here too.
void InvitationAcceptView::refresh() {
    const ConversationListState& state =
        container_.read(conversationListProvider(listKey_)).state();
    // A loading button shows its spinner and takes no tap; the other stays usable.
    accept_->setIsLoading(state.isAcceptingInvitation);
    decline_->setIsLoading(state.isDecliningInvitation);
}

void InvitationAcceptView::showEvent(QShowEvent* event) {
    // The route may take its place on the stack only after the page first shows.
    back_->setVisible(isPushedRoute(this));
    // Checks again once the event loop has run. The timer is bound to this view and is dropped if
    // the view is destroyed first.
    QTimer::singleShot(0, this, [this] { back_->setVisible(isPushedRoute(this)); });
    QWidget::showEvent(event);
}

// Sends the acceptance, reports the outcome and, on smaller screens, opens the chat. What is
// needed after the wait is copied into locals first, because accepting can change the list and
// with it take this view away.
QCoro::Task<void> InvitationAcceptView::handleAccept() {
    QPointer<InvitationAcceptView> self(this);
    const Conversation conversation = conversation_;
    const std::function<void()> onDone = onDone_;
    QCoro::Task<Result<QJsonValue>> accepting =
        container_.read(conversationListProvider(listKey_)).acceptInvitation(conversation.id);
    // From here on the view may be gone: members may be used only after `self` has been tested.
    const Result<QJsonValue> result = co_await accepting;
    const AppLocalizations& texts = AppLocalizations::orEnglish(self ? self.data() : nullptr);
    // On failure onDone is not called and the page stays open, so the user can try again.
    if (const Failure* failure = result.failure()) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, failure->message));
        co_return;
    }
    AppToast::show(texts.conversationTexts().invitation_accepted());
    // Runs whether or not the view still exists. It may itself remove the view, which is why
    // `self` is tested after it and not before.
    if (onDone) {
        onDone();
    }
    if (!self || ScreenSizeUtil::isDesktopSize(self)) {
        // On desktop sizes the page's detail pane follows the reloaded list.
        co_return;
    }
    ChatDetailPage::Args args;
    args.slug = conversation.slug;
    args.isExternal = conversation.isExternalEnabled;
    args.conversation = conversation;
    // Tells the chat page that it sits on the navigator as a route, in line with the push below.
    args.pushedAsRoute = true;
    PagePusherOptions options;
    // The chat takes the place of the invitation, so going back does not return to an invitation
    // already answered.
    options.pushAndReplace = true;
    pagePusher(self, new ChatDetailPage(container_, std::move(args)), options);
}

// Works like handleAccept(), but opens nothing afterwards. After the wait it uses only the result,
// the copied onDone and the guarded `self`.
QCoro::Task<void> InvitationAcceptView::handleDecline() {
    QPointer<InvitationAcceptView> self(this);
    const std::function<void()> onDone = onDone_;
    QCoro::Task<Result<QJsonValue>> declining =
        container_.read(conversationListProvider(listKey_)).declineInvitation(conversation_.id);
    const Result<QJsonValue> result = co_await declining;
    const AppLocalizations& texts = AppLocalizations::orEnglish(self ? self.data() : nullptr);
    if (const Failure* failure = result.failure()) {
        AppToast::show(AppLocalizationsExt::resolve_api_error(texts, failure->message));
        co_return;
    }
    AppToast::show(texts.conversationTexts().invitation_declined());
    if (onDone) {
        onDone();
    }
    // Pops only a page that is still alive, on a smaller screen and really pushed. Without the
    // last test, a view that is the first route would ask its navigator to pop the root.
    if (self && !ScreenSizeUtil::isDesktopSize(self) && isPushedRoute(self)) {
        if (Navigator* navigator = Navigator::of(self)) {
            navigator->pop();
        }
    }
}

void InvitationAcceptView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        // Button labels, heading and sentence are set again; the name and the member label do not
        // depend on the language.
        retranslate();
    }
    QWidget::changeEvent(event);
}
