#pragma once

#include "common_widget/mention_picker_state/mention_picker_state.h"
#include "core/logging/dev_log.h"
#include "core/logging/exception_text.h"
#include "core/network/exception_handler.h"
#include "core/types/result.h"

#include "framework/state/notifier.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>
#include <utility>

// The suggestion engine behind "@" and "#" mentions in every editor that offers them. The
// host tells it its text and caret after every edit; it decides whether a mention is
// being typed at the caret, loads the candidates once, filters them by what was typed and
// keeps the highlighted row. Used directly with a loader and a matcher, or subclassed
// (the subclasses fill onPickerOpened and onInitialLoaded to check their own caches).
template <class T> class MentionPickerNotifier : public Notifier<MentionPickerState<T>> {
public:
    using State = MentionPickerState<T>;
    using Loader = std::function<QCoro::Task<Result<QList<T>>>()>;
    // Given a candidate and the lower-cased query.
    using Matcher = std::function<bool(const T&, const QString&)>;

    static constexpr char loadFailedPrefix[] = "Failed to load suggestions: ";
    static constexpr char loadThrew[] = "Unexpected error loading suggestions";

    MentionPickerNotifier(Loader loader, QString logName, Matcher matcher, QString trigger)
        : loader_(std::move(loader)), logName_(std::move(logName)), matcher_(std::move(matcher)),
          trigger_(std::move(trigger)) {}

    // Where the trigger of the mention being typed at `caret` stands, if one is: the walk
    // back from the caret stops at the first whitespace or trigger it meets, and a
    // trigger counts only at the start of the text or after whitespace.
    static std::optional<int> findTrigger(const QString& text, int caret, QChar trigger) {
        if (caret < 0 || caret > text.size()) {
            return std::nullopt;
        }
        for (int i = caret - 1; i >= 0; --i) {
            const QChar c = text.at(i);
            if (c == trigger) {
                if (i == 0 || isMentionWhitespace(text.at(i - 1))) {
                    return i;
                }
                return std::nullopt;
            }
            if (isMentionWhitespace(c)) {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Only these four: a non-breaking space or the composer's mention placeholder is
    // part of a word.
    static bool isMentionWhitespace(QChar c) {
        return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
    }

    // Called by the host after every change of its text or caret.
    void onTextChanged(const QString& text, int caret) {
        const std::optional<int> found =
            trigger_.isEmpty() ? std::nullopt : findTrigger(text, caret, trigger_.at(0));
        if (!found) {
            close();
            return;
        }
        const bool wasClosed = !this->state().isOpen;
        const QString query = text.mid(*found + 1, caret - *found - 1);
        this->setState(this->state().copyWith(true, query, {}, {}, {}, *found, {}, true));
        if (wasClosed) {
            onPickerOpened();
        }
        // Runs on by itself; it checks the notifier's lifetime after each wait.
        QCoro::Task<void> filtering = loadThenFilter();
        Q_UNUSED(filtering);
    }

    void selectNext() {
        const qsizetype n = this->state().filtered.size();
        if (n == 0) {
            return;
        }
        this->setState(this->state().copyWith({}, {}, {}, {}, {}, {},
                                              int((this->state().selectedIndex + 1) % n)));
    }

    void selectPrevious() {
        const qsizetype n = this->state().filtered.size();
        if (n == 0) {
            return;
        }
        this->setState(this->state().copyWith({}, {}, {}, {}, {}, {},
                                              int((this->state().selectedIndex + n - 1) % n)));
    }

    // Drops the cached candidates, loads them again and filters again when open.
    QCoro::Task<void> refresh() {
        const LifetimeToken alive = this->guard();
        cache_.reset();
        QCoro::Task<void> loading = ensureLoaded();
        co_await loading;
        if (alive && this->state().isOpen) {
            applyFilter();
        }
    }

    void close() {
        if (this->state().isClosedState()) {
            return;
        }
        this->setState(State{});
    }

    bool hasLoadedOrLoading() const { return cache_.has_value() || this->state().isLoading; }
    const std::optional<QList<T>>& cachedCandidates() const { return cache_; }
    const QString& logName() const { return logName_; }

protected:
    State build(Ref&) override { return State{}; }

    // Run when a text change opens a picker that was closed.
    virtual void onPickerOpened() {}
    // Run after every successful load.
    virtual void onInitialLoaded() {}

private:
    QCoro::Task<void> loadThenFilter() {
        const LifetimeToken alive = this->guard();
        QCoro::Task<void> loading = ensureLoaded();
        co_await loading;
        if (alive && this->state().isOpen) {
            applyFilter();
        }
    }

    QCoro::Task<void> ensureLoaded() {
        if (cache_) {
            co_return;
        }
        const LifetimeToken alive = this->guard();
        // Copied: the log line of a failure is written even when the notifier has gone.
        const QString logName = logName_;
        this->setState(this->state().copyWith({}, {}, {}, true, {}, {}, {}, true));
        std::optional<Result<QList<T>>> outcome;
        std::exception_ptr thrown;
        try {
            QCoro::Task<Result<QList<T>>> loading = loader_();
            // Named first: GCC 12 mishandles a co_await inside a call's argument.
            Result<QList<T>> loaded = co_await loading;
            outcome.emplace(std::move(loaded));
        } catch (...) {
            thrown = std::current_exception();
        }
        if (thrown) {
            devLog(QString::fromUtf8(loadThrew) + QStringLiteral(": ") + exceptionText(thrown),
                   logName);
            if (alive) {
                this->setState(this->state().copyWith({}, {}, {}, false,
                                                      ExceptionHandler::handleException(thrown)));
            }
            co_return;
        }
        if (!alive) {
            co_return;
        }
        if (const auto* success = outcome->success()) {
            cache_ = success->data;
            this->setState(this->state().copyWith({}, {}, {}, false));
            onInitialLoaded();
            co_return;
        }
        const QString message = outcome->error().value_or(QString());
        devLog(QString::fromUtf8(loadFailedPrefix) + message, logName_);
        this->setState(this->state().copyWith({}, {}, {}, false, message));
    }

    void applyFilter() {
        const QList<T> candidates = cache_.value_or(QList<T>{});
        const QString query = this->state().query.toLower();
        // While every candidate matches, the result shares the candidates' storage: no
        // copy of a long list, and comparing it with the state's list is cheap.
        QList<T> result = candidates;
        if (!query.isEmpty()) {
            qsizetype kept = 0;
            while (kept < candidates.size() && matcher_(candidates.at(kept), query)) {
                ++kept;
            }
            if (kept < candidates.size()) {
                result = candidates.first(kept);
                for (qsizetype i = kept + 1; i < candidates.size(); ++i) {
                    if (matcher_(candidates.at(i), query)) {
                        result.append(candidates.at(i));
                    }
                }
            }
        }
        this->setState(this->state().copyWith({}, {}, std::move(result), {}, {}, {}, 0));
    }

    Loader loader_;
    QString logName_;
    Matcher matcher_;
    QString trigger_;
    // The last successful load; replaced only by a new one.
    std::optional<QList<T>> cache_;
};
