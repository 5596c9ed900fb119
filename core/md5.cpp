/*
 * Computes MD5 digests of data that may arrive in pieces of any size. The caller runs md5_init,
 * then md5_update as often as needed, then md5_final, all on one context; md5_digest does this for
 * a single buffer. The context carries the running state, the length in bits and the bytes of an
 * unfinished block. Each full 64-byte block goes through transform, which mixes it into the state,
 * and md5_final pads the message through md5_update itself.
 */
#include "core/md5.h"

#include <cstring>

namespace {

// Shift amounts per round (RFC 1321, 3.4).
constexpr int S11 = 7, S12 = 12, S13 = 17, S14 = 22;
constexpr int S21 = 5, S22 = 9, S23 = 14, S24 = 20;
constexpr int S31 = 4, S32 = 11, S33 = 16, S34 = 23;
constexpr int S41 = 6, S42 = 10, S43 = 15, S44 = 21;

// One 0x80 byte followed by 63 zeros, which the initializer supplies. Its 64 bytes are the longest
// padding md5_final asks for.
constexpr std::uint8_t padding[64] = {0x80};

// Bits pushed out on the left return on the right: 0x80000001 rotated by 4 gives 0x00000018. n
// must be 1-31, since a shift by 32 is undefined.
constexpr std::uint32_t rotate_left(std::uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// Selects bit by bit: where x has a 1 the result takes y, elsewhere z.
constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
// The same selection with z as the selector: x where z has a 1, elsewhere y.
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// One step: only a changes. The round function is a template argument, so it is fixed at compile
// time. The sums wrap modulo 2^32, which the algorithm relies on and unsigned arithmetic
// guarantees.
template <std::uint32_t (*Round)(std::uint32_t, std::uint32_t, std::uint32_t)>
inline void step(std::uint32_t& a, std::uint32_t b, std::uint32_t c, std::uint32_t d, std::uint32_t x, int s,
                 std::uint32_t ac)
{
    a = rotate_left(a + Round(b, c, d) + x + ac, s) + b;
}

// Little-endian words in and out, independent of the host's byte order.
inline std::uint32_t decode_word(const std::uint8_t* p)
{
    // Bytes 01 02 03 04 give 0x04030201. Each byte is widened to unsigned before the shift,
    // because a promoted int shifted by 24 could run into the sign bit.
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16)
        | (std::uint32_t(p[3]) << 24);
}

inline void encode_word(std::uint32_t word, std::uint8_t* p)
{
    p[0] = static_cast<std::uint8_t>(word);
    p[1] = static_cast<std::uint8_t>(word >> 8);
    p[2] = static_cast<std::uint8_t>(word >> 16);
    p[3] = static_cast<std::uint8_t>(word >> 24);
}

// Mixes one 64-byte block into the state. The block needs no alignment, since its words are
// assembled byte by byte.
void transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = decode_word(block + 4 * i);
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Each step reads the values the steps before it left, so their order is fixed. The variable
    // being changed goes a, d, c, b and then starts over. This round takes the words in order.
    step<F>(a, b, c, d, x[0], S11, 0xd76aa478);
    step<F>(d, a, b, c, x[1], S12, 0xe8c7b756);
    step<F>(c, d, a, b, x[2], S13, 0x242070db);
    step<F>(b, c, d, a, x[3], S14, 0xc1bdceee);
    step<F>(a, b, c, d, x[4], S11, 0xf57c0faf);
    step<F>(d, a, b, c, x[5], S12, 0x4787c62a);
    step<F>(c, d, a, b, x[6], S13, 0xa8304613);
    step<F>(b, c, d, a, x[7], S14, 0xfd469501);
    step<F>(a, b, c, d, x[8], S11, 0x698098d8);
    step<F>(d, a, b, c, x[9], S12, 0x8b44f7af);
    step<F>(c, d, a, b, x[10], S13, 0xffff5bb1);
    step<F>(b, c, d, a, x[11], S14, 0x895cd7be);
    step<F>(a, b, c, d, x[12], S11, 0x6b901122);
    step<F>(d, a, b, c, x[13], S12, 0xfd987193);
    step<F>(c, d, a, b, x[14], S13, 0xa679438e);
    step<F>(b, c, d, a, x[15], S14, 0x49b40821);

    // The word index starts at 1 and advances by 5 modulo 16: 1, 6, 11, 0.
    step<G>(a, b, c, d, x[1], S21, 0xf61e2562);
    step<G>(d, a, b, c, x[6], S22, 0xc040b340);
    step<G>(c, d, a, b, x[11], S23, 0x265e5a51);
    step<G>(b, c, d, a, x[0], S24, 0xe9b6c7aa);
    step<G>(a, b, c, d, x[5], S21, 0xd62f105d);
    step<G>(d, a, b, c, x[10], S22, 0x02441453);
    step<G>(c, d, a, b, x[15], S23, 0xd8a1e681);
    step<G>(b, c, d, a, x[4], S24, 0xe7d3fbc8);
    step<G>(a, b, c, d, x[9], S21, 0x21e1cde6);
    step<G>(d, a, b, c, x[14], S22, 0xc33707d6);
    step<G>(c, d, a, b, x[3], S23, 0xf4d50d87);
    step<G>(b, c, d, a, x[8], S24, 0x455a14ed);
    step<G>(a, b, c, d, x[13], S21, 0xa9e3e905);
    step<G>(d, a, b, c, x[2], S22, 0xfcefa3f8);
    step<G>(c, d, a, b, x[7], S23, 0x676f02d9);
    step<G>(b, c, d, a, x[12], S24, 0x8d2a4c8a);

    // The index starts at 5 and advances by 3 modulo 16: 5, 8, 11, 14, 1.
    step<H>(a, b, c, d, x[5], S31, 0xfffa3942);
    step<H>(d, a, b, c, x[8], S32, 0x8771f681);
    step<H>(c, d, a, b, x[11], S33, 0x6d9d6122);
    step<H>(b, c, d, a, x[14], S34, 0xfde5380c);
    step<H>(a, b, c, d, x[1], S31, 0xa4beea44);
    step<H>(d, a, b, c, x[4], S32, 0x4bdecfa9);
    step<H>(c, d, a, b, x[7], S33, 0xf6bb4b60);
    step<H>(b, c, d, a, x[10], S34, 0xbebfbc70);
    step<H>(a, b, c, d, x[13], S31, 0x289b7ec6);
    step<H>(d, a, b, c, x[0], S32, 0xeaa127fa);
    step<H>(c, d, a, b, x[3], S33, 0xd4ef3085);
    step<H>(b, c, d, a, x[6], S34, 0x04881d05);
    step<H>(a, b, c, d, x[9], S31, 0xd9d4d039);
    step<H>(d, a, b, c, x[12], S32, 0xe6db99e5);
    step<H>(c, d, a, b, x[15], S33, 0x1fa27cf8);
    step<H>(b, c, d, a, x[2], S34, 0xc4ac5665);

    // The index starts at 0 and advances by 7 modulo 16: 0, 7, 14, 5.
    step<I>(a, b, c, d, x[0], S41, 0xf4292244);
    step<I>(d, a, b, c, x[7], S42, 0x432aff97);
    step<I>(c, d, a, b, x[14], S43, 0xab9423a7);
    step<I>(b, c, d, a, x[5], S44, 0xfc93a039);
    step<I>(a, b, c, d, x[12], S41, 0x655b59c3);
    step<I>(d, a, b, c, x[3], S42, 0x8f0ccc92);
    step<I>(c, d, a, b, x[10], S43, 0xffeff47d);
    step<I>(b, c, d, a, x[1], S44, 0x85845dd1);
    step<I>(a, b, c, d, x[8], S41, 0x6fa87e4f);
    step<I>(d, a, b, c, x[15], S42, 0xfe2ce6e0);
    step<I>(c, d, a, b, x[6], S43, 0xa3014314);
    step<I>(b, c, d, a, x[13], S44, 0x4e0811a1);
    step<I>(a, b, c, d, x[4], S41, 0xf7537e82);
    step<I>(d, a, b, c, x[11], S42, 0xbd3af235);
    step<I>(c, d, a, b, x[2], S43, 0x2ad7d2bb);
    step<I>(b, c, d, a, x[9], S44, 0xeb86d391);

    // Added to the old state rather than replacing it, so each block builds on all blocks before
    // it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void md5_init(Md5Context& context)
{
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    // The buffer may stay unset: a zero count means that none of its bytes are in use.
    context.bit_count = 0;
}

void md5_update(Md5Context& context, std::span<const std::uint8_t> bytes)
{
    // Bytes waiting in the buffer: bits to bytes, then modulo 64. Must be taken before the count
    // grows on the next line.
    std::size_t used = static_cast<std::size_t>((context.bit_count >> 3) & 0x3F);
    context.bit_count += static_cast<std::uint64_t>(bytes.size()) << 3;
    std::size_t offset = 0;
    const std::size_t room = 64 - used;
    // Completes a started block first. With 60 bytes waiting and 10 new ones, room is 4: four
    // bytes fill the block, it is transformed, and the other six end up at the start of the
    // buffer.
    if (used != 0 && bytes.size() >= room)
    {
        std::memcpy(context.buffer + used, bytes.data(), room);
        transform(context.state, context.buffer);
        offset = room;
        used = 0;
    }
    // Skipped while a started block is still short, in which case the new bytes are just appended
    // below.
    if (used == 0)
    {
        // Whole blocks straight from the input, without a copy.
        for (; offset + 64 <= bytes.size(); offset += 64)
            transform(context.state, bytes.data() + offset);
    }
    // Fewer than 64 bytes remain here, so they fit. The test also keeps memcpy away from the null
    // pointer of an empty span.
    if (offset < bytes.size())
        std::memcpy(context.buffer + used, bytes.data() + offset, bytes.size() - offset);
}

Md5Digest md5_final(Md5Context& context)
{
    std::uint8_t length[8];
    // The length is saved before padding, because the md5_update calls below add the padding to
    // bit_count.
    encode_word(static_cast<std::uint32_t>(context.bit_count), length);
    encode_word(static_cast<std::uint32_t>(context.bit_count >> 32), length + 4);

    // Pad to 56 bytes modulo 64, then append the length.
    const std::size_t used = static_cast<std::size_t>((context.bit_count >> 3) & 0x3F);
    // Leaves exactly 8 bytes for the length. With 3 bytes used the padding is 53; with 60 used it
    // is also 60, reaching 120 and so running into a further block.
    const std::size_t pad_length = used < 56 ? 56 - used : 120 - used;
    md5_update(context, std::span<const std::uint8_t>(padding, pad_length));
    // Completes the last block, so the state is final after this call.
    md5_update(context, length);

    Md5Digest digest;
    for (int i = 0; i < 4; ++i)
        encode_word(context.state[i], digest.data() + 4 * i);
    // The context must go through md5_init again before another message.
    std::memset(&context, 0, sizeof context);
    return digest;
}

Md5Digest md5_digest(std::span<const std::uint8_t> bytes)
{
    Md5Context context;
    md5_init(context);
    md5_update(context, bytes);
    return md5_final(context);
}
