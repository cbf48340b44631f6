#include "features/member/presentation/widgets/bot_assign_conversation_side_sheet.h"

#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/dotted_border_painter.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/text_controller.h"
#include "common_widget/images/common_cached_avatar.h"
#include "common_widget/type_ahead/common_type_ahead.h"
#include "common_widget/views/async_value_widget.h"
#include "core/types/api_message_exception.h"
#include "features/member/presentation/providers/bot_assign_notifier.h"
#include "features/member/presentation/providers/bot_providers.h"
#include "features/member/presentation/providers/bot_toggle_notifier.h"
#include "features/member/presentation/widgets/bot_sheet_header.h"
#include "features/member/presentation/widgets/create_bot_side_sheet.h"
#include "features/member/presentation/widgets/member_field_label.h"
#include "features/member/presentation/widgets/member_sheet_footer.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/member_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_colors_x.h"
#include "shared/theme/app_semantic_colors.h"
#include "shared/theme/text_look.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include "framework/async/coro.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kAssignFieldHeight = 46;

// A conversation's picture, name and member count, with an optional control at the end.
QWidget* botConversationRow(ProviderContainer& container, const BotConversation& conversation,
                            QWidget* trailing, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(8, 6, 8, 6);
    layout->setSpacing(10);
    layout->addWidget(new CommonCachedAvatar(container, conversation.image.value_or(QString()), 20,
                                             conversation.name.left(1).toUpper(), row));
    auto* names = new QVBoxLayout();
    names->setSpacing(2);
    auto* name = new ElidedLabel(conversation.name, row);
    name->setObjectName(QStringLiteral("botConversationName"));
    names->addWidget(name);
    if (conversation.memberCount) {
        auto* count =
            new QLabel(QString::number(*conversation.memberCount) +
                           AppLocalizations::orEnglish(row).memberTexts().bot_members_suffix(),
                       row);
        applyTextColor(count, AppTextColorRole::mutedText);
        names->addWidget(count);
    }
    layout->addLayout(names, 1);
    if (trailing) {
        trailing->setParent(row);
        layout->addWidget(trailing);
    }
    return row;
}

// The dashed square that adds the picked conversation.
class AddConversationButton : public QWidget {
public:
    AddConversationButton(std::function<void()> onTap, QWidget* parent)
        : QWidget(parent), onTap_(std::move(onTap)) {
        setObjectName(QStringLiteral("botAssignAdd"));
        setFixedSize(kAssignFieldHeight, kAssignFieldHeight);
        icon_ = new CommonSvg(QStringLiteral("assets/svgs/add_circle_outline_icon.svg"), 20, 20,
                              QColor(), this);
        icon_->setGeometry((kAssignFieldHeight - 20) / 2, (kAssignFieldHeight - 20) / 2, 20, 20);
        setActive(false);
    }
    void setActive(bool active) {
        active_ = active;
        const AppSemanticColors& colors = appColors(this);
        icon_->setColor(active ? colors.accent : colors.mutedText);
        setCursor(active ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    bool isActive() const { return active_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        DottedBorderPainter border;
        border.color = active_ ? appColors(this).accent : appColors(this).mutedText;
        border.radius = 8;
        border.paint(painter, QSizeF(size()));
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (active_ && event->button() == Qt::LeftButton && rect().contains(event->pos())) {
            onTap_();
        }
    }

private:
    std::function<void()> onTap_;
    CommonSvg* icon_ = nullptr;
    bool active_ = false;
};

// Fires when a watched load has an answer.
QCoro::Task<QList<BotConversation>> attachableSuggestions(ProviderContainer* container,
                                                          QString botId, QStringList staged,
                                                          QString query) {
    const NotifierProvider<BotAttachableConversationsNotifier> provider =
        botAttachableConversationsProvider(botId);
    AsyncValue<QList<BotConversation>> value = container->read(provider).state();
    if (!value.hasError() && !value.hasValue()) {
        BotListSettleSignal settle;
        ProviderSubscription waiting =
            container->listen(provider, [&settle](const AsyncValue<QList<BotConversation>>& next) {
                if (!next.isLoading()) {
                    emit settle.settled();
                }
            });
        auto settled =
            waitForSignal(&settle, &BotListSettleSignal::settled, container->timeSource(), -1);
        co_await settled;
        value = container->read(provider).state();
    }
    if (value.hasError()) {
        if (value.error().exception) {
            std::rethrow_exception(value.error().exception);
        }
        throw ApiMessageException(value.error().message);
    }
    const QString needle = query.trimmed().toLower();
    QList<BotConversation> shown;
    for (const BotConversation& conversation : value.value()) {
        if (!staged.contains(conversation.slug) && conversation.name.toLower().contains(needle)) {
            shown.append(conversation);
        }
    }
    co_return shown;
}

// The loaded bot: its read-only name and description with their edit buttons, the picker,
// the staged conversations and "Update".
class BotAssignBody : public QWidget {
public:
    BotAssignBody(ProviderContainer& container, const CompanyBot& bot, std::function<void()> onSave,
                  QWidget* parent)
        : QWidget(parent), container_(container), bot_(bot), controller_(new TextController(this)) {
        setObjectName(QStringLiteral("botAssignBody"));
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* scroll = new QScrollArea(this);
        scroll->setWidgetResizable(true);
        scroll->setFrameShape(QFrame::NoFrame);
        auto* content = new QWidget(scroll);
        column_ = new QVBoxLayout(content);
        column_->setContentsMargins(0, 8, 0, 8);
        column_->setSpacing(8);

        column_->addWidget(new MemberFieldLabel(texts.name(), content));
        name_ = new QLabel(bot.name, content);
        name_->setObjectName(QStringLiteral("botAssignName"));
        column_->addWidget(readOnlyBox(name_, false, content));
        description_ = new QLabel(bot.description, content);
        description_->setObjectName(QStringLiteral("botAssignDescription"));
        description_->setWordWrap(true);
        description_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        column_->addWidget(readOnlyBox(description_, true, content));

        column_->addWidget(new MemberFieldLabel(texts.memberTexts().bot_assign_label(), content));
        auto* pickerRow = new QHBoxLayout();
        pickerRow->setSpacing(8);
        const QString botId = bot.id;
        picker_ = new CommonTypeAhead<BotConversation>(
            [this, botId](const QString& query) {
                return attachableSuggestions(&container_, botId, assign().state().stagedSlugs(),
                                             query);
            },
            [this](const BotConversation& conversation) {
                return botConversationRow(container_, conversation, nullptr, nullptr);
            },
            [this](const BotConversation& conversation) {
                controller_->setText(conversation.name);
                assign().pick(conversation);
            },
            content, &container.timeSource());
        picker_->setObjectName(QStringLiteral("botAssignPicker"));
        picker_->setHintText(texts.memberTexts().bot_choose_conversation());
        picker_->setController(controller_);
        picker_->setMaxListHeight(300);
        picker_->setFieldHeight(kAssignFieldHeight);
        picker_->setOnTextChanged([this](const QString& text) {
            const std::optional<BotConversation>& picked = assign().state().picked;
            if (picked && text != picked->name) {
                assign().pick(std::nullopt);
            }
        });
        pickerRow->addWidget(picker_, 1);
        add_ = new AddConversationButton(
            [this] {
                assign().addPicked();
                controller_->clear();
            },
            content);
        pickerRow->addWidget(add_);
        column_->addLayout(pickerRow);
        staged_ = new QVBoxLayout();
        staged_->setSpacing(6);
        column_->addLayout(staged_);
        column_->addStretch();
        scroll->setWidget(content);
        layout->addWidget(scroll, 1);

        footer_ = new MemberSheetFooter(texts.update(), this);
        onSave_ = std::move(onSave);
        layout->addWidget(footer_);
    }

    BotAssignNotifier& assign() const { return container_.read(botAssignProvider(bot_.id)); }

    void apply(const BotAssignState& state) {
        static_cast<AddConversationButton*>(add_)->setActive(state.picked.has_value());
        if (state.canSave()) {
            footer_->setAction(onSave_);
        } else {
            footer_->setAction(nullptr);
        }
        footer_->setLoading(state.isSaving);
        if (state.staged == shownStaged_ && tilesBuilt_) {
            return;
        }
        tilesBuilt_ = true;
        shownStaged_ = state.staged;
        for (QWidget* tile : tiles_) {
            delete tile;
        }
        tiles_.clear();
        const AppLocalizations& texts = AppLocalizations::orEnglish(this);
        for (const BotConversation& conversation : state.staged) {
            auto* remove = new InkIconButton(QStringLiteral("assets/svgs/trash_icon.svg"));
            remove->setObjectName(QStringLiteral("botAssignRemove"));
            remove->setIconSize(18);
            remove->setToolTip(texts.memberTexts().bot_remove());
            remove->setCursor(Qt::PointingHandCursor);
            const QString slug = conversation.slug;
            remove->setOnTap([this, slug] { assign().remove(slug); });
            auto* tile = new QFrame(this);
            tile->setObjectName(QStringLiteral("botAssignTile_") + slug);
            tile->setFrameShape(QFrame::StyledPanel);
            auto* tileLayout = new QVBoxLayout(tile);
            tileLayout->setContentsMargins(0, 0, 0, 0);
            tileLayout->addWidget(botConversationRow(container_, conversation, remove, tile));
            staged_->addWidget(tile);
            tiles_.append(tile);
        }
    }

    QLabel* name_ = nullptr;
    QLabel* description_ = nullptr;
    CommonTypeAhead<BotConversation>* picker_ = nullptr;
    QWidget* add_ = nullptr;
    QList<QWidget*> tiles_;
    MemberSheetFooter* footer_ = nullptr;

private:
    QWidget* readOnlyBox(QLabel* text, bool multiLine, QWidget* parent) {
        auto* box = new QFrame(parent);
        box->setObjectName(QStringLiteral("botAssignReadOnly"));
        box->setFrameShape(QFrame::StyledPanel);
        if (multiLine) {
            box->setMinimumHeight(124);
        }
        auto* row = new QHBoxLayout(box);
        row->setContentsMargins(12, 10, 8, 10);
        row->addWidget(text, 1, multiLine ? Qt::AlignTop : Qt::AlignVCenter);
        auto* edit = new InkIconButton(QStringLiteral("assets/svgs/edit.svg"), box);
        edit->setObjectName(QStringLiteral("botAssignEdit"));
        edit->setIconSize(16);
        edit->setToolTip(AppLocalizations::orEnglish(parent).memberTexts().bot_edit_title());
        edit->setCursor(Qt::PointingHandCursor);
        edit->setOnTap([this] {
            QCoro::Task<void> editing = CreateBotSideSheet::show(this, container_, bot_);
            Q_UNUSED(editing);
        });
        row->addWidget(edit, 0, multiLine ? Qt::AlignTop : Qt::AlignVCenter);
        return box;
    }

    ProviderContainer& container_;
    CompanyBot bot_;
    TextController* controller_;
    QVBoxLayout* column_ = nullptr;
    QVBoxLayout* staged_ = nullptr;
    std::function<void()> onSave_;
    QList<BotConversation> shownStaged_;
    bool tilesBuilt_ = false;
};

} // namespace

BotAssignConversationSideSheet::BotAssignConversationSideSheet(ProviderContainer& container,
                                                               QString botId, QWidget* parent)
    : QWidget(parent), container_(container), botId_(std::move(botId)),
      header_(new BotSheetHeader(AppLocalizations::orEnglish(this).memberTexts().bot_assign_title(),
                                 this)),
      detail_(new AsyncValueWidget(this)) {
    setObjectName(QStringLiteral("botAssignConversationSideSheet"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(12);
    layout->addWidget(header_);
    detail_->setSkipLoadingOnRefresh(true);
    detail_->setOnRetry([this] { container_.invalidate(botDetailProvider(botId_)); });
    layout->addWidget(detail_, 1);
    container_.listen(
        botDetailProvider(botId_), this,
        [this](const AsyncValue<CompanyBot>& value) {
            if (value.hasValue() && !assignKeep_.isActive()) {
                // Made once the bot is known, so the staged list starts from its attachments.
                assignKeep_ =
                    container_.listen(botAssignProvider(botId_),
                                      [this](const BotAssignState& state) { applyAssign(state); });
                attachableKeep_ =
                    container_.listen(botAttachableConversationsProvider(botId_), [] {});
            }
            detail_->setValue<CompanyBot>(value, [this](const CompanyBot& bot) -> QWidget* {
                auto* body = new BotAssignBody(
                    container_, bot,
                    [this] {
                        QCoro::Task<void> saving = save();
                        Q_UNUSED(saving);
                    },
                    nullptr);
                body->apply(container_.read(botAssignProvider(botId_)).state());
                return body;
            });
        },
        true);
}

BotAssignConversationSideSheet::~BotAssignConversationSideSheet() = default;

void BotAssignConversationSideSheet::applyAssign(const BotAssignState& state) {
    if (auto* body = qobject_cast<QWidget*>(detail_->content());
        body && body->objectName() == QLatin1String("botAssignBody")) {
        static_cast<BotAssignBody*>(body)->apply(state);
    }
    if (state.error && state.error != shownError_) {
        shownError_ = state.error;
        AppToast::show(
            AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *state.error),
            {.isError = true});
        container_.read(botAssignProvider(botId_)).clearError();
    } else if (!state.error) {
        shownError_.reset();
    }
}

QCoro::Task<void> BotAssignConversationSideSheet::save() {
    QPointer<BotAssignConversationSideSheet> self(this);
    QCoro::Task<bool> saving = container_.read(botAssignProvider(botId_)).save();
    const bool saved = co_await saving;
    if (!saved || !self) {
        co_return;
    }
    AppToast::show(AppLocalizations::orEnglish(this).memberTexts().bot_updated(),
                   {.isSuccess = true});
    self->close();
}

void BotAssignConversationSideSheet::close() {
    if (Navigator* navigator = Navigator::of(this)) {
        navigator->pop();
    }
}

namespace {

BotAssignBody* botAssignBodyOf(AsyncValueWidget* detail) {
    QWidget* content = detail->content();
    if (!content || content->objectName() != QLatin1String("botAssignBody")) {
        return nullptr;
    }
    return static_cast<BotAssignBody*>(content);
}

} // namespace

QLabel* BotAssignConversationSideSheet::nameBox() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->name_ : nullptr;
}

QLabel* BotAssignConversationSideSheet::descriptionBox() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->description_ : nullptr;
}

CommonTypeAheadBase* BotAssignConversationSideSheet::picker() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->picker_ : nullptr;
}

QWidget* BotAssignConversationSideSheet::addButton() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->add_ : nullptr;
}

QList<QWidget*> BotAssignConversationSideSheet::stagedTiles() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->tiles_ : QList<QWidget*>{};
}

MemberSheetFooter* BotAssignConversationSideSheet::footer() const {
    BotAssignBody* body = botAssignBodyOf(detail_);
    return body ? body->footer_ : nullptr;
}

QCoro::Task<void> BotAssignConversationSideSheet::show(QWidget* context,
                                                       ProviderContainer& container,
                                                       QString botId) {
    auto* sheet = new BotAssignConversationSideSheet(container, std::move(botId));
    const double width = ScreenSizeUtil::isDesktopSize(context)
                             ? double(kDesktopWidth)
                             : double(context->window()->width());
    QCoro::Task<QVariant> shown =
        AppSideSheet::right(context, sheet, width, {.sheetBorderRadius = 5});
    co_await shown;
}
