#include "features/tag/presentation/pages/search_tag_page.h"

#include "common_widget/app_loading_indicator.h"
#include "common_widget/buttons/ink_icon_button.h"
#include "common_widget/common_button.h"
#include "common_widget/common_svg.h"
#include "common_widget/decor/common_divider.h"
#include "common_widget/fields/common_search_field.h"
#include "common_widget/pickers/common_date_picker.h"
#include "common_widget/scaffold/common_app_bar.h"
#include "core/logging/dev_log.h"
#include "features/tag/domain/repositories/tag_repository.h"
#include "features/tag/presentation/offered/create_tag_side_sheet.h"
#include "features/tag/presentation/providers/tag_providers.h"
#include "features/tag/presentation/widgets/tag_card.h"
#include "l10n/app_localizations.h"
#include "l10n/texts/notes_texts.h"

#include "framework/navigation/route.h"
#include "framework/state/provider_container.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tag_search {

std::optional<QString> formatDate(const std::optional<QDate>& date) {
    if (!date || !date->isValid()) {
        return std::nullopt;
    }
    return QStringLiteral("%1-%2-%3")
        .arg(date->year(), 4, 10, QLatin1Char('0'))
        .arg(date->month(), 2, 10, QLatin1Char('0'))
        .arg(date->day(), 2, 10, QLatin1Char('0'));
}

} // namespace tag_search

SearchTagPage::SearchTagPage(ProviderContainer& container, QWidget* parent)
    : QWidget(parent), container_(container) {
    setObjectName(QStringLiteral("searchTagPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    appBar_ = new CommonAppBar(QString(), this);
    appBar_->setLeading(new QWidget());
    auto* close =
        new InkIconButton(QStringLiteral("assets/svgs/cross_icon.svg"), QStringLiteral("close"));
    close->setObjectName(QStringLiteral("searchTagClose"));
    close->setThemeTinted(true);
    close->setOnTap([this] { Route::closeRouteOf(this); });
    appBar_->setActions({close});
    column->addWidget(appBar_);

    auto* body = new QVBoxLayout();
    body->setContentsMargins(16, 16, 16, 16);
    body->setSpacing(12);
    query_ = new CommonSearchField(this, &container_.timeSource());
    query_->setObjectName(QStringLiteral("searchTagQuery"));
    body->addWidget(query_);
    auto* dates = new QHBoxLayout();
    dates->setSpacing(12);
    startField_ = new CommonDatePicker(QString(), this);
    startField_->setObjectName(QStringLiteral("searchTagStart"));
    startField_->setAllowBackDate(true);
    startField_->setOnChanged([this](QDate date) { setStartDate(date); });
    startField_->setOnClear([this] { setStartDate(std::nullopt); });
    dates->addWidget(startField_, 1);
    endField_ = new CommonDatePicker(QString(), this);
    endField_->setObjectName(QStringLiteral("searchTagEnd"));
    endField_->setAllowBackDate(true);
    endField_->setOnChanged([this](QDate date) { setEndDate(date); });
    endField_->setOnClear([this] { setEndDate(std::nullopt); });
    dates->addWidget(endField_, 1);
    body->addLayout(dates);
    body->addWidget(new CommonDivider(this));
    resultArea_ = new QWidget(this);
    resultLayout_ = new QVBoxLayout(resultArea_);
    resultLayout_->setContentsMargins(0, 0, 0, 0);
    body->addWidget(resultArea_, 1);
    search_ = new CommonButton(QString(), this);
    search_->setObjectName(QStringLiteral("searchTagButton"));
    search_->setButtonHeight(48);
    search_->setOnPressed([this] {
        QCoro::Task<void> searching = runSearch();
        Q_UNUSED(searching);
    });
    body->addWidget(search_);
    column->addLayout(body, 1);
    retranslate();
    showResults();
}

SearchTagPage::~SearchTagPage() = default;

void SearchTagPage::setStartDate(std::optional<QDate> date) {
    startDate_ = date;
    startField_->setValue(date);
}

void SearchTagPage::setEndDate(std::optional<QDate> date) {
    endDate_ = date;
    endField_->setValue(date);
}

QList<QWidget*> SearchTagPage::cards() const {
    QList<QWidget*> found;
    if (resultContent_) {
        for (QWidget* card : resultContent_->findChildren<QWidget*>(QStringLiteral("tagCard"))) {
            found.append(card);
        }
    }
    return found;
}

QCoro::Task<void> SearchTagPage::runSearch() {
    searched_ = true;
    loading_ = true;
    error_.reset();
    search_->setIsLoading(true);
    showResults();
    const QString query = query_->text().trimmed();
    const std::optional<QString> search =
        query.isEmpty() ? std::nullopt : std::optional<QString>(query);
    const QPointer<SearchTagPage> self(this);
    const std::shared_ptr<TagRepository> repository = container_.read(tagRepositoryProvider);
    QCoro::Task<Result<QList<Tag>>> searching = repository->getTags(
        tag_search::formatDate(startDate_), tag_search::formatDate(endDate_), search);
    const Result<QList<Tag>> found = co_await searching;
    if (!self) {
        co_return;
    }
    loading_ = false;
    search_->setIsLoading(false);
    if (const auto* success = found.success()) {
        results_ = success->data;
    } else {
        devLogAs<SearchTagPage>(QStringLiteral("SearchTagPage search error: ") +
                                found.failure()->message);
        // The earlier results stay, shown again by the next search.
        error_ = found.failure()->message;
    }
    showResults();
}

QCoro::Task<void> SearchTagPage::openTag(Tag tag) {
    const QPointer<SearchTagPage> self(this);
    QCoro::Task<std::optional<Tag>> showing =
        CreateTagSideSheet::showMobile(this, container_, std::move(tag));
    const std::optional<Tag> saved = co_await showing;
    if (saved && self) {
        QCoro::Task<void> searching = runSearch();
        co_await searching;
    }
}

void SearchTagPage::showResults() {
    if (resultContent_) {
        resultContent_->deleteLater();
        resultLayout_->removeWidget(resultContent_);
        resultContent_ = nullptr;
    }
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    auto centred = [](const QString& text) {
        auto* label = new QLabel(text);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        return label;
    };
    if (!searched_) {
        shown_ = Shown::hint;
        resultContent_ = centred(texts.nt_search_tags());
    } else if (loading_) {
        shown_ = Shown::loading;
        resultContent_ = AppLoadingIndicator::centered();
    } else if (error_) {
        shown_ = Shown::error;
        QLabel* label = centred(*error_);
        QPalette grey = label->palette();
        grey.setColor(QPalette::WindowText, QColor(Qt::gray));
        label->setPalette(grey);
        resultContent_ = label;
    } else if (results_.isEmpty()) {
        shown_ = Shown::empty;
        resultContent_ = new QWidget();
        auto* empty = new QVBoxLayout(resultContent_);
        empty->addStretch(1);
        empty->addWidget(
            new CommonSvg(QStringLiteral("assets/svgs/search_off.svg"), 48, 48, QColor(Qt::gray)),
            0, Qt::AlignCenter);
        empty->addWidget(centred(texts.nt_no_results_found()));
        empty->addStretch(1);
    } else {
        shown_ = Shown::results;
        auto* scroll = new QScrollArea();
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        auto* list = new QWidget();
        auto* cards = new QVBoxLayout(list);
        cards->setContentsMargins(0, 0, 0, 0);
        cards->setSpacing(8);
        const QPointer<SearchTagPage> self(this);
        for (const Tag& tag : results_) {
            cards->addWidget(new TagCard(tag, [self, tag] {
                if (self) {
                    QCoro::Task<void> opening = self->openTag(tag);
                    Q_UNUSED(opening);
                }
            }));
        }
        cards->addStretch(1);
        scroll->setWidget(list);
        resultContent_ = scroll;
    }
    resultLayout_->addWidget(resultContent_, 1,
                             shown_ == Shown::loading ? Qt::AlignCenter : Qt::Alignment());
}

void SearchTagPage::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        retranslate();
        showResults();
    }
    QWidget::changeEvent(event);
}

void SearchTagPage::retranslate() {
    const NotesTexts& texts = AppLocalizations::orEnglish(this).notesTexts();
    appBar_->setTitle(texts.nt_search_tags());
    query_->setHintText(texts.nt_search_tags());
    startField_->setHintText(texts.nt_start_date());
    endField_->setHintText(texts.nt_end_date());
    search_->setText(AppLocalizations::orEnglish(this).search());
}
