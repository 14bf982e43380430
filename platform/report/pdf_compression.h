#pragma once

namespace report {

// While one lives, the pages that Qt's PDF writer finishes on this thread are compressed at
// zlib's fastest level instead of its default. Compressing the page contents at the default
// level takes a quarter of the time of a long PDF run; the fastest level makes the file about a
// fifth larger. Other compression, and compression that names its own level, is left as asked.
class FastPdfCompression {
public:
    FastPdfCompression();
    ~FastPdfCompression();
    FastPdfCompression(const FastPdfCompression &) = delete;
    FastPdfCompression &operator=(const FastPdfCompression &) = delete;

    static bool Active();
};

} // namespace report
