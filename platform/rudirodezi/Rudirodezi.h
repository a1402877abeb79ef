#pragma once
// The C interface of the GB/BIG5 conversion library "Rudirodezi.so".
//
// Both functions take a NUL-terminated ANSI text and return the converted NUL-terminated text in a
// buffer the library owns: one per thread, valid until that thread's next call of either function.
// The caller copies the result and frees nothing. nullptr comes back only for a nullptr argument or
// when the library ran out of memory; no exception leaves the library.

#define RUDIRODEZI_EXPORT __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/// GB (code page 936) Simplified Chinese as BIG5 (code page 950) Traditional Chinese.
RUDIRODEZI_EXPORT const char* GBtoBIG5(const char* text);
/// BIG5 (code page 950) Traditional Chinese as GB (code page 936) Simplified Chinese.
RUDIRODEZI_EXPORT const char* BIG5toGB(const char* text);

#ifdef __cplusplus
}
#endif
