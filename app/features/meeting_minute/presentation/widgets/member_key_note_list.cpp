/*
 * Shows a minute's members as key-note cards in a PositionedList, which asks through a delegate
 * for the item count, keys and widgets. setMinute replaces the data and setMetrics the spacing;
 * both then reload the list, and buildCard reads members_, expanded_ and gap_ at the time of the
 * call. Cards report their toggles back into expanded_, so a card built later for the same member
 * takes over that state.
 */
#include "features/meeting_minute/presentation/widgets/member_key_note_list.h"

#include "common_widget/positioned_list/positioned_list.h"
#include "features/meeting_minute/presentation/widgets/member_key_note_card.h"

#include "framework/state/provider_container.h"

#include <QVBoxLayout>

namespace {

// A card with the gap below it, so the list's own heights carry the spacing.
class KeyNoteListRow : public QWidget {
public:
    KeyNoteListRow(MemberKeyNoteCard* card, int gapBelow, QWidget* parent = nullptr)
        : QWidget(parent) {
        auto* column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, gapBelow);
        column->addWidget(card);
    }
};

} // namespace

MemberKeyNoteList::MemberKeyNoteList(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container),
      list_(new PositionedList(this, &container.timeSource())) {
    setObjectName(QStringLiteral("memberKeyNoteList"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->setPadding(padding_);
    PositionedList::Delegate delegate;
    delegate.itemCount = [this] { return int(members_.size()); };
    delegate.itemKey = [this](int index) { return members_.at(index).id; };
    delegate.itemKind = [](int) { return 0; };
    delegate.build = [this](int index, QWidget* recycled) { return buildCard(index, recycled); };
    list_->setDelegate(std::move(delegate));
}

MemberKeyNoteList::~MemberKeyNoteList() = default;

void MemberKeyNoteList::setMinute(const QString& minuteId, const QString& minuteTitle,
                                  QList<MeetingMinuteMember> members) {
    // Compared before minuteId_ is overwritten; afterwards the ids would be equal for any minute
    // and the old expansion would stay.
    const bool sameMinute = minuteId == minuteId_;
    minuteId_ = minuteId;
    minuteTitle_ = minuteTitle;
    members_ = std::move(members);
    // Cleared before the reload, because buildCard reads expanded_ while the list builds its rows.
    if (!sameMinute) {
        expanded_.clear();
    }
    list_->reload();
    if (!sameMinute) {
        list_->jumpTo(0);
    }
}

void MemberKeyNoteList::setMetrics(QMargins padding, int gap) {
    padding_ = padding;
    gap_ = gap;
    list_->setPadding(padding_);
    list_->reload();
}

int MemberKeyNoteList::builtCardCount() const {
    return int(list_->findChildren<MemberKeyNoteCard*>().size());
}

QWidget* MemberKeyNoteList::buildCard(int index, QWidget*) {
    // A card is made for one member; a recycled row goes back to the list's pool.
    const MeetingMinuteMember& member = members_.at(index);
    auto* card = new MemberKeyNoteCard(container_, minuteId_, minuteTitle_, member);
    card->setExpanded(expanded_.contains(member.id));
    // The handler captures a copy of the id, since setMinute can replace members_ while the card
    // still lives.
    const QString memberId = member.id;
    connect(card, &MemberKeyNoteCard::expandedChanged, this, [this, memberId](bool expanded) {
        if (expanded) {
            expanded_.insert(memberId);
        } else {
            expanded_.remove(memberId);
        }
    });
    // The last row gets no gap: with 5 members, index 4 gives 4 + 1 < 5, which is false, so only
    // the list's padding follows it.
    return new KeyNoteListRow(card, index + 1 < members_.size() ? gap_ : 0);
}
