/*
 * Shows the tags chosen for the announcement being edited and lets the member change them. The
 * selected ids provider is the meeting point: the section listens to it, passes each change on to
 * the editor and the draft, and redraws its chips. The chooser has two ways of reaching that
 * provider. As a dialog it writes each tap there at once, so the chips follow while it is open; as
 * a sheet it keeps a list of its own, which the section writes back when the sheet returns it.
 */
#include "features/announcement/presentation/offered/announcement_tag_section.h"

#include "common_widget/common_button.h"
#include "common_widget/common_ink_well.h"
#include "common_widget/common_svg.h"
#include "common_widget/elided_label.h"
#include "common_widget/fields/myanmar_syllable_formatter.h"
#include "common_widget/fields/text_input_filter.h"
#include "common_widget/rich_text/quill_toolbar_flow.h"
#include "features/announcement/presentation/providers/announcement_tag_providers.h"
#include "features/conversation/presentation/core_memory/providers/core_memory_providers.h"
#include "framework/navigation/dialog_route.h"
#include "framework/navigation/navigator.h"
#include "framework/state/provider_container.h"
#include "l10n/app_localizations.h"
#include "l10n/app_localizations_ext.h"
#include "l10n/texts/conversation_texts.h"
#include "shared/side_sheet/app_side_sheet.h"
#include "shared/theme/app_text_scale.h"
#include "shared/theme/app_theme.h"
#include "shared/theme/theme_controller.h"
#include "shared/toast/app_toast.h"
#include "utils/layout/screen_size_util.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QColor kTagDeleteRed(0xEF, 0x44, 0x44);

// The tag list is asked first, so a loaded tag's current name wins over the one in the editing
// map. An id found in neither gives an empty string, which callers take as "no name yet" and skip.
QString nameOf(const QString& id, const QList<AnnouncementTag>& tags,
               const QMap<QString, QString>& editing) {
    for (const AnnouncementTag& tag : tags) {
        if (tag.id == id) {
            return tag.name;
        }
    }
    return editing.value(id);
}

QFont sizedFont(const QFont& base, int pixels, QFont::Weight weight) {
    QFont font = base;
    font.setPixelSize(AppTextScale::scaled(pixels));
    font.setWeight(weight);
    return font;
}

// A row of a chooser: "#", the name, and a filled check or an empty outline.
class TagPickerRow : public QWidget {
public:
    TagPickerRow(const AnnouncementTag& tag, bool selected, std::function<void()> onTap,
                 QWidget* parent)
        : QWidget(parent), tag_(tag), selected_(selected), onTap_(std::move(onTap)) {
        setFixedHeight(36);
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(tag.name);
        setObjectName(QStringLiteral("announcementTagPickerRow"));
    }
    bool isSelected() const { return selected_; }

protected:
    void mouseReleaseEvent(QMouseEvent*) override {
        if (onTap_) {
            // The tap can rebuild the chooser and schedule this row for deletion, so nothing here
            // uses the row afterwards.
            onTap_();
        }
    }
    void paintEvent(QPaintEvent*) override {
        const AppThemeData& theme = ThemeController::themeOf(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setFont(sizedFont(font(), 14, QFont::Medium));
        p.setPen(theme.hintColor);
        p.drawText(QRectF(8, 0, 16, height()), Qt::AlignVCenter, QStringLiteral("#"));
        p.setPen(theme.colorScheme.onSurface);
        // Leaves 26 pixels for the "#" on the left and 36 for the mark on the right: a row 256
        // wide has 194 for the name, and a longer one is elided.
        const QRectF nameBox(26, 0, width() - 26 - 36, height());
        p.drawText(nameBox, Qt::AlignVCenter,
                   p.fontMetrics().elidedText(tag_.name, Qt::ElideRight, int(nameBox.width())));
        if (selected_) {
            // The filled box and the smaller outline below share a centre 18 pixels from the right
            // edge (28 - 10 and 26 - 8), so the mark does not shift when a row is toggled.
            const QRectF box(width() - 28, (height() - 20) / 2.0, 20, 20);
            QPainterPath square;
            square.addRoundedRect(box, 5, 5);
            p.fillPath(square, theme.colorScheme.primary);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(QPolygonF{box.topLeft() + QPointF(5, 10), box.topLeft() + QPointF(9, 14),
                                     box.topLeft() + QPointF(15, 6)});
        } else {
            const QRectF box(width() - 26, (height() - 16) / 2.0, 16, 16);
            p.setPen(QPen(theme.dividerColor, 1));
            p.drawRoundedRect(box, 4, 4);
        }
    }

private:
    AnnouncementTag tag_;
    bool selected_;
    std::function<void()> onTap_;
};

// A selected tag: its name and a red delete icon.
QWidget* tagChip(const QString& name, std::function<void()> onDelete, QWidget* parent) {
    auto* chip = new QWidget(parent);
    chip->setObjectName(QStringLiteral("announcementTagChip"));
    auto* row = new QHBoxLayout(chip);
    row->setContentsMargins(8, 2, 4, 2);
    row->setSpacing(4);
    auto* label = new QLabel(name, chip);
    label->setFont(sizedFont(label->font(), 12, QFont::Medium));
    row->addWidget(label);
    auto* cross = new CommonInkWell(
        new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 12, 12, kTagDeleteRed),
        std::move(onDelete), chip);
    cross->setAccessibleName(QStringLiteral("Remove ") + name);
    row->addWidget(cross);
    // The rule is bound to the object name so that the border stays on the chip and does not
    // cascade to its label and icon.
    chip->setStyleSheet(
        QStringLiteral("#announcementTagChip { border: 1px solid %1; border-radius: 12px; }")
            .arg(ThemeController::themeOf(parent).dividerColor.name()));
    chip->setAttribute(Qt::WA_StyledBackground);
    return chip;
}

// Falls back to 800 when there is no widget or its window has no height yet, so a height derived
// from it is not zero.
int windowHeightOf(const QWidget* widget) {
    const QWidget* window = widget ? widget->window() : nullptr;
    return window && window->height() > 0 ? window->height() : 800;
}

} // namespace

// With the tags "Work" and "Homework", " WORK " lists both without an offer, because "Work" equals
// it, while "wor" lists both and offers to create. A name equal to the text also contains it, so
// looking for the exact match among the hits is enough.
announcement_tag_choice::Shown announcement_tag_choice::shownFor(const QList<AnnouncementTag>& tags,
                                                                 const QString& query) {
    const QString q = query.trimmed();
    if (q.isEmpty()) {
        return {tags, false};
    }
    Shown shown;
    bool exact = false;
    for (const AnnouncementTag& tag : tags) {
        if (tag.name.contains(q, Qt::CaseInsensitive)) {
            shown.tags.append(tag);
            exact = exact || tag.name.compare(q, Qt::CaseInsensitive) == 0;
        }
    }
    shown.offerCreate = !exact;
    return shown;
}

AnnouncementTagSection::AnnouncementTagSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container), column_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("announcementTagSection"));
    column_->setContentsMargins(0, 0, 0, 0);
    // The value held when the section first shows is the editor's own starting point.
    container_.listen(selectedAnnouncementTagIdsProvider, this, [this](const QStringList& ids) {
        container_.read(createCoreMemoryProvider).setTagIds(ids);
        persistDraftTags(ids);
        rebuild();
    });
    // These two providers supply only names. A change in either redraws the chips, since an id may
    // have gained a name, but leaves the selection, the editor and the draft alone.
    container_.listen(announcementTagListProvider, this, [this] { rebuild(); });
    container_.listen(editingAnnouncementTagNamesProvider, this, [this] { rebuild(); });
    rebuild();
}

void AnnouncementTagSection::persistDraftTags(const QStringList& ids) {
    // A baseline marks the editing of an existing announcement, which keeps no tag names in the
    // local draft.
    if (container_.read(createCoreMemoryProvider).state().baseline) {
        return;
    }
    const QList<AnnouncementTag>& tags = container_.read(announcementTagListProvider).state().tags;
    const QMap<QString, QString>& editing =
        container_.read(editingAnnouncementTagNamesProvider).state();
    // Keyed by id, so the map does not carry the selection order. An id whose name is not known
    // yet is left out instead of being stored with an empty name.
    QMap<QString, QString> names;
    for (const QString& id : ids) {
        const QString name = nameOf(id, tags, editing);
        if (!name.isEmpty()) {
            names.insert(id, name);
        }
    }
    saveCoreMemoryDraftTagNames(container_, names);
}

// Replaces the whole body instead of patching it, so each call shows just what the three providers
// hold now. On the first call, from the constructor, there is no old body to drop.
void AnnouncementTagSection::rebuild() {
    if (body_) {
        // A chip's own tap may have led here.
        body_->hide();
        body_->deleteLater();
    }
    // Both pointers led into the old body. Exactly one is set again below: the pill when no chip
    // can be shown, the plus otherwise.
    pill_ = nullptr;
    add_ = nullptr;
    chipNames_.clear();
    chipIds_.clear();
    const QStringList ids = container_.read(selectedAnnouncementTagIdsProvider).state();
    const QList<AnnouncementTag>& tags = container_.read(announcementTagListProvider).state().tags;
    const QMap<QString, QString>& editing =
        container_.read(editingAnnouncementTagNamesProvider).state();
    // Both lists grow together, so an index names the same chip in each. An id without a name gets
    // no chip but stays selected; if no id has a name, the pill shows even though the selection is
    // not empty.
    for (const QString& id : ids) {
        const QString name = nameOf(id, tags, editing);
        if (!name.isEmpty()) {
            chipNames_.append(name);
            chipIds_.append(id);
        }
    }
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    body_ = new QWidget(this);
    // The task starts running at the call and carries on after its handle is dropped, so the tap
    // returns without waiting for the chooser to close.
    const auto open = [this] {
        QCoro::Task<void> opening = openChooser();
        Q_UNUSED(opening);
    };
    if (chipNames_.isEmpty()) {
        auto* row = new QHBoxLayout(body_);
        row->setContentsMargins(0, 0, 0, 0);
        auto* content = new QWidget;
        auto* line = new QHBoxLayout(content);
        line->setContentsMargins(12, 6, 8, 6);
        line->addWidget(new QLabel(texts.conversationTexts().announcement_tag_choose()));
        line->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/chevron_right_icon.svg"), 14, 14));
        auto* pill = new CommonInkWell(content, open, body_);
        pill->setObjectName(QStringLiteral("announcementChooseTagPill"));
        pill->setAccessibleName(texts.conversationTexts().announcement_tag_choose());
        pill->setStyleSheet(
            QStringLiteral(
                "#announcementChooseTagPill { border: 1px solid %1; border-radius: 16px; }")
                .arg(ThemeController::themeOf(this).dividerColor.name()));
        pill->setAttribute(Qt::WA_StyledBackground);
        row->addWidget(pill);
        row->addStretch();
        pill_ = pill;
    } else {
        auto* flow = new QuillToolbarFlow(body_, 6);
        flow->setContentsMargins(0, 0, 0, 0);
        for (qsizetype i = 0; i < chipIds_.size(); ++i) {
            // The id is copied into the callback because chipIds_ is cleared by the rebuild that
            // the tap leads to.
            flow->addWidget(tagChip(
                chipNames_.at(i), [this, id = chipIds_.at(i)] { removeChip(id); }, body_));
        }
        auto* plus = new CommonInkWell(
            new CommonSvg(QStringLiteral("assets/svgs/plus_icon.svg"), 14, 14), open, body_);
        plus->setObjectName(QStringLiteral("announcementAddTag"));
        plus->setFixedSize(26, 26);
        plus->setAccessibleName(texts.conversationTexts().announcement_tag_choose());
        plus->setStyleSheet(
            QStringLiteral("#announcementAddTag { border: 1px solid %1; border-radius: 13px; }")
                .arg(ThemeController::themeOf(this).dividerColor.name()));
        plus->setAttribute(Qt::WA_StyledBackground);
        flow->addWidget(plus);
        add_ = plus;
    }
    column_->addWidget(body_);
}

// Changes only the provider; the listener set up in the constructor then updates the editor, the
// draft and the chips. removeAll also drops repeated ids, and an id that is not selected leaves
// the list as it was.
void AnnouncementTagSection::removeChip(const QString& id) {
    QStringList ids = container_.read(selectedAnnouncementTagIdsProvider).state();
    ids.removeAll(id);
    container_.read(selectedAnnouncementTagIdsProvider).set(ids);
}

QCoro::Task<void> AnnouncementTagSection::openChooser() {
    // The section may be destroyed while the chooser is open; the pointer then turns null, and the
    // code after the wait checks it before touching a member.
    const QPointer<AnnouncementTagSection> self(this);
    // The sheet's builder captures this pointer and a copy of the ids instead of the section, so
    // it does not depend on the section still being there. The container itself must outlive the
    // chooser.
    ProviderContainer* container = &container_;
    const QStringList initial = container_.read(selectedAnnouncementTagIdsProvider).state();
    if (ScreenSizeUtil::isDesktopSize(this)) {
        Navigator* navigator = Navigator::of(this);
        if (!navigator) {
            co_return;
        }
        auto* chooser = new AnnouncementTagChooser(*container, AnnouncementTagChooser::Mode::dialog,
                                                   initial, this);
        auto* route = new DialogRoute(chooser, QStringLiteral("announcement_tag_picker"));
        route->setDismissible(true);
        navigator->push(route);
        auto pending = route->result();
        // Taps in the dialog have already reached the provider, so the result holds nothing to
        // apply. The section is not used after this wait and needs no check.
        const QVariant ignored = co_await pending;
        Q_UNUSED(ignored);
        co_return;
    }
    ModalSheetOptions look;
    look.backgroundColor = ThemeController::themeOf(this).colorScheme.surface;
    look.topCornerRadius = 16;
    look.isScrollControlled = true;
    QCoro::Task<QVariant> showing = AppSideSheet::modal(
        this,
        [container, initial](QWidget* sheet) {
            return new AnnouncementTagChooser(*container, AnnouncementTagChooser::Mode::sheet,
                                              initial, sheet);
        },
        look);
    const QVariant result = co_await std::move(showing);
    // Any other result type leaves the selection as it was, such as an empty variant from a sheet
    // that closed without returning a list. An empty list still passes the test, so unticking
    // every tag and closing with the icon clears the selection.
    if (self && result.typeId() == QMetaType::QStringList) {
        self->container_.read(selectedAnnouncementTagIdsProvider).set(result.toStringList());
    }
}

AnnouncementTagChooser::AnnouncementTagChooser(ProviderContainer& container, Mode mode,
                                               QStringList initial, QWidget* parent)
    : QWidget(parent), container_(container), mode_(mode), working_(std::move(initial)),
      search_(new QLineEdit(this)) {
    setObjectName(mode == Mode::dialog ? QStringLiteral("announcementTagPickerDialog")
                                       : QStringLiteral("announcementChooseTagSheet"));
    const AppLocalizations& texts = AppLocalizations::orEnglish(parent);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(8);
    if (mode == Mode::dialog) {
        setFixedWidth(280);
    } else {
        // A fixed share of the window, so the sheet keeps its height while a search shortens the
        // list: 550 in a window 1000 high, 440 with the fallback of 800.
        setFixedHeight(int(windowHeightOf(parent) * 0.55));
        auto* header = new QHBoxLayout;
        header->addStretch();
        auto* cross = new CommonInkWell(
            new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 20, 20),
            [this] { closeWithSelection(); }, this);
        cross->setAccessibleName(texts.close());
        header->addWidget(cross);
        column->addLayout(header);
    }
    search_->setPlaceholderText(texts.conversationTexts().announcement_tag_search_hint());
    search_->setAccessibleName(texts.conversationTexts().announcement_tag_search_hint());
    search_->setMinimumHeight(mode == Mode::dialog ? 36 : 40);
    new TextInputFilter(search_, {TextInputFilter::shared(MyanmarSyllableFormatter::instance())});
    connect(search_, &QLineEdit::textChanged, this, [this] { rebuild(); });
    column->addWidget(search_);
    auto* caption =
        new QLabel(texts.conversationTexts().announcement_tag_all_tags().toUpper(), this);
    caption->setFont(sizedFont(caption->font(), 11, QFont::Medium));
    column->addWidget(caption);
    rows_ = new QVBoxLayout;
    rows_->setContentsMargins(0, 0, 0, 0);
    column->addLayout(rows_, 1);
    container_.listen(announcementTagListProvider, this, [this] { rebuild(); });
    // The dialog shows the provider's selection and must follow it. The sheet shows its working
    // list, which toggle() redraws itself.
    if (mode == Mode::dialog) {
        container_.listen(selectedAnnouncementTagIdsProvider, this, [this] { rebuild(); });
    }
    // Comes last because rebuild() reads the search text and fills rows_.
    rebuild();
}

// The one place that decides which selection counts. Rows, taps and newly created tags go through
// it, so in dialog mode the list given to the constructor has no effect.
QStringList AnnouncementTagChooser::selection() const {
    return mode_ == Mode::dialog ? container_.read(selectedAnnouncementTagIdsProvider).state()
                                 : working_;
}

void AnnouncementTagChooser::rebuild() {
    // takeAt gives up ownership of the item, so it is deleted here at once, while its widget waits
    // for the event loop. The spacing at the end has no widget, hence the check.
    while (QLayoutItem* item = rows_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // A row's own tap may have led here.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // The old widgets are on their way out, and offersCreate() and emptyLabel() answer from these
    // pointers.
    list_ = nullptr;
    create_ = nullptr;
    empty_ = nullptr;
    rowNames_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const announcement_tag_choice::Shown shown = announcement_tag_choice::shownFor(
        container_.read(announcementTagListProvider).state().tags, query());
    const QStringList chosen = selection();
    // True only for a blank search over an empty list. A text without a hit brings the offer
    // along, so it takes the other branch with no rows and the create button below.
    if (shown.tags.isEmpty() && !shown.offerCreate) {
        empty_ = new QLabel(texts.conversationTexts().announcement_tag_none(), this);
        empty_->setAlignment(Qt::AlignCenter);
        rows_->addWidget(empty_);
    } else {
        auto* scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* list = new QWidget;
        auto* column = new QVBoxLayout(list);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (const AnnouncementTag& tag : shown.tags) {
            column->addWidget(new TagPickerRow(
                tag, chosen.contains(tag.id), [this, id = tag.id] { toggle(id); }, list));
            rowNames_.append(tag.name);
        }
        column->addStretch();
        scroll->setWidget(list);
        if (mode_ == Mode::dialog) {
            // Rows are 36 high, so three tags take 108 pixels, while seven would take 252 and are
            // held to 240 and scroll. The sheet has a fixed height instead and lets the list
            // stretch.
            scroll->setFixedHeight(std::min(240, int(shown.tags.size()) * 36));
        }
        rows_->addWidget(scroll, 1);
        list_ = scroll;
    }
    if (shown.offerCreate) {
        auto* create =
            new CommonButton(texts.conversationTexts().announcement_tag_create_offer(), this);
        create->setButtonHeight(mode_ == Mode::dialog ? 36 : 44);
        create->setOnPressedDeferred([this](std::function<void()> done) {
            QPointer<AnnouncementTagChooser> self(this);
            // The lambda captures nothing and takes its values as parameters, because those are
            // kept in the coroutine's frame. Captures would live in the closure, which is gone
            // once this callback returns, while the coroutine may still be waiting.
            auto run = [](QPointer<AnnouncementTagChooser> chooser,
                          std::function<void()> finished) -> QCoro::Task<void> {
                if (chooser) {
                    QCoro::Task<void> creating = chooser->createFromQuery();
                    co_await std::move(creating);
                }
                // Reached even when the chooser was destroyed before or during the wait, so the
                // button's deferred press is still completed.
                finished();
            };
            QCoro::Task<void> running = run(self, std::move(done));
            Q_UNUSED(running);
        });
        rows_->addWidget(create);
        create_ = create;
    } else {
        rows_->addSpacing(mode_ == Mode::dialog ? 10 : 16);
    }
    // The dialog grows and shrinks with its rows; the sheet's height is fixed.
    if (mode_ == Mode::dialog) {
        adjustSize();
    }
}

// A newly chosen id goes to the end, so the order is that of the taps: from a, b, toggling a gives
// b, and toggling it again gives b, a.
void AnnouncementTagChooser::toggle(const QString& id) {
    QStringList next = selection();
    if (next.contains(id)) {
        next.removeAll(id);
    } else {
        next.append(id);
    }
    if (mode_ == Mode::dialog) {
        // No rebuild here: the dialog listens to this provider and redraws from it. The sheet's
        // own list notifies nobody, so the other branch redraws by hand.
        container_.read(selectedAnnouncementTagIdsProvider).set(next);
    } else {
        working_ = next;
        rebuild();
    }
}

QCoro::Task<void> AnnouncementTagChooser::createFromQuery() {
    // A second call while the first still waits for its reply does nothing, so one text is not
    // sent twice.
    if (creating_) {
        co_return;
    }
    creating_ = true;
    const QPointer<AnnouncementTagChooser> self(this);
    const QString name = query();
    AnnouncementTagListNotifier& list = container_.read(announcementTagListProvider);
    QCoro::Task<std::optional<AnnouncementTag>> creating = list.createTag(name);
    const std::optional<AnnouncementTag> created = co_await std::move(creating);
    // Must come before any use of a member, including the flag below, as the chooser may have been
    // closed during the wait.
    if (!self) {
        co_return;
    }
    creating_ = false;
    if (!created) {
        AnnouncementTagListNotifier& again = container_.read(announcementTagListProvider);
        if (const std::optional<QString> error = again.state().error) {
            AppToast::show(
                AppLocalizationsExt::resolve_api_error(AppLocalizations::orEnglish(this), *error),
                {.isError = true});
            // Clears the error once it has been shown, so it does not linger in the shared list
            // state.
            again.clearError();
        }
        co_return;
    }
    // toggle() would take out an id that is already selected, so it is called only for one that is
    // not.
    if (!selection().contains(created->id)) {
        toggle(created->id);
    }
    // Clearing the text sets off textChanged, and the rebuild lists every tag again with the new
    // one among them.
    search_->clear();
    if (mode_ == Mode::sheet) {
        search_->clearFocus();
    }
}

void AnnouncementTagChooser::closeWithSelection() {
    if (Navigator* navigator = Navigator::of(this)) {
        // openChooser() recognises this result by its string list type. Without a navigator
        // nothing happens and the sheet stays.
        navigator->pop(QVariant(working_));
    }
}
