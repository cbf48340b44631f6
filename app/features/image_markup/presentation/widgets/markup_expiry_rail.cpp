/*
 * Shows the batch's timer either as one folded button or as a pill with all the choices, and swaps
 * between them by rebuilding its row. The state's timer and open flag are the only input: a change
 * in them calls rebuild, which throws away the old widgets and creates the ones for the new form.
 * Clicks never alter the widgets directly; they call the edit notifier, and the row changes when
 * the new state arrives.
 */
#include "features/image_markup/presentation/widgets/markup_expiry_rail.h"

#include "common_widget/common_svg.h"
#include "core/types/message_expiry_labels.h"
#include "features/image_markup/presentation/providers/image_markup_providers.h"
#include "features/image_markup/presentation/widgets/markup_circle_button.h"
#include "features/image_markup/presentation/widgets/markup_glass_pill.h"
#include "features/image_markup/presentation/widgets/markup_look.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/image_markup_texts.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QHBoxLayout>
#include <QPainter>

#include <utility>

namespace {

constexpr int kOptionSide = 34;

// One option of the open rail: the word "Off", or a glyph (on an accent disc when chosen).
class ExpiryOption : public QAbstractButton {
public:
    ExpiryOption(QString glyph, QString word, bool chosen, QWidget* parent)
        : QAbstractButton(parent), glyph_(std::move(glyph)), word_(std::move(word)),
          chosen_(chosen) {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        // A glyph option is a fixed square, while a word may need more room: a text 24 px wide
        // gives 40 px, one 10 px wide keeps the minimum of 34. The font is set before measuring
        // because the bold weight of a chosen word can be wider.
        if (word_.isEmpty()) {
            setFixedSize(kOptionSide, kOptionSide);
        } else {
            QFont font = this->font();
            font.setWeight(chosen_ ? QFont::Bold : QFont::Medium);
            setFont(font);
            setFixedSize(std::max(kOptionSide, fontMetrics().horizontalAdvance(word_) + 16),
                         kOptionSide);
        }
    }

    bool isChosen() const { return chosen_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor accent = markupAccent(this);
        // A word takes precedence over the glyph and gets no disc; when chosen it differs only by
        // its bolder font.
        if (!word_.isEmpty()) {
            painter.setPen(accent);
            painter.drawText(rect(), Qt::AlignCenter, word_);
            return;
        }
        QColor tint = accent;
        if (chosen_) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(accent);
            painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
            // The disc already has the accent colour, so the glyph switches to the surface colour
            // to stay visible on it.
            tint = markupSurface(this);
        }
        CommonSvg::paint(painter, QRectF(7, 7, kOptionSide - 14, kOptionSide - 14), glyph_, tint);
    }

private:
    QString glyph_;
    QString word_;
    bool chosen_;
};

} // namespace

const QList<MessageExpiry>& MarkupExpiryRail::options() {
    // The first entry has no seconds and stands for off. The list is a function static, so the
    // returned reference stays valid for callers.
    static const QList<MessageExpiry> all{MessageExpiry{},   MessageExpiry{5},  MessageExpiry{10},
                                          MessageExpiry{30}, MessageExpiry{60}, MessageExpiry{300},
                                          MessageExpiry{1}};
    return all;
}

QString MarkupExpiryRail::glyphFor(const MessageExpiry& expiry) {
    // An unset timer becomes 0 and falls through to the default, as does a value such as 15 that
    // has no case.
    switch (expiry.seconds.value_or(0)) {
    case 5:
        return QStringLiteral("assets/svgs/expiry_5s.svg");
    case 10:
        return QStringLiteral("assets/svgs/expiry_10s.svg");
    case 30:
        return QStringLiteral("assets/svgs/expiry_30s.svg");
    case 60:
        return QStringLiteral("assets/svgs/expiry_1m.svg");
    case 300:
        return QStringLiteral("assets/svgs/expiry_5m.svg");
    case 1:
        return QStringLiteral("assets/svgs/expiry_after_seen.svg");
    default:
        return QStringLiteral("assets/svgs/expiry_off.svg");
    }
}

MarkupExpiryRail::MarkupExpiryRail(ProviderContainer& container, ImageMarkupEditorKey key,
                                   bool compact, QWidget* parent)
    : QWidget(parent), container_(container), key_(std::move(key)), compact_(compact),
      row_(new QHBoxLayout(this)) {
    setObjectName(QStringLiteral("markupExpiryRail"));
    row_->setContentsMargins(0, 0, 0, 0);
    row_->setSpacing(0);
    listenSelected(
        container_, imageEditNotifierProvider(key_), this,
        [](const ImageEditState& state) { return std::pair(state.expiry, state.isExpiryRailOpen); },
        [this](const std::pair<MessageExpiry, bool>& value) {
            rebuild(value.first, value.second);
        });
}

void MarkupExpiryRail::rebuild(const MessageExpiry& expiry, bool open) {
    open_ = open;
    // Later: the pressed button is still in its click.
    while (QLayoutItem* item = row_->takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            // Deferred deletion keeps the old widget alive for a while, so it is hidden now to
            // avoid showing beside its replacement. Deleting the layout item below does not delete
            // the widget.
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
    // Both must be cleared here, since they point to widgets now due for deletion; the option
    // buttons go with their pill.
    folded_ = nullptr;
    optionButtons_.clear();
    const AppLocalizations& texts = AppLocalizations::orEnglish(this);
    const ImageMarkupTexts& markup = texts.imageMarkupTexts();
    if (!open) {
        MarkupCircleButton::Look look;
        look.svg = glyphFor(expiry);
        look.glyphSize = {22, 22};
        look.flat = compact_;
        // The fill depends on a timer being set, not on the glyph: a value of 15 shows the off
        // glyph, but on an accent fill.
        if (expiry.seconds) {
            look.fillColor = markupAccent(this);
            look.glyphColor = markupSurface(this);
        }
        folded_ = new MarkupCircleButton(look, this);
        folded_->setLabel(markup.im_disappearing_timer());
        folded_->setAction(
            [this] { container_.read(imageEditNotifierProvider(key_)).toggleExpiryRail(); });
        row_->addWidget(folded_);
        // A child added to a parent that is already on screen starts hidden, so it is shown
        // explicitly.
        folded_->show();
        return;
    }
    auto* pill = new MarkupGlassPill(Qt::Horizontal, 22, 4, this);
    for (const MessageExpiry& option : options()) {
        // If the current value is not among the options, no button is marked as chosen.
        const bool chosen = option == expiry;
        const bool off = !option.seconds;
        auto* button = new ExpiryOption(glyphFor(option), off ? markup.im_expiry_off() : QString(),
                                        chosen, pill);
        QString tooltip;
        if (off) {
            tooltip = markup.im_expiry_off();
        } else if (*option.seconds == 1) {
            tooltip = markup.im_delete_after_seen();
        } else {
            tooltip = expiryLongLabel(texts, *option.seconds);
        }
        button->setToolTip(tooltip);
        button->setAccessibleName(tooltip);
        // The option is captured by value, so the handler holds its own copy. It only reports the
        // choice; the rebuild comes from the state listener.
        connect(button, &QAbstractButton::clicked, this, [this, option] {
            container_.read(imageEditNotifierProvider(key_)).setExpiry(option);
        });
        pill->box()->addWidget(button);
        optionButtons_.append(button);
    }
    row_->addWidget(pill);
    pill->show();
}
