#pragma once

// The pill and the plus are held by QPointer, which needs their whole types.
#include "common_widget/tag_picker/tag_picker.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class ProviderContainer;
class SelectedTagChip;
class TagPickerAnchor;

// The editor's tag row: a chip per chosen tag whose name is known (an unnamed id stays
// chosen but shows nothing), then the picker behind "Add tag..." or, after a chip, the
// small plus. Items wrap 6 apart, runs 4 apart.
class KnowledgeTagSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 6;
    static constexpr int kRunGap = 4;

    explicit KnowledgeTagSection(ProviderContainer& container, QWidget* parent = nullptr);

    QList<SelectedTagChip*> chips() const { return chips_; }
    TagPickerAnchor* picker() const { return picker_; }
    AddTagPill* addPill() const { return pill_; }
    AddMoreTagButton* addMoreButton() const { return more_; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void apply(const QStringList& ids, const QMap<QString, QString>& names);
    int place(int width, bool move) const;

    ProviderContainer& container_;
    QStringList shownIds_;
    QMap<QString, QString> shownNames_;
    QList<SelectedTagChip*> chips_;
    TagPickerAnchor* picker_ = nullptr;
    QPointer<AddTagPill> pill_;
    QPointer<AddMoreTagButton> more_;
};
