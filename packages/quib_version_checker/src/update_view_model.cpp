/*
 * Runs the update check as a coroutine: it publishes the checking state, awaits the manifest from
 * the repository, compares its version with the installed one and publishes the result. States go
 * through emitState, which stores them before signalling. Exceptions from the fetch or the
 * comparison are caught and end in a skipped state plus a debug line. The view model may be
 * destroyed while the fetch is pending, so the code after the await first checks that it still
 * exists.
 */
#include "update_view_model.h"

#include "update_repository.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>
#include <QStringList>

#include <algorithm>
#include <exception>

#ifndef VELMORA_VERSION_NAME
#define VELMORA_VERSION_NAME "0.0.0"
#endif

namespace {

// A desktop copy is never installed from the Play store, so the store gate never
// stops the check on this platform.
constexpr bool kInstalledFromPlayStore = false;

const QString kNoUpdateSource = QStringLiteral("No update source for this platform");

// Cuts at whichever of the first "+" and the first "-" comes earlier, so "1.10.0-rc+5" gives 1,
// 10, 0. A part too large for an int becomes 0 as well, and an empty version gives the single part
// 0.
QList<int> numericVersionParts(const QString& version) {
    qsizetype cut = version.size();
    for (const QChar mark : {QChar(u'+'), QChar(u'-')}) {
        const qsizetype at = version.indexOf(mark);
        if (at >= 0) {
            cut = std::min(cut, at);
        }
    }
    QList<int> parts;
    for (const QString& part : version.left(cut).split(u'.')) {
        bool ok = false;
        const int value = part.toInt(&ok, 10);
        parts.append(ok ? value : 0);
    }
    return parts;
}

// Rethrows to learn the type, so the pointer must not be null; both callers take it inside a catch
// block.
QString errorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

} // namespace

UpdateViewModel::UpdateViewModel(std::shared_ptr<UpdateRepository> repository, DebugLog debugLog,
                                 QObject* parent)
    : QObject(parent), repository_(std::move(repository)), debugLog_(std::move(debugLog)) {
}

UpdateViewModel::~UpdateViewModel() = default;

int UpdateViewModel::compareVersionNames(const QString& a, const QString& b) {
    const QList<int> left = numericVersionParts(a);
    const QList<int> right = numericVersionParts(b);
    const qsizetype length = std::max(left.size(), right.size());
    // Missing trailing parts count as 0: "1.2" equals "1.2.0", while "1.10" is newer than "1.9"
    // because 10 and 9 are compared as numbers.
    for (qsizetype i = 0; i < length; ++i) {
        const int x = i < left.size() ? left[i] : 0;
        const int y = i < right.size() ? right[i] : 0;
        if (x != y) {
            return x < y ? -1 : 1;
        }
    }
    return 0;
}

bool UpdateViewModel::isMarketEnabled(const std::optional<QMap<QString, bool>>& markets) {
    if (!markets) {
        return true;
    }
    return markets->value(QStringLiteral("google_play"), true);
}

QString UpdateViewModel::installedVersion() {
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? QStringLiteral(VELMORA_VERSION_NAME) : version;
}

QCoro::Task<void> UpdateViewModel::checkForUpdate() {
    // Turns null when this object is destroyed, which the suspended coroutine would not notice by
    // itself.
    QPointer<UpdateViewModel> self(this);
    emitState(UpdateChecking{});
    // Held here: the repository must outlive the fetch even if this view model goes.
    const std::shared_ptr<UpdateRepository> repository = repository_;
    std::optional<UpdateResponse> manifest;
    QString fetchFailure;
    try {
        QCoro::Task<std::optional<UpdateResponse>> fetch = repository->fetchLatest();
        manifest = co_await fetch;
    } catch (...) {
        fetchFailure = errorText(std::current_exception());
    }
    // The code below uses members again, so a check whose view model is gone must end here,
    // without a state.
    if (!self) {
        co_return;
    }
    // A caught failure can have an empty text but not a null one, so isNull separates it from a
    // fetch that did not throw.
    if (!fetchFailure.isNull()) {
        debug(QStringLiteral("UpdateViewModel: version JSON fetch failed: ") + fetchFailure);
        manifest.reset();
    }

    const std::optional<QMap<QString, bool>> markets =
        manifest ? manifest->markets : std::optional<QMap<QString, bool>>();
    if (isMarketEnabled(markets) && kInstalledFromPlayStore) {
        co_return;
    }
    // A failed fetch ends here too, with the general reason; its own text goes only to the debug
    // line.
    if (!manifest || !manifest->version || !manifest->downloadLink) {
        emitState(UpdateCheckSkipped{kNoUpdateSource});
        co_return;
    }
    try {
        const QString installed = installedVersion();
        if (compareVersionNames(installed, *manifest->version) == -1) {
            emitState(UpdateAvailable{CheckUpdateDataModel{
                *manifest->downloadLink, *manifest->version, manifest->force.value_or(false)}});
        } else {
            emitState(UpdateNotAvailable{installed});
        }
    } catch (...) {
        const QString failure = errorText(std::current_exception());
        debug(QStringLiteral("UpdateViewModel: check failed: ") + failure);
        emitState(UpdateCheckSkipped{failure});
    }
}

void UpdateViewModel::dispose() {
    disposed_ = true;
    if (repository_) {
        repository_->close();
    }
}

// The state is stored even after dispose, so state() still follows a check that was running, while
// the signal stays silent.
void UpdateViewModel::emitState(UpdateState state) {
    state_ = std::move(state);
    if (!disposed_) {
        emit stateChanged(state_);
    }
}

void UpdateViewModel::debug(const QString& line) const {
    if (debugLog_) {
        debugLog_(line);
    } else {
        qDebug().noquote() << line;
    }
}
