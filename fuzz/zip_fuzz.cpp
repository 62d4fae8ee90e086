// The unpacker's checks of a package's entries (names, stated sizes, links, limits) on an archive
// held in memory; nothing is written.
#include "platform/storage/ZipArchive.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto archive = platform::ZipArchive::fromBytes(fuzz::bytesOf(data, size));
    if (!archive->isOpen()) return 0;
    (void)archive->unpackedSize();
    for (const auto& entry : archive->entries()) (void)platform::ZipArchive::isSafeName(entry.name);
    (void)archive->check(QStringLiteral("/nonexistent/resource/unit"), platform::ZipArchive::Limits());
    return 0;
}
