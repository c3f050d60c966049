#pragma once

// Large buffers that are written once from start to end (a response body, its decoded text)
// fill faster in 2 MiB pages: one page fault instead of 512. Where the kernel's transparent
// huge pages are off, where there is no such advice (Windows), or where the buffer holds no
// aligned 2 MiB stretch, this does nothing.

#include <cstddef>

void AdviseHugePages(void* data, std::size_t bytes);
