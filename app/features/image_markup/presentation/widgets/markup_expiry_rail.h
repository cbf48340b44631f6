#pragma once

#include "core/types/message_expiry.h"
#include "features/image_markup/domain/entities/image_markup_editor_key.h"

#include <QList>
#include <QString>
#include <QWidget>

class MarkupCircleButton;
class ProviderContainer;
class QAbstractButton;
class QHBoxLayout;

// The disappearing timer the whole batch is sent with. Folded: one round button with the
// glyph of the chosen value, filled with the accent while a timer is set. Open: a glass pill
// with "Off", 5 s, 10 s, 30 s, 1 min, 5 min and "Delete after seen"; a choice folds it. It
// selects only the timer and its open flag.
class MarkupExpiryRail : public QWidget {
    Q_OBJECT
public:
    // Off, 5, 10, 30, 60, 300 and 1 (delete after seen), in the rail's order.
    static const QList<MessageExpiry>& options();
    // The glyph of a value; off and any value the rail does not offer show the off glyph.
    static QString glyphFor(const MessageExpiry& expiry);

    MarkupExpiryRail(ProviderContainer& container, ImageMarkupEditorKey key, bool compact,
                     QWidget* parent = nullptr);

    bool isOpen() const { return open_; }
    // Folded only.
    MarkupCircleButton* foldedButton() const { return folded_; }
    // Open only, in the rail's order.
    const QList<QAbstractButton*>& optionButtons() const { return optionButtons_; }

private:
    void rebuild(const MessageExpiry& expiry, bool open);

    ProviderContainer& container_;
    ImageMarkupEditorKey key_;
    bool compact_;
    bool open_ = false;
    QHBoxLayout* row_ = nullptr;
    MarkupCircleButton* folded_ = nullptr;
    QList<QAbstractButton*> optionButtons_;
};
