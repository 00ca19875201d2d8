// SHA-256 (FIPS 180-4), HMAC (RFC 2104), PBKDF2 (RFC 8018) and the stored
// form of a password.
#include "common/password_hash.h"

#include <algorithm>
#include <cstring>

namespace tq::password {

namespace {

// Block adds kRound[i] in round i, so the order of the values counts as much as the values. A
// change to either alters every digest, and Verify would then refuse passwords stored before.
constexpr std::array<std::uint32_t, 64> kRound = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4,
    0xab1c5ed5, 0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe,
    0x9bdc06a7, 0xc19bf174, 0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f,
    0x4a7484aa, 0x5cb0a9dc, 0x76f988da, 0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7,
    0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967, 0x27b70a85, 0x2e1b2138, 0x4d2c6dfc,
    0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85, 0xa2bfe8a1, 0xa81a664b,
    0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070, 0x19a4c116,
    0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7,
    0xc67178f2};

constexpr std::array<std::uint32_t, 8> kInitial = {0x6a09e667, 0xbb67ae85, 0x3c6ef372,
                                                   0xa54ff53a, 0x510e527f, 0x9b05688c,
                                                   0x1f83d9ab, 0x5be0cd19};

// n must lie between 1 and 31, because shifting a 32-bit value by 32 is undefined. Rotr(1, 7)
// carries the low bit round to bit 25 and gives 0x02000000.
constexpr std::uint32_t Rotr(std::uint32_t x, int n) { return (x >> n) | (x << (32 - n)); }

// Takes the most significant byte first whatever the machine's own order: 00 00 01 02 gives 258.
// The casts come before the shifts because a byte is otherwise promoted to signed int, where a
// shift by 24 can reach the sign bit.
std::uint32_t Load32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

void Store32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v >> 24);
  p[1] = static_cast<std::uint8_t>(v >> 16);
  p[2] = static_cast<std::uint8_t>(v >> 8);
  p[3] = static_cast<std::uint8_t>(v);
}

// The inner and outer hash states of an HMAC key, taken once, so that each
// PBKDF2 round costs two blocks and not four.
struct HmacKey {
  Sha256 inner, outer;

  explicit HmacKey(std::string_view key) {
    std::array<std::uint8_t, 64> block{};
    // A key of up to 64 bytes is used as it is, with zeros after it; one of 65 bytes or more is
    // replaced by its 32-byte digest.
    if (key.size() > block.size()) {
      const Digest d = Sha256Of(key);
      std::memcpy(block.data(), d.data(), d.size());
    } else if (!key.empty()) {
      std::memcpy(block.data(), key.data(), key.size());
    }
    std::array<std::uint8_t, 64> pad;
    for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x36;
    // The pad is exactly one block, so Update compresses it at once and leaves the buffer empty.
    // The same holds for outer below.
    inner.Update(pad.data(), pad.size());
    for (std::size_t i = 0; i < pad.size(); ++i) pad[i] = block[i] ^ 0x5c;
    outer.Update(pad.data(), pad.size());
    block.fill(0);
    pad.fill(0);
  }

  Digest Mac(const void* data, std::size_t size) const {
    // Final resets the object it is called on, so the work is done on copies, and inner and outer
    // stay ready for the next call.
    Sha256 in = inner;
    in.Update(data, size);
    const Digest inner_digest = in.Final();
    Sha256 out = outer;
    out.Update(inner_digest.data(), inner_digest.size());
    return out.Final();
  }
};

bool ReadCount(std::string_view text, std::uint32_t& value) {
  // At most nine digits, so the largest result, 999999999, fits 32 bits without an overflow check.
  // Refusing a leading zero also refuses a count of 0 and leaves each count one spelling.
  if (text.empty() || text.size() > 9 || text[0] == '0') return false;
  value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<std::uint32_t>(c - '0');
  }
  return true;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

// ---- SHA-256 -------------------------------------------------------------------------

Sha256::Sha256() : state_(kInitial) {}

// Mixes one 64-byte block into state_. The 16 words of the block are stretched to 64, one for each
// round, and the rounds run on copies of the state that are added back at the end.
void Sha256::Block(const std::uint8_t* block) {
  std::uint32_t w[64];
  for (int i = 0; i < 16; ++i) w[i] = Load32(block + 4 * i);
  // Each new word is built from those 2, 7, 15 and 16 places back, so the loop has to run upwards.
  // The sums are meant to wrap modulo 2^32, as unsigned arithmetic does.
  for (int i = 16; i < 64; ++i) {
    const std::uint32_t s0 = Rotr(w[i - 15], 7) ^ Rotr(w[i - 15], 18) ^ (w[i - 15] >> 3);
    const std::uint32_t s1 = Rotr(w[i - 2], 17) ^ Rotr(w[i - 2], 19) ^ (w[i - 2] >> 10);
    w[i] = w[i - 16] + s0 + w[i - 7] + s1;
  }
  std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
  std::uint32_t e = state_[4], f = state_[5], g = state_[6], h = state_[7];
  for (int i = 0; i < 64; ++i) {
    const std::uint32_t t1 =
        h + (Rotr(e, 6) ^ Rotr(e, 11) ^ Rotr(e, 25)) + ((e & f) ^ (~e & g)) + kRound[i] + w[i];
    const std::uint32_t t2 = (Rotr(a, 2) ^ Rotr(a, 13) ^ Rotr(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
    // The order matters: each line reads a neighbour that has not been overwritten yet, and e
    // takes the old d before d is replaced.
    h = g;
    g = f;
    f = e;
    e = d + t1;
    d = c;
    c = b;
    b = a;
    a = t1 + t2;
  }
  state_[0] += a;
  state_[1] += b;
  state_[2] += c;
  state_[3] += d;
  state_[4] += e;
  state_[5] += f;
  state_[6] += g;
  state_[7] += h;
}

// Tops up a partly filled buffer first, then compresses whole blocks straight from the caller's
// memory, then keeps the rest. With 60 bytes waiting and 10 coming in, 4 complete a block and 6
// are kept. On return buffered_ is below 64.
void Sha256::Update(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  length_ += size;
  if (buffered_ > 0) {
    const std::size_t take = std::min(size, buffer_.size() - buffered_);
    std::memcpy(buffer_.data() + buffered_, p, take);
    buffered_ += take;
    p += take;
    size -= take;
    if (buffered_ < buffer_.size()) return;
    Block(buffer_.data());
    buffered_ = 0;
  }
  for (; size >= 64; p += 64, size -= 64) Block(p);
  if (size > 0) {
    std::memcpy(buffer_.data(), p, size);
    buffered_ = size;
  }
}

// Pads the message, writes the state out and sets the object back to a new one, so it can take
// another message afterwards.
Digest Sha256::Final() {
  // Taken before the padding, because Update counts the padding bytes into length_ as well.
  const std::uint64_t bits = length_ * 8;
  const std::uint8_t one = 0x80;
  // One 0x80 byte, then zeros until 56 bytes are waiting, so that the 8-byte length completes a
  // block. A 3-byte message takes 52 zeros; a 60-byte one fills its block with 3 zeros and needs
  // 56 more in the next.
  Update(&one, 1);
  const std::uint8_t zero = 0;
  while (buffered_ != 56) Update(&zero, 1);
  std::uint8_t tail[8];
  for (int i = 0; i < 8; ++i) tail[i] = static_cast<std::uint8_t>(bits >> (56 - 8 * i));
  Update(tail, sizeof tail);
  Digest out;
  for (int i = 0; i < 8; ++i) Store32(out.data() + 4 * i, state_[static_cast<std::size_t>(i)]);
  *this = Sha256();
  return out;
}

Digest Sha256Of(std::string_view data) {
  Sha256 h;
  h.Update(data);
  return h.Final();
}

Digest HmacSha256(std::string_view key, std::string_view message) {
  return HmacKey(key).Mac(message.data(), message.size());
}

std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view password,
                                       std::span<const std::uint8_t> salt,
                                       std::uint32_t iterations, std::size_t length) {
  std::vector<std::uint8_t> out;
  // No rounds means no key: the result is empty whatever length was asked for.
  if (iterations == 0) return out;
  out.reserve(length);
  const HmacKey key(password);
  std::vector<std::uint8_t> first(salt.begin(), salt.end());
  first.resize(salt.size() + 4);
  // Each pass yields 32 bytes from the salt followed by the block number, which starts at 1. A
  // length of 40 takes two passes, and only 8 bytes of the second are kept.
  for (std::uint32_t block = 1; out.size() < length; ++block) {
    Store32(first.data() + salt.size(), block);
    Digest u = key.Mac(first.data(), first.size());
    Digest t = u;
    // The first round is done above, so this runs iterations - 1 times. Each round needs the
    // output of the one before, and all of them are XORed into t.
    for (std::uint32_t i = 1; i < iterations; ++i) {
      u = key.Mac(u.data(), u.size());
      for (std::size_t k = 0; k < t.size(); ++k) t[k] ^= u[k];
    }
    const std::size_t take = std::min(t.size(), length - out.size());
    out.insert(out.end(), t.begin(), t.begin() + static_cast<std::ptrdiff_t>(take));
  }
  return out;
}

// ---- The stored form ---------------------------------------------------------------

std::optional<StoredHash> ParseStored(std::string_view text) {
  std::string_view parts[4];
  for (int i = 0; i < 4; ++i) {
    const std::size_t dollar = text.find('$');
    // The first three parts must end at a dollar sign and the fourth must hold none, so both a
    // missing and an extra separator are refused.
    if ((dollar == std::string_view::npos) != (i == 3)) return std::nullopt;
    parts[i] = text.substr(0, dollar);
    if (dollar != std::string_view::npos) text.remove_prefix(dollar + 1);
  }
  StoredHash stored;
  std::vector<std::uint8_t> hash;
  // The order counts: the limits on iterations are tested only once ReadCount has set it, and the
  // sizes only once FromHex has filled the vectors. The hash must come to exactly 32 bytes, the
  // amount copied below.
  if (parts[0] != kScheme || !ReadCount(parts[1], stored.iterations) ||
      stored.iterations < kMinIterations || stored.iterations > kMaxIterations ||
      !FromHex(parts[2], stored.salt) || stored.salt.size() < kMinSaltSize ||
      stored.salt.size() > kMaxSaltSize || !FromHex(parts[3], hash) ||
      hash.size() != stored.hash.size())
    return std::nullopt;
  std::memcpy(stored.hash.data(), hash.data(), hash.size());
  return stored;
}

std::string FormatStored(const StoredHash& stored) {
  return std::string(kScheme) + "$" + std::to_string(stored.iterations) + "$" +
         ToHex(stored.salt) + "$" + ToHex(stored.hash);
}

std::string MakeStored(std::string_view password, std::span<const std::uint8_t> salt,
                       std::uint32_t iterations) {
  // The same limits as in ParseStored, so that whatever is made here can be read back. They also
  // rule out a count of 0, for which Pbkdf2Sha256 would return fewer bytes than the copy below
  // takes.
  if (iterations < kMinIterations || iterations > kMaxIterations || salt.size() < kMinSaltSize ||
      salt.size() > kMaxSaltSize)
    return {};
  StoredHash stored;
  stored.iterations = iterations;
  stored.salt.assign(salt.begin(), salt.end());
  const std::vector<std::uint8_t> hash =
      Pbkdf2Sha256(password, salt, iterations, stored.hash.size());
  std::memcpy(stored.hash.data(), hash.data(), hash.size());
  return FormatStored(stored);
}

bool Verify(std::string_view password, std::string_view stored) {
  const std::optional<StoredHash> parts = ParseStored(stored);
  if (!parts) return false;
  // Uses the salt and count from the stored value and not the current defaults, so values made
  // with another count still match.
  const std::vector<std::uint8_t> hash =
      Pbkdf2Sha256(password, parts->salt, parts->iterations, parts->hash.size());
  return EqualConstantTime(hash, parts->hash);
}

bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b) {
  if (a.size() != b.size()) return false;
  // Gathers the differing bits of every byte instead of stopping at the first mismatch; volatile
  // keeps the compiler from cutting the loop short.
  volatile std::uint8_t difference = 0;
  for (std::size_t i = 0; i < a.size(); ++i) difference = difference | (a[i] ^ b[i]);
  return difference == 0;
}

std::string ToHex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(bytes.size() * 2);
  for (std::uint8_t b : bytes) {
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  }
  return out;
}

// Empty text succeeds with no bytes, so callers check the size themselves. After a bad digit, out
// still holds the pairs decoded before it.
bool FromHex(std::string_view text, std::vector<std::uint8_t>& out) {
  out.clear();
  if (text.size() % 2 != 0) return false;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<std::uint8_t>(high << 4 | low));
  }
  return true;
}

void Wipe(std::string& secret) {
  // volatile keeps the writes from being dropped as dead stores. They must come before clear,
  // which sets the size to 0.
  volatile char* p = secret.data();
  for (std::size_t i = 0; i < secret.size(); ++i) p[i] = 0;
  secret.clear();
}

}  // namespace tq::password
