/*
 * Keeps a running total of the octets taken through new and its peak, in atomics that any thread
 * may update. The counting switch matters only when a block is taken; its release goes by the size
 * stored with it.
 */
#include "held_octets.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<std::size_t> held_octets{0};
std::atomic<std::size_t> peak_octets{0};
std::atomic<bool> counting{false};

void note_allocation(std::size_t n) {
  const std::size_t now = held_octets.fetch_add(n, std::memory_order_relaxed) + n;
  std::size_t peak = peak_octets.load(std::memory_order_relaxed);
  // A failed exchange reloads peak, so the loop ends once this total is stored or another thread
  // has stored one as high.
  while (now > peak && !peak_octets.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
  }
}

// A whole alignment unit, though only a size_t is stored there, so that the pointer handed out
// stays as aligned as malloc's.
constexpr std::size_t kHead = alignof(std::max_align_t);

}  // namespace

namespace marc::bench {

void StartCounting() { counting.store(true); }
void StopCounting() { counting.store(false); }
std::size_t HeldOctets() { return held_octets.load(); }
std::size_t PeakOctets() { return peak_octets.load(); }
void ResetPeak() { peak_octets.store(held_octets.load()); }

}  // namespace marc::bench

// Each block carries the size counted for it in front of it (0 when it was
// taken while nothing was counted), so that the release knows it.
void* operator new(std::size_t n) {
  auto* block = static_cast<unsigned char*>(std::malloc(n + kHead));
  if (block == nullptr) throw std::bad_alloc();
  const bool counted = counting.load(std::memory_order_relaxed);
  *reinterpret_cast<std::size_t*>(block) = counted ? n : 0;
  if (counted) note_allocation(n);
  return block + kHead;
}
void operator delete(void* p) noexcept {
  if (p == nullptr) return;
  auto* block = static_cast<unsigned char*>(p) - kHead;
  const std::size_t counted = *reinterpret_cast<std::size_t*>(block);
  // Done even after StopCounting: a block counted at 100 octets still takes 100 off.
  if (counted != 0) held_octets.fetch_sub(counted, std::memory_order_relaxed);
  std::free(block);
}
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete[](void* p) noexcept { operator delete(p); }
void operator delete[](void* p, std::size_t) noexcept { operator delete(p); }
