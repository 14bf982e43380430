#include "platform/report/pdf_compression.h"

#include <zlib.h>

namespace report {

namespace {

thread_local int activeScopes = 0;

} // namespace

FastPdfCompression::FastPdfCompression()
{
    ++activeScopes;
}

FastPdfCompression::~FastPdfCompression()
{
    --activeScopes;
}

bool FastPdfCompression::Active()
{
    return activeScopes > 0;
}

} // namespace report

// Qt's PDF writer starts each compressed stream through deflateInit() at the default level and
// offers no setting for it. The program's own definition of the entry point, found before
// zlib's, does what zlib's does (deflateInit2_ with zlib's default window and memory), with the
// fastest level while a FastPdfCompression lives.
extern "C" __attribute__((visibility("default"))) int
deflateInit_(z_streamp stream, int level, const char *version, int streamSize)
{
    constexpr int kDefaultMemLevel = 8;
    if (level == Z_DEFAULT_COMPRESSION && report::FastPdfCompression::Active())
        level = Z_BEST_SPEED;
    return deflateInit2_(stream, level, Z_DEFLATED, MAX_WBITS, kDefaultMemLevel, Z_DEFAULT_STRATEGY,
                         version, streamSize);
}
