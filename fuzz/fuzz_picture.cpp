// Arbitrary bytes as a map picture: the JPEG and bitmap decoders must answer a
// picture or a picture error, never crash, and a picture they answer is opaque.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QImage>
#include <QString>

#include "platform/picture_file.h"

using namespace velomar;

namespace {

void CheckOpaque(const QImage& picture) {
    if (picture.isNull() || picture.format() != QImage::Format_ARGB32) std::abort();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            if ((row[x] >> 24) != 0xFF) std::abort();
        }
    }
}

// Headers may promise any size; the limit keeps the runs fast and in memory.
constexpr std::int64_t kMaxBytes = 16 << 20;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString name = QStringLiteral("fuzz");
    try {
        CheckOpaque(DecodeJpeg(data, size, name, kMaxBytes));
    } catch (const EPictureError&) {
    }
    try {
        CheckOpaque(DecodeBitmap(data, size, name, kMaxBytes));
    } catch (const EPictureError&) {
    }
    return 0;
}
