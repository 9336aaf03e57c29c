#pragma once

#include <climits>
#include <cstdint>

namespace gw {

// Internal ids of item-model rows. Qt hashes a model index as its row times 16 plus its internal id, so
// small consecutive ids collide across parents and rows, and expanding, collapsing or closing a large tree
// turns quadratic. An id is therefore scrambled: multiplied by an odd constant and rotated right by one
// bit, which both can be undone, so that consecutive numbers differ in the low bits where hash tables
// look first. 0 stays 0.
constexpr int scrambled_id_bits = static_cast<int>(sizeof(std::uintptr_t) * CHAR_BIT);
inline constexpr std::uintptr_t scramble_factor = sizeof(std::uintptr_t) == 8
                                                      ? static_cast<std::uintptr_t>(0x9E3779B97F4A7C15ull)
                                                      : static_cast<std::uintptr_t>(0x9E3779B9u);

constexpr std::uintptr_t inverse_of_odd(std::uintptr_t odd) {
    std::uintptr_t x = odd; // right in the low 3 bits; each step doubles that
    for (int i = 0; i < 6; ++i)
        x *= 2 - odd * x;
    return x;
}
inline constexpr std::uintptr_t unscramble_factor = inverse_of_odd(scramble_factor);
static_assert(static_cast<std::uintptr_t>(scramble_factor * unscramble_factor) == 1);

constexpr std::uintptr_t scramble_id(std::uintptr_t n) {
    const std::uintptr_t x = n * scramble_factor;
    return (x >> 1) | (x << (scrambled_id_bits - 1));
}

constexpr std::uintptr_t unscramble_id(std::uintptr_t id) {
    return ((id << 1) | (id >> (scrambled_id_bits - 1))) * unscramble_factor;
}

static_assert(unscramble_id(scramble_id(12345)) == 12345 && scramble_id(0) == 0);
static_assert(unscramble_id(scramble_id(~std::uintptr_t{0})) == ~std::uintptr_t{0});

} // namespace gw
