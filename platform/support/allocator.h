#pragma once

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace platformsupport {

// Keeps freed memory in the process for the next use. By default the C library hands large
// blocks and the top of the heap back to the system as soon as they are free, and long runs
// that make and drop the same buffers page after page (the PDF writer, the layout) spend much
// of their time faulting the same memory in again. Call once, at the start of a program.
inline void KeepFreedMemory()
{
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
#endif
}

} // namespace platformsupport
