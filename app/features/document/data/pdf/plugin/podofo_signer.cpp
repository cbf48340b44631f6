// PoDoFo behind PdfSignerDocument. Each document lives on the thread that opened it (the
// signing worker) and is never shared.
#include "features/document/data/pdf/pdf_signer.h"

#include <QFile>
#include <QTemporaryFile>

#include <podofo/podofo.h>

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace {

// A PDF transformation [a b c d e f]: x' = a·u + c·v + e, y' = b·u + d·v + f.
struct Matrix {
    double a, b, c, d, e, f;
};

int normalisedRotation(int rotation) {
    return ((rotation % 360) + 360) % 360;
}

// Maps the form's own space (w0 × h0, y up) onto the rectangle at `origin` of `size` on the
// page as shown (top-left origin, y down), given the crop box and the page's clockwise
// rotation. Derived per quarter turn from where the shown corners fall in user space.
Matrix placement(const PoDoFo::PdfRect& crop, int rotation, QPointF origin, QSizeF size, double w0,
                 double h0) {
    const double cx = crop.GetLeft();
    const double cy = crop.GetBottom();
    const double cw = crop.GetWidth();
    const double ch = crop.GetHeight();
    const double x = origin.x();
    const double y = origin.y();
    const double sx = size.width() / w0;
    const double sy = size.height() / h0;
    const double h = size.height();
    switch (rotation) {
    case 90:
        return {0, sx, -sy, 0, cx + y + h, cy + x};
    case 180:
        return {-sx, 0, 0, -sy, cx + cw - x, cy + y + h};
    case 270:
        return {0, -sx, sy, 0, cx + cw - y - h, cy + ch - x};
    default:
        return {sx, 0, 0, sy, cx + x, cy + ch - y - h};
    }
}

std::string number(double value) {
    PoDoFo::PdfVariant variant(value);
    std::string text;
    variant.ToString(text);
    return text;
}

// Writes straight into one QByteArray, sized for the document up front: PoDoFo's own buffer
// doubles as it grows and would then be copied once more.
class ByteArrayDevice final : public PoDoFo::PdfOutputDevice {
public:
    explicit ByteArrayDevice(qsizetype expected) { bytes.reserve(expected); }

    size_t GetLength() const override { return size_t(bytes.size()); }
    size_t Tell() const override { return position_; }
    void Seek(size_t offset) override { position_ = std::min(offset, size_t(bytes.size())); }
    void Flush() override {}
    size_t Read(char* buffer, size_t length) override {
        const size_t n = std::min(length, size_t(bytes.size()) - position_);
        std::memcpy(buffer, bytes.constData() + position_, n);
        position_ += n;
        return n;
    }
    void Write(const char* buffer, size_t length) override {
        if (position_ == size_t(bytes.size())) {
            bytes.append(buffer, qsizetype(length));
        } else {
            bytes.replace(qsizetype(position_), qsizetype(length), buffer, qsizetype(length));
        }
        position_ += length;
    }
    void Print(const char* format, ...) override {
        va_list args;
        va_start(args, format);
        va_list measure;
        va_copy(measure, args);
        const int length = std::vsnprintf(nullptr, 0, format, measure);
        va_end(measure);
        if (length > 0) {
            std::string text(size_t(length), '\0');
            std::vsnprintf(text.data(), size_t(length) + 1, format, args);
            Write(text.data(), text.size());
        }
        va_end(args);
    }
    void PrintV(const char* format, long length, va_list args) override {
        if (length <= 0) {
            return;
        }
        std::string text(size_t(length), '\0');
        std::vsnprintf(text.data(), size_t(length) + 1, format, args);
        Write(text.data(), std::strlen(text.c_str()));
    }

    QByteArray bytes;

private:
    size_t position_ = 0;
};

class PodofoSignerDocument final : public PdfSignerDocument {
public:
    explicit PodofoSignerDocument(const QByteArray& bytes) : bytes_(bytes) {
        try {
            // PoDoFo copies a buffer twice into a string stream; a large file is read from a
            // private temporary copy on disk instead, its objects loaded on demand.
            if (bytes_.size() > kInMemoryLimit && spill_.open() &&
                spill_.write(bytes_) == bytes_.size() && spill_.flush()) {
                document_.Load(QFile::encodeName(spill_.fileName()).constData(), false);
            } else {
                document_.LoadFromBuffer(bytes_.constData(), long(bytes_.size()), false);
            }
        } catch (const PoDoFo::PdfError& error) {
            throw PdfSignerError(std::string("the PDF could not be read: ") +
                                 PoDoFo::PdfError::ErrorName(error.GetError()));
        }
        if (document_.GetEncrypted()) {
            // PoDoFo would write it out decrypted or damaged: refuse rather than guess.
            throw PdfSignerError("the PDF is encrypted");
        }
    }

    int pageCount() const override { return document_.GetPageCount(); }

    QSizeF drawableSize(int page) const override {
        const PoDoFo::PdfPage* p = pageAt(page);
        const PoDoFo::PdfRect crop = p->GetCropBox();
        const int rotation = normalisedRotation(p->GetRotation());
        if (rotation == 90 || rotation == 270) {
            return {crop.GetHeight(), crop.GetWidth()};
        }
        return {crop.GetWidth(), crop.GetHeight()};
    }

    void drawPageOf(int page, const PdfSignerDocument& overlay, QPointF origin,
                    QSizeF size) override {
        const auto& source = dynamic_cast<const PodofoSignerDocument&>(overlay);
        if (!(size.width() > 0) || !(size.height() > 0)) {
            throw PdfSignerError("the signature has no area");
        }
        try {
            PoDoFo::PdfPage* target = pageAt(page);
            PoDoFo::PdfXObject form(source.document_, 0, &document_, "VelmoraSignature");
            const PoDoFo::PdfRect box = form.GetPageSize();
            if (!(box.GetWidth() > 0) || !(box.GetHeight() > 0)) {
                throw PdfSignerError("the signature page is empty");
            }
            const Matrix m =
                placement(target->GetCropBox(), normalisedRotation(target->GetRotation()), origin,
                          size, box.GetWidth(), box.GetHeight());
            target->AddResource(form.GetIdentifier(), form.GetObjectReference(),
                                PoDoFo::PdfName("XObject"));
            // The old content is wrapped in q … Q, so a matrix it leaves set cannot move the
            // stamp; its streams themselves stay as they are.
            std::string stamp = "\nQ\nq ";
            for (double v : {m.a, m.b, m.c, m.d, m.e, m.f}) {
                stamp += number(v) + " ";
            }
            stamp += "cm /" + form.GetIdentifier().GetName() + " Do Q\n";
            wrapContents(*target, "q\n", stamp);
        } catch (const PoDoFo::PdfError& error) {
            throw PdfSignerError(std::string("the page could not be signed: ") +
                                 PoDoFo::PdfError::ErrorName(error.GetError()));
        }
    }

    QByteArray save() override {
        try {
            ByteArrayDevice device(bytes_.size() + 256 * 1024);
            document_.Write(&device);
            return std::move(device.bytes);
        } catch (const PoDoFo::PdfError& error) {
            throw PdfSignerError(std::string("the PDF could not be saved: ") +
                                 PoDoFo::PdfError::ErrorName(error.GetError()));
        }
    }

private:
    PoDoFo::PdfPage* pageAt(int page) const {
        if (page < 0 || page >= document_.GetPageCount()) {
            throw PdfSignerError("no such page");
        }
        PoDoFo::PdfPage* p = document_.GetPage(page);
        if (!p) {
            throw PdfSignerError("the page could not be read");
        }
        return p;
    }

    PoDoFo::PdfObject* streamOf(const std::string& text) {
        PoDoFo::PdfObject* object = document_.GetObjects().CreateObject();
        object->GetStream()->Set(text.c_str(), PoDoFo::pdf_long(text.size()));
        return object;
    }

    // Contents becomes [before, the old streams…, after].
    void wrapContents(PoDoFo::PdfPage& page, const std::string& before, const std::string& after) {
        PoDoFo::PdfDictionary& dict = page.GetObject()->GetDictionary();
        PoDoFo::PdfArray contents;
        contents.push_back(streamOf(before)->Reference());
        if (const PoDoFo::PdfObject* old = dict.GetKey(PoDoFo::PdfName("Contents"))) {
            const PoDoFo::PdfObject* resolved = old;
            if (old->IsReference()) {
                resolved = document_.GetObjects().GetObject(old->GetReference());
            }
            if (resolved && resolved->IsArray()) {
                for (const PoDoFo::PdfObject& item : resolved->GetArray()) {
                    contents.push_back(item);
                }
            } else if (old->IsReference()) {
                contents.push_back(*old);
            }
        }
        contents.push_back(streamOf(after)->Reference());
        dict.AddKey(PoDoFo::PdfName("Contents"), contents);
    }

    static constexpr qsizetype kInMemoryLimit = 1024 * 1024;

    QByteArray bytes_;
    QTemporaryFile spill_;
    // mutable: PoDoFo's page access is not const.
    mutable PoDoFo::PdfMemDocument document_;
};

} // namespace

extern "C" Q_DECL_EXPORT PdfSignerDocument* velmoraPdfSignerOpen(const QByteArray& bytes) {
    // PoDoFo writes its repairs and trailers to the console; the failures reach us as throws.
    static const bool quiet = [] {
        PoDoFo::PdfError::EnableDebug(false);
        PoDoFo::PdfError::EnableLogging(false);
        return true;
    }();
    Q_UNUSED(quiet);
    return new PodofoSignerDocument(bytes);
}
