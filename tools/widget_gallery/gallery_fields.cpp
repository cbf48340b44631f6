/*
 * Builds three gallery pages that show form controls side by side in their various states: text,
 * search and phone fields, code fields, and select dropdowns with their menus. Small helpers
 * create a control with common sizes and sample content, and the page functions then change single
 * properties to reach each state. Focus and open menus are requested through zero timers, because
 * they need a page that has been laid out and shown. The pages share no state.
 */
#include "gallery_section.h"

#include "common_widget/common_svg.h"
#include "common_widget/dropdowns/anchored_dropdown.h"
#include "common_widget/dropdowns/common_select_dropdown.h"
#include "common_widget/dropdowns/common_select_menu.h"
#include "common_widget/fields/common_otp_field.h"
#include "common_widget/fields/common_phone_field.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/fields/common_text_field.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QVBoxLayout>

namespace {

QLabel* caption(const QString& text) {
    auto* label = new QLabel(text);
    label->setStyleSheet(QStringLiteral("font-weight: 600;"));
    return label;
}

// Gives the fields a common size of 300 by 40. An empty text is not passed on, so the field keeps
// its initial content and can show its hint.
CommonTextField* textField(const QString& hint, const QString& text = QString()) {
    auto* field = new CommonTextField;
    field->setFieldHeight(40);
    field->setFieldWidth(300);
    field->setHintText(hint);
    if (!text.isEmpty()) {
        field->setText(text);
    }
    return field;
}

QWidget* textFieldsPage() {
    auto* page = new QWidget;
    page->setFixedSize(1000, 700);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(8);
    // Next free grid row; add() captures it by reference and moves it on.
    int r = 0;
    // Uses two grid rows per call: a caption across both columns, then the widgets below it. The
    // first call puts the caption in row 0 and the fields in row 1, and leaves r at 2. A null
    // right widget leaves the second column empty.
    auto add = [&](const QString& title, QWidget* left, QWidget* right) {
        grid->addWidget(caption(title), r++, 0, 1, 2);
        grid->addWidget(left, r, 0, Qt::AlignLeft | Qt::AlignTop);
        if (right) {
            grid->addWidget(right, r, 1, Qt::AlignLeft | Qt::AlignTop);
        }
        ++r;
    };

    auto* focused = textField(QStringLiteral("Focused"), QStringLiteral("Typing…"));
    // Focus is asked for once the event loop runs, as the field is not yet in a visible window
    // here. The field is also the timer's context, so the call is dropped if it is destroyed
    // first.
    QTimer::singleShot(0, focused, [focused] { focused->editor()->setFocus(); });
    add(QStringLiteral("Empty with hint / filled"), textField(QStringLiteral("Enter a name")),
        textField(QStringLiteral("Enter a name"), QStringLiteral("Aung Aung")));
    auto* error = textField(QStringLiteral("Email"), QStringLiteral("aung@"));
    error->setShowError(true);
    error->setErrorText(QStringLiteral("Please enter a valid email"));
    add(QStringLiteral("Focused / error"), focused, error);
    auto* disabled = textField(QStringLiteral("Disabled"), QStringLiteral("Read only"));
    disabled->setEnabled(false);
    auto* captioned = textField(QStringLiteral("Company name"));
    captioned->setLabel(QStringLiteral("Company"));
    add(QStringLiteral("Disabled / caption above"), disabled, captioned);
    auto* floating = textField(QString(), QStringLiteral("Mandalay"));
    floating->setLabelText(QStringLiteral("City"));
    auto* icons = textField(QStringLiteral("With icons"));
    icons->setPrefixIcon(new CommonSvg(QStringLiteral("assets/svgs/search.svg"), 18, 18));
    icons->setSuffixIcon(new CommonSvg(QStringLiteral("assets/svgs/cross_icon.svg"), 16, 16));
    add(QStringLiteral("Floating label / prefix and suffix icons"), floating, icons);
    // Built without textField(), which would set a field height of 40 on a field meant for three
    // to four lines.
    auto* multi = new CommonTextField;
    multi->setFieldWidth(300);
    multi->setMaxLines(4);
    multi->setMinLines(3);
    multi->setHintText(QStringLiteral("Description"));
    auto* myanmar = textField(QString(), QStringLiteral("မင်္ဂလာပါ"));
    add(QStringLiteral("Multi-line / Myanmar text"), multi, myanmar);

    auto* search = new CommonSearchField;
    search->setFieldWidth(300);
    search->setFieldHeight(41);
    auto* searchFilled = new CommonSearchField;
    searchFilled->setFieldWidth(300);
    searchFilled->setFieldHeight(41);
    // The callback captures the field that holds it, so the pointer is good for as long as the
    // callback can run from that field. Clearing the text is left to this callback.
    searchFilled->setOnClear([searchFilled] { searchFilled->setText(QString()); });
    searchFilled->setText(QStringLiteral("invoice"));
    add(QStringLiteral("Search: empty / with text and reset"), search, searchFilled);

    auto* phone = new CommonPhoneField;
    phone->setFixedWidth(300);
    auto* phoneFilled = new CommonPhoneField;
    phoneFilled->setFixedWidth(300);
    phoneFilled->field()->setText(QStringLiteral("9123456789"));
    add(QStringLiteral("Phone: empty / filled"), phone, phoneFilled);
    // After seven add() calls r is 14, the first unused row. It takes the spare height, so the
    // rows above stay together at the top.
    grid->setRowStretch(r, 1);
    return page;
}

CommonOtpField* otp(const QString& code) {
    auto* field = new CommonOtpField;
    field->setFixedSize(400, 60);
    field->setText(code);
    return field;
}

QWidget* codePage() {
    auto* page = new QWidget;
    page->setFixedSize(900, 520);
    auto* column = new QVBoxLayout(page);
    column->setSpacing(8);
    column->addWidget(caption(QStringLiteral("Empty with hint character")));
    auto* hinted = otp(QString());
    hinted->setHintCharacter(QStringLiteral("X"));
    column->addWidget(hinted);
    column->addWidget(caption(QStringLiteral("Partly filled (focused)")));
    auto* partial = otp(QStringLiteral("123"));
    // Delayed for the same reason as the focused text field: the page is not visible yet.
    QTimer::singleShot(0, partial, [partial] { partial->input()->setFocus(); });
    column->addWidget(partial);
    column->addWidget(caption(QStringLiteral("Complete")));
    column->addWidget(otp(QStringLiteral("482915")));
    column->addWidget(caption(QStringLiteral("Obscured")));
    auto* hidden = otp(QStringLiteral("4829"));
    hidden->setObscureText(true);
    column->addWidget(hidden);
    column->addWidget(caption(QStringLiteral("Narrow (cells shrink to 36)")));
    auto* narrow = otp(QStringLiteral("12"));
    // Replaces the 400 by 60 set in otp(), so that the cells have less width to share.
    narrow->setFixedSize(270, 50);
    column->addWidget(narrow);
    column->addStretch(1);
    return page;
}

// The first four options carry a coloured dot; the last has an empty leading, to show a row
// without one.
QList<CommonSelectOption> departments() {
    return {
        {QStringLiteral("1"), QStringLiteral("Engineering"),
         CommonSelectLeading::dot(QColor(0xFF4F46E5))},
        {QStringLiteral("2"), QStringLiteral("Finance"),
         CommonSelectLeading::dot(QColor(0xFF16A34A))},
        {QStringLiteral("3"), QStringLiteral("Human resources"),
         CommonSelectLeading::dot(QColor(0xFFF59E0B))},
        {QStringLiteral("4"), QStringLiteral("Marketing"),
         CommonSelectLeading::dot(QColor(0xFFEF4444))},
        {QStringLiteral("5"), QStringLiteral("Operations"), {}},
    };
}

// The value is an option's label, not its id: "Finance" selects the second department, "2" would
// not match that label. An empty value leaves the hint to show.
CommonSelectDropdown* select(const QString& value = QString()) {
    auto* dropdown = new CommonSelectDropdown;
    dropdown->setFixedWidth(280);
    dropdown->setHint(QStringLiteral("Select department"));
    dropdown->setOptions(departments());
    dropdown->setValue(value);
    // Writes the picked label back, so that the trigger follows the choice. The dropdown captures
    // itself, which holds as long as it owns the callback.
    dropdown->setOnChanged(
        [dropdown](const CommonSelectOption& o) { dropdown->setValue(o.label); });
    return dropdown;
}

QWidget* dropdownPage() {
    auto* page = new QWidget;
    page->setFixedSize(1000, 640);
    auto* grid = new QGridLayout(page);
    grid->setHorizontalSpacing(32);
    grid->setVerticalSpacing(8);
    grid->addWidget(caption(QStringLiteral("Hint / chosen with leading")), 0, 0, 1, 2);
    grid->addWidget(select(), 1, 0);
    grid->addWidget(select(QStringLiteral("Engineering")), 1, 1);
    grid->addWidget(caption(QStringLiteral("Disabled / loading")), 2, 0, 1, 2);
    auto* disabled = select(QStringLiteral("Finance"));
    disabled->setEnabled(false);
    grid->addWidget(disabled, 3, 0);
    auto* loading = select();
    // Drops the departments that select() filled in, so the loading state has no options behind
    // it.
    loading->setOptions({});
    loading->setIsLoading(true);
    grid->addWidget(loading, 3, 1);

    grid->addWidget(caption(QStringLiteral("Open menu with search (opens below)")), 4, 0);
    auto* open = select(QStringLiteral("Finance"));
    open->setSearchHint(QStringLiteral("Search"));
    open->setOpenBorderWidth(1.5);
    grid->addWidget(open, 5, 0, Qt::AlignTop);
    // Opened after the first layout, because the menu is placed relative to its trigger, which has
    // no final position while the page is being built.
    QTimer::singleShot(0, open, [open] {
        open->dropdown()->open();
        open->trigger()->setChevronTurn(0.5);
    });

    grid->addWidget(caption(QStringLiteral("Menu states: loading / empty")), 4, 1);
    auto* states = new QWidget;
    auto* statesColumn = new QVBoxLayout(states);
    statesColumn->setContentsMargins(0, 0, 0, 0);
    // The two menus below are shown on their own and take their state from an owner dropdown. The
    // owners are hidden explicitly, so showing the page does not bring them back, and a hidden
    // widget takes no room in the layout. They are still added to the column, which gives them a
    // parent that deletes them with the page.
    auto* loadingOwner = select();
    loadingOwner->setOptions({});
    loadingOwner->setIsLoading(true);
    loadingOwner->hide();
    auto* emptyOwner = select();
    emptyOwner->setOptions({});
    emptyOwner->hide();
    auto* loadingMenu = new CommonSelectMenu(loadingOwner, [] {});
    loadingMenu->setFixedWidth(280);
    auto* emptyMenu = new CommonSelectMenu(emptyOwner, [] {});
    emptyMenu->setFixedWidth(280);
    statesColumn->addWidget(loadingOwner);
    statesColumn->addWidget(emptyOwner);
    statesColumn->addWidget(loadingMenu);
    statesColumn->addWidget(emptyMenu);
    grid->addWidget(states, 5, 1, Qt::AlignTop);
    // Row 6 is empty and takes all spare height, which pushes rows 7 and 8 to the bottom of the
    // 640 pixel high page. Without it the last dropdown would have room below and its menu would
    // not need to flip.
    grid->setRowStretch(6, 1);

    // Near the bottom edge: the menu flips above its trigger.
    auto* bottom = select(QStringLiteral("Marketing"));
    grid->addWidget(caption(QStringLiteral("Near the bottom edge (opens above)")), 7, 1);
    grid->addWidget(bottom, 8, 1);
    QTimer::singleShot(0, bottom, [bottom] {
        bottom->dropdown()->open();
        bottom->trigger()->setChevronTurn(0.5);
    });
    return page;
}

} // namespace

QList<GallerySection> fieldsGallerySections() {
    return {
        {QStringLiteral("fields_text"), QStringLiteral("Text, search and phone fields"),
         textFieldsPage},
        {QStringLiteral("fields_code"), QStringLiteral("Code field"), codePage},
        {QStringLiteral("fields_dropdowns"), QStringLiteral("Select dropdown and menus"),
         dropdownPage},
    };
}
