/*
 * Keeps one slot per resolved photo address, holding the cache entry, the scaled square and the
 * time of last use. A first request fetches and connects to the entry; each later change of the
 * entry decodes into the slot and emits changed, upon which the list asks again. When the store is
 * full, the less recently used half is dropped before a new slot is added.
 */
#include "features/conversation/presentation/widgets/chat_list/conversation_avatar_images.h"

#include "common_widget/images/image_cache.h"
#include "common_widget/images/image_decode.h"
#include "utils/common/full_file_url.h"

#include <algorithm>
#include <vector>

ConversationAvatarImages::ConversationAvatarImages(std::shared_ptr<ImageCache> cache,
                                                   QObject* parent)
    : QObject(parent), cache_(std::move(cache)) {
}

ConversationAvatarImages::~ConversationAvatarImages() = default;

QImage ConversationAvatarImages::imageFor(const QString& photo, int side) {
    if (!cache_ || photo.isEmpty() || side <= 0) {
        return {};
    }
    const QString url = resolveFullFileUrl(photo);
    if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://"))) {
        return {};
    }
    auto slot = slots_.find(url);
    if (slot == slots_.end()) {
        trim();
        Slot fresh;
        fresh.side = side;
        fresh.entry = cache_->fetch(url);
        slot = slots_.insert(url, fresh);
        if (fresh.entry) {
            // The slot is looked up again by address when the entry changes, because trim() may
            // have removed it by then.
            connect(fresh.entry.get(), &ImageCacheEntry::changed, this, [this, url] {
                decode(url);
                emit changed();
            });
            // The entry may already hold its bytes, in which case the first paint gets the photo
            // at once.
            decode(url);
        }
    } else if (slot->side != side) {
        // Another screen's pixel ratio: decode again at the new size.
        slot->side = side;
        decode(url);
        slot = slots_.find(url);
    }
    // A running number instead of a clock, so no two slots share a value.
    slot->lastUse = ++uses_;
    return slot->image;
}

void ConversationAvatarImages::decode(const QString& url) {
    const auto slot = slots_.find(url);
    if (slot == slots_.end() || !slot->entry || !slot->entry->state().hasValue()) {
        return;
    }
    const QImage decoded = decodeImageBytes(slot->entry->state().value(), slot->side, slot->side);
    if (decoded.isNull()) {
        slot->image = QImage();
        return;
    }
    // Cropped to the middle square and scaled once, so painting only copies it.
    const int edge = std::min(decoded.width(), decoded.height());
    // A 120 x 80 picture has edge 80 and loses 20 columns on either side, so the scaling below
    // does not distort it.
    const QImage square =
        decoded.copy((decoded.width() - edge) / 2, (decoded.height() - edge) / 2, edge, edge);
    slot->image =
        square.scaled(slot->side, slot->side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

void ConversationAvatarImages::trim() {
    if (slots_.size() < kKeptPhotos) {
        return;
    }
    std::vector<quint64> uses;
    uses.reserve(std::size_t(slots_.size()));
    for (const Slot& slot : std::as_const(slots_)) {
        uses.push_back(slot.lastUse);
    }
    // nth_element places the median without a full sort. With 400 slots the cutoff is the 201st
    // lowest number, so 200 slots go.
    const auto middle = uses.begin() + std::ptrdiff_t(uses.size() / 2);
    std::nth_element(uses.begin(), middle, uses.end());
    const quint64 cutoff = *middle;
    for (auto it = slots_.begin(); it != slots_.end();) {
        it = it->lastUse < cutoff ? slots_.erase(it) : std::next(it);
    }
}
