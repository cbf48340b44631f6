/*
 * Builds a grid of mention picker overlays, each under a line edit with sample text, for the
 * states filled, scrolled, loading, empty and failed. The overlays are templates over small row
 * types and get their painting, naming and picking as callbacks. They all run on one virtual
 * clock, which the page moves forward after it is shown, so animations end at once and a still
 * picture comes out the same each time.
 */
#include "gallery_section.h"

#include "common_widget/mention_picker/mention_picker_overlay.h"
#include "framework/async/virtual_time_source.h"
#include "l10n/app_locale.h"
#include "l10n/app_localizations_scope.h"
#include "shared/theme/app_theme.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct GalleryMember {
    QString name;
};

struct GalleryKeyword {
    QString name;
};

// The page's own clock: a still shows the highlight faded in and the scroll finished.
VirtualTimeSource& mentionGalleryTime() {
    // Static, so it outlives the overlays, which are given its address.
    static VirtualTimeSource time;
    return time;
}

class MentionGalleryPage : public QWidget {
protected:
    void showEvent(QShowEvent* event) override {
        QWidget::showEvent(event);
        // Runs after the first layout, when the overlays have started their animations, and
        // carries them all to the end in one step. It happens again on every show.
        QTimer::singleShot(0, this, [] { mentionGalleryTime().advance(1000); });
    }
};

// Paints a circle with the first letter, then leaves the name to the shared text row. The circle
// is centred by height: in a row from y 0 to 39 the centre is 19, so it starts at 5 and is 28
// high.
void paintMemberRow(QPainter& p, const QRect& r, const GalleryMember& member,
                    const MentionPickerRowContext& c) {
    // A round initial where the member's avatar goes.
    const QRect avatar(r.left() + 12, r.center().y() - 14, 28, 28);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(c.theme && c.theme->isDark() ? 0xFF051070 : 0xFFEBEDFF));
    p.drawEllipse(avatar);
    p.setPen(QColor(c.theme && c.theme->isDark() ? 0xFFEBEDFF : 0xFF1D2AA6));
    // The theme may be null. The colours above then fall back to the light ones, and the painter
    // keeps the font it has.
    if (c.theme) {
        p.setFont(AppTheme::font(*c.theme, AppTextStyle{13, 600, 1.0}));
    }
    // Takes one UTF-16 unit, which is enough for the Latin and Myanmar names used here; an empty
    // name draws an empty circle.
    p.drawText(avatar, Qt::AlignCenter, member.name.left(1));
    // Only the left edge moves in, to make room for the circle; the right edge and the height stay
    // those of the row.
    MentionPickerOverlayBase::paintTextRow(p, r.adjusted(36, 0, 0, 0), member.name, c);
}

// The selected index counts from zero. An empty list is allowed and is the starting point for the
// loading, empty and failed panels. Picking a row does nothing.
MentionPickerOverlay<GalleryMember>* members(const QStringList& names, int selected) {
    auto* overlay = new MentionPickerOverlay<GalleryMember>(
        paintMemberRow, [](const GalleryMember& m) { return m.name; }, [](const GalleryMember&) {},
        nullptr, &mentionGalleryTime());
    QList<GalleryMember> items;
    for (const QString& name : names) {
        items << GalleryMember{name};
    }
    overlay->setValues(items, false, std::nullopt, selected);
    return overlay;
}

QWidget* panel(const QString& caption, const QString& typed, QWidget* overlay,
               bool myanmar = false) {
    auto* box = new QWidget;
    box->setFixedSize(300, 300);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    auto* title = new QLabel(caption);
    title->setStyleSheet(QStringLiteral("font-weight: 600;"));
    title->setWordWrap(true);
    column->addWidget(title);
    auto* editor = new QLineEdit(typed);
    column->addWidget(editor);
    // The scope is attached to this box alone, so the other panels keep their language.
    if (myanmar) {
        auto* scope = new AppLocalizationsScope(box, AppLocalizationsScope::Kind::Local);
        scope->setLocale(AppLocale::myanmar());
    }
    // The alignment keeps the overlay at its own size in the corner instead of stretching it over
    // the panel's width.
    column->addWidget(overlay, 0, Qt::AlignTop | Qt::AlignLeft);
    column->addStretch(1);
    return box;
}

QWidget* mentionPickerPage() {
    auto* page = new MentionGalleryPage;
    auto* grid = new QGridLayout(page);
    grid->setSpacing(24);
    const QStringList roster = {
        QStringLiteral("Aung Aung"), QStringLiteral("Su Su Hlaing"), QStringLiteral("Kyaw Zin"),
        QStringLiteral("Thiri Win"), QStringLiteral("May Thu"),      QStringLiteral("Ann Lee"),
        QStringLiteral("Hnin Wai"),  QStringLiteral("Zaw Min"),      QStringLiteral("Nilar Oo"),
        QStringLiteral("Min Khant"), QStringLiteral("ဇော်ဇော်"),       QStringLiteral("Ye Htut"),
    };
    // Takes the first three names; index 1 highlights "Su Su Hlaing".
    grid->addWidget(panel(QStringLiteral("Members after \"@\", second row highlighted"),
                          QStringLiteral("Thanks @"), members(roster.mid(0, 3), 1)),
                    0, 0);
    // Index 9 is "Min Khant", far enough down the twelve names that the list has to scroll.
    grid->addWidget(panel(QStringLiteral("Long list: highlight moved down, scrolled just enough"),
                          QStringLiteral("cc @"), members(roster, 9)),
                    0, 1);

    // Keyword rows have no circle, so the text row gets the full rectangle.
    auto* keywords = new MentionPickerOverlay<GalleryKeyword>(
        [](QPainter& p, const QRect& r, const GalleryKeyword& k, const MentionPickerRowContext& c) {
            MentionPickerOverlayBase::paintTextRow(p, r, k.name, c);
        },
        [](const GalleryKeyword& k) { return k.name; }, [](const GalleryKeyword&) {}, nullptr,
        &mentionGalleryTime());
    keywords->setValues(
        {{QStringLiteral("Leave")}, {QStringLiteral("Leave policy")}, {QStringLiteral("ခွင့်ရက်")}},
        false, std::nullopt, 0);
    grid->addWidget(
        panel(QStringLiteral("Keywords after \"#\""), QStringLiteral("Ask #lea"), keywords), 0, 2);

    auto* loading = members({}, 0);
    // Set after members() has already called setValues() with an empty list, so this panel differs
    // from the "No matches" one by this call alone.
    loading->setLoading(true);
    grid->addWidget(
        panel(QStringLiteral("First load running: draws nothing"), QStringLiteral("@a"), loading),
        1, 0);
    grid->addWidget(panel(QStringLiteral("No candidates: \"No matches\" "), QStringLiteral("@zzz"),
                          members({}, 0)),
                    1, 1);
    auto* failed = members({}, 0);
    // Also comes after the empty values, so the error is the last state set.
    failed->setError(QStringLiteral("Failed to load members"));
    grid->addWidget(panel(QStringLiteral("Load failed"), QStringLiteral("@k"), failed), 1, 2);
    grid->addWidget(panel(QStringLiteral("No candidates, Myanmar"), QStringLiteral("@zzz"),
                          members({}, 0), true),
                    2, 1);
    return page;
}

} // namespace

QList<GallerySection> mentionPickerGallerySections() {
    return {
        {QStringLiteral("mention_picker"), QStringLiteral("Mention picker overlay"),
         mentionPickerPage},
    };
}
