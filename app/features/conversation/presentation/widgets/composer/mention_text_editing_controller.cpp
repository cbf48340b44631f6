#include "features/conversation/presentation/widgets/composer/mention_text_editing_controller.h"

MentionTextEditingController::MentionTextEditingController(QObject* parent) : QObject(parent) {
}

const TextEditingValue& MentionTextEditingController::value() const {
    return value_;
}

void MentionTextEditingController::setValue(TextEditingValue next) {
    value_ = std::move(next);
    emit valueChanged();
}

const QString& MentionTextEditingController::text() const {
    return value_.text;
}

void MentionTextEditingController::setText(const QString& text) {
    setValue(TextEditingValue{text});
}

void MentionTextEditingController::setSelection(int base, int extent) {
    TextEditingValue next = value_;
    next.selectionBase = base;
    next.selectionExtent = extent;
    setValue(std::move(next));
}

int MentionTextEditingController::selectionBase() const {
    return int(value_.selectionBase);
}

int MentionTextEditingController::selectionExtent() const {
    return int(value_.selectionExtent);
}

void MentionTextEditingController::clear() {
    mentions_.clear();
    setValue(TextEditingValue{});
}

void MentionTextEditingController::seedFromRaw(const QString& raw) {
    setText(raw);
}

void MentionTextEditingController::insertMentionAt(int, int, const MentionableUser&) {
}

void MentionTextEditingController::insertKeywordAt(const QString&, const QString&, int, int) {
}

QString MentionTextEditingController::expandMentionPlaceholders(const QString& text) const {
    return text;
}

const QList<InputMention>& MentionTextEditingController::mentions() const {
    return mentions_;
}

const QList<Misspelling>& MentionTextEditingController::misspelledRanges() const {
    return misspelled_;
}

void MentionTextEditingController::setMisspelledRanges(QList<Misspelling> ranges) {
    misspelled_ = std::move(ranges);
    emit misspelledRangesChanged();
}

QList<MentionTextEditingController::Piece>
MentionTextEditingController::segmentRun(const QString& text, int start, int end,
                                         const QList<Misspelling>&) {
    return {Piece{false, text.mid(start, end - start)}};
}
