/*
 * Loads one member's storage detail under a key fixed at construction; the key's equality and hash
 * let it serve as a provider family's argument.
 */
#pragma once

#include "features/storage/domain/entities/member_storage_detail.h"
#include "framework/state/async_notifier.h"

#include <QCoroTask>
#include <QHashFunctions>
#include <QString>

struct MemberStorageDetailKey {
    QString memberId;
    // Part of the key's identity: the same member with another quota is a different key.
    qint64 quotaBytes = 0;

    bool operator==(const MemberStorageDetailKey&) const = default;
};

// Must not mix in a field that operator== ignores, or equal keys could hash differently.
inline size_t qHash(const MemberStorageDetailKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.memberId, key.quotaBytes);
}

// A member's storage, a dashboard load: a failure throws StorageLoadException.
class MemberStorageDetailNotifier : public AsyncNotifier<MemberStorageDetail> {
public:
    explicit MemberStorageDetailNotifier(MemberStorageDetailKey key) : key_(std::move(key)) {}

protected:
    QCoro::Task<MemberStorageDetail> build(Ref& ref) override;

private:
    MemberStorageDetailKey key_;
};
