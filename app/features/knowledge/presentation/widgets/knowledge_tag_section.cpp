/*
 * Keeps a row of removable tag chips followed by the tag picker, wrapped over as many runs as the
 * width needs. The create-knowledge provider holds the selection: the picker and the chips write
 * ids to it, and the listener calls apply() when ids or names differ from those shown. apply()
 * rebuilds the chips, and place() positions them by hand, since the section has no QLayout. The
 * same pass serves measuring and moving, so the reported height and the real positions agree.
 */
#include "features/knowledge/presentation/widgets/knowledge_tag_section.h"

#include "common_widget/tag_picker/tag_picker.h"
#include "common_widget/tags/selected_tag_chip.h"
#include "features/knowledge/presentation/providers/knowledge_providers.h"
#include "features/knowledge/presentation/providers/knowledge_tag_providers.h"

#include "framework/state/provider_container.h"

#include <QHBoxLayout>

KnowledgeTagSection::KnowledgeTagSection(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("KnowledgeTagSection"));
    const CreateKnowledgeState& state = container_.read(createKnowledgeProvider).state();
    picker_ = new TagPickerAnchor(
        container_, knowledgeTagVocabulary(),
        QSet<QString>(state.tagIds.begin(), state.tagIds.end()),
        [this](const QSet<QString>& ids, const QMap<QString, QString>& names) {
            // Kept ids keep their order; new ones follow.
            QStringList ordered;
            // With stored ids c, a and a picked set of a, b, c the result is c, a, b; ids no
            // longer picked drop out here.
            for (const QString& id : container_.read(createKnowledgeProvider).state().tagIds) {
                if (ids.contains(id)) {
                    ordered.append(id);
                }
            }
            QStringList added(ids.begin(), ids.end());
            // A QSet has no fixed order, so sorting makes the order of new ids repeatable.
            added.sort();
            for (const QString& id : added) {
                if (!ordered.contains(id)) {
                    ordered.append(id);
                }
            }
            container_.read(createKnowledgeProvider).setTagIds(ordered, names);
        },
        [this](QWidget* context, std::function<void()> open) -> QWidget* {
            // One trigger holds both looks, so the open panel survives the first pick.
            auto* holder = new QWidget(context);
            auto* row = new QHBoxLayout(holder);
            row->setContentsMargins(0, 0, 0, 0);
            pill_ = new AddTagPill(open, holder);
            more_ = new AddMoreTagButton(open, holder);
            row->addWidget(pill_);
            row->addWidget(more_);
            more_->hide();
            return holder;
        },
        this);
    picker_->setObjectName(QStringLiteral("knowledge-tag-picker-anchor"));
    container_.listen(createKnowledgeProvider, this, [this](const CreateKnowledgeState& next) {
        // The test keeps a state change that leaves the tags alone from rebuilding the chips.
        if (next.tagIds != shownIds_ || next.tagNames != shownNames_) {
            apply(next.tagIds, next.tagNames);
        }
    });
    apply(state.tagIds, state.tagNames);
}

void KnowledgeTagSection::apply(const QStringList& ids, const QMap<QString, QString>& names) {
    shownIds_ = ids;
    shownNames_ = names;
    qDeleteAll(chips_);
    chips_.clear();
    for (const QString& id : ids) {
        const auto name = names.constFind(id);
        // An id whose name isn't known gets no chip, yet it stays in the selection passed to the
        // picker.
        if (name == names.constEnd()) {
            continue;
        }
        auto* chip = new SelectedTagChip(
            *name,
            [this, id] {
                QStringList rest = container_.read(createKnowledgeProvider).state().tagIds;
                rest.removeAll(id);
                container_.read(createKnowledgeProvider).setTagIds(rest);
            },
            this);
        chip->setObjectName(QStringLiteral("knowledge-tag-chip-") + id);
        chip->show();
        chips_.append(chip);
    }
    picker_->setSelectedIds(QSet<QString>(ids.begin(), ids.end()));
    if (pill_ && more_) {
        pill_->setVisible(chips_.isEmpty());
        more_->setVisible(!chips_.isEmpty());
        picker_->trigger()->adjustSize();
    }
    picker_->adjustSize();
    updateGeometry();
    // The chips are new even if the section keeps its size, so placing can't wait for a resize
    // event.
    place(width(), true);
}

int KnowledgeTagSection::place(int width, bool move) const {
    int x = 0;
    int y = 0;
    int runHeight = 0;
    QList<QWidget*> items;
    for (SelectedTagChip* chip : chips_) {
        items.append(chip);
    }
    items.append(picker_);
    // Items of one run are centred on the run's height.
    QList<QPair<QWidget*, QPoint>> placed;
    QList<int> runOf;
    QList<int> runHeights;
    for (QWidget* item : items) {
        const QSize size = item->sizeHint().expandedTo(item->minimumSizeHint());
        // Testing x > 0 keeps an item wider than the section from opening an empty run before it.
        // x already includes the gap: two items 40 wide share a run only if width is at least 80 +
        // kGap.
        if (x > 0 && x + size.width() > width) {
            runHeights.append(runHeight);
            y += runHeight + kRunGap;
            x = 0;
            runHeight = 0;
        }
        placed.append({item, QPoint(x, y)});
        // runHeights holds only finished runs, so its size is the index of the open one, whose
        // height isn't known until its last item.
        runOf.append(runHeights.size());
        x += size.width() + kGap;
        runHeight = qMax(runHeight, size.height());
    }
    runHeights.append(runHeight);
    if (move) {
        for (int i = 0; i < placed.size(); ++i) {
            QWidget* item = placed.at(i).first;
            const QSize size = item->sizeHint().expandedTo(item->minimumSizeHint());
            // A chip 24 high in a run 32 high moves down by 4.
            const int offset = (runHeights.at(runOf.at(i)) - size.height()) / 2;
            item->setGeometry(QRect(placed.at(i).second + QPoint(0, offset), size));
        }
    }
    return y + runHeight;
}

int KnowledgeTagSection::heightForWidth(int width) const {
    return place(width, false);
}

QSize KnowledgeTagSection::sizeHint() const {
    // Before the section has a width, the height is worked out for 400.
    const int w = width() > 0 ? width() : 400;
    return {w, place(w, false)};
}

void KnowledgeTagSection::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    place(width(), true);
}
