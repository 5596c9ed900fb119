// MD5 message digest as RFC 1321 describes it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

struct Md5Context {
    std::uint32_t state[4];     // A, B, C, D
    std::uint64_t bit_count;    // message length so far, in bits, modulo 2^64
    std::uint8_t buffer[64];    // the unfinished block
};

using Md5Digest = std::array<std::uint8_t, 16>;

void md5_init(Md5Context& context);
void md5_update(Md5Context& context, std::span<const std::uint8_t> bytes);
// Produces the digest and zeroes the context.
Md5Digest md5_final(Md5Context& context);

// The digest of one buffer.
Md5Digest md5_digest(std::span<const std::uint8_t> bytes);
