#pragma once
// The codec behind pngio.dll's exports, callable directly by tests and the fuzz target.
// None of these throws; the callbacks must not throw either.

#include "pngio/pngio.h"

#include <cstdint>

namespace pngio {

// Pictures above 64 megapixels are refused, whatever their file claims, so that a hostile
// header cannot make the reader allocate without bound.
constexpr std::uint64_t kMaxPixels = 64ull * 1024 * 1024;
// Larger streams are refused, so that an endless stream cannot exhaust memory.
constexpr std::uint32_t kMaxFileBytes = 64u * 1024 * 1024;

// Width and height of at least one pixel each and no more than kMaxPixels in all.
bool IsAcceptedSize(std::uint64_t width, std::uint64_t height);

// ReadPngEx: on failure the record is all zeros, so that freeing it does nothing.
bool ReadPng(PngImageInfo* info, PngReadCallback read, void* user) noexcept;
// WritePngEx: 8-bit rows of colour type 6 or 2 only; fails when the callback stops taking
// bytes before the whole file is written.
bool WritePng(const PngImageInfo* info, PngWriteCallback write, void* user) noexcept;
// FreePngData: releases the rows and zeroes the record; a zeroed record is left alone.
void FreePng(PngImageInfo* info) noexcept;
// AllocatePngData: zeroed rows for the record's width, height and colour type (6 or 2);
// fills in bitDepth, rowBytes and rows. On failure rows is null.
bool AllocatePng(PngImageInfo* info) noexcept;

} // namespace pngio
