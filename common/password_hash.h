#pragma once
// Passwords kept as salted, key-stretched hashes: SHA-256, HMAC-SHA256 and
// PBKDF2-HMAC-SHA256 of our own, and the one stored form of a password
//
//   pbkdf2-sha256$<iterations>$<salt hex>$<hash hex>
//
// which keeps everything a check needs beside the hash, so that a later
// count of iterations leaves older values usable. Portable and free of any
// other part of the system: the run-time library of generated applications
// compiles this file as it stands.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tq::password {

using Digest = std::array<std::uint8_t, 32>;

// SHA-256 fed piece by piece.
class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  void Update(std::string_view text) { Update(text.data(), text.size()); }
  Digest Final();

 private:
  void Block(const std::uint8_t* block);
  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> buffer_{};
  std::size_t buffered_ = 0;
  std::uint64_t length_ = 0;   // bytes taken in
};

Digest Sha256Of(std::string_view data);
Digest HmacSha256(std::string_view key, std::string_view message);
// PBKDF2 with HMAC-SHA256: `length` bytes derived from the password and the
// salt in `iterations` rounds (at least 1).
std::vector<std::uint8_t> Pbkdf2Sha256(std::string_view password,
                                       std::span<const std::uint8_t> salt,
                                       std::uint32_t iterations, std::size_t length);

inline constexpr std::string_view kScheme = "pbkdf2-sha256";
// What a new value is made with. A check takes its count from the value.
inline constexpr std::uint32_t kDefaultIterations = 100000;
inline constexpr std::size_t kSaltSize = 16;
// What a stored value may hold; anything outside is refused as damaged
// (an enormous count would stall the sign-on).
inline constexpr std::uint32_t kMinIterations = 1000;
inline constexpr std::uint32_t kMaxIterations = 5000000;
inline constexpr std::size_t kMinSaltSize = 8;
inline constexpr std::size_t kMaxSaltSize = 64;

struct StoredHash {
  std::uint32_t iterations = 0;
  std::vector<std::uint8_t> salt;
  Digest hash{};
};

// The parts of a stored value; nothing for a value of another form (a
// password kept as plain text among them), a damaged one, or limits broken.
std::optional<StoredHash> ParseStored(std::string_view text);
std::string FormatStored(const StoredHash& stored);
// The stored value of a password with this salt; empty when the salt or the
// count lies outside the limits.
std::string MakeStored(std::string_view password, std::span<const std::uint8_t> salt,
                       std::uint32_t iterations = kDefaultIterations);
// Whether the password is the one the value was made from; false for every
// value ParseStored refuses.
bool Verify(std::string_view password, std::string_view stored);

// Equal sizes and bytes, in a time that depends on the size only.
bool EqualConstantTime(std::span<const std::uint8_t> a, std::span<const std::uint8_t> b);

// Lower-case hexadecimal, and back (either case; false for an odd length or
// a character that is no digit).
std::string ToHex(std::span<const std::uint8_t> bytes);
bool FromHex(std::string_view text, std::vector<std::uint8_t>& out);

// Overwrites the bytes of a secret before its memory is given back.
void Wipe(std::string& secret);

}  // namespace tq::password
