// Password hashes: SHA-256, HMAC-SHA256 and PBKDF2-HMAC-SHA256 against the
// published test vectors, and the stored form of a password.
#include "common/password_hash.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "common/random_bytes.h"

namespace tq::password {
namespace {

using namespace std::string_literals;

// Takes the length from the string and not from a null byte, so salts with embedded nulls keep
// their full length.
std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// The lengths matter for padding. A 56-byte message leaves no room in its 64-byte block for the
// end mark and the 8-byte length (56 + 1 + 8 = 65), so a second block is needed. The 112-byte
// message fills one block and leaves 48 bytes, where the padding still fits.
TEST(Sha256, PublishedVectors) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrl"
       "mnopqrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ToHex(Sha256Of(c.message)), c.digest);
  }
}

TEST(Sha256, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
  // One million times "a", fed in pieces that cross the block boundaries
  // at every offset.
  const std::string a(1000000, 'a');
  Sha256 h;
  std::size_t at = 0;
  // Piece sizes run 1, 2, 3 up to 131 and then start at 1 again, since 131 % 131 + 1 = 1. Sizes
  // above 64 make one update cover a whole block and more, on top of bytes left over from the
  // update before.
  for (std::size_t piece = 1; at < a.size(); piece = piece % 131 + 1) {
    // The last piece is cut to what remains, so the read does not pass the end of the string.
    const std::size_t n = std::min(piece, a.size() - at);
    h.Update(a.data() + at, n);
    at += n;
  }
  EXPECT_EQ(ToHex(h.Final()), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  EXPECT_EQ(ToHex(h.Final()), ToHex(Sha256Of(""))) << "Final starts a new hash";
}

// The 20-byte and 4-byte keys are shorter than the 64-byte block and are padded with zeros. The
// 131-byte key is longer, so it is hashed first and its digest is used as the key.
TEST(HmacSha256, PublishedVectors) {
  const struct {
    std::string key, message;
    const char* mac;
  } cases[] = {
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      {std::string(131, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First",
       "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EQ(ToHex(HmacSha256(c.key, c.message)), c.mac);
  }
}

// One round of the function yields 32 bytes of key. The lengths 40 and 64 therefore need a second
// output block, cut to 8 bytes for the 40, and 16 takes part of the first. The row with embedded
// nulls fails if a password or salt is handled as a C string.
TEST(Pbkdf2Sha256, PublishedVectors) {
  const struct {
    std::string password, salt;
    std::uint32_t iterations;
    std::size_t length;
    const char* key;
  } cases[] = {
      {"password", "salt", 1, 32,
       "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, 32,
       "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, 32,
       "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
       "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
      {"pass\0word"s, "sa\0lt"s, 4096, 16, "89b69d0516f829893c696226650a8687"},
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.password + " " + std::to_string(c.iterations));
    EXPECT_EQ(ToHex(Pbkdf2Sha256(c.password, Bytes(c.salt), c.iterations, c.length)), c.key);
  }
}

// A fixed 16-byte salt makes the stored values repeatable, and its hexadecimal form, 3031 up to
// 6566, is easy to find in them.
const std::vector<std::uint8_t> kSalt = Bytes("0123456789abcdef");

TEST(StoredPassword, VerifiesTheRightPasswordOnly) {
  const std::string stored = MakeStored("clerk", kSalt, 1000);
  EXPECT_EQ(stored.rfind("pbkdf2-sha256$1000$30313233343536373839616263646566$", 0), 0u)
      << stored;
  // The parts are the 13-character name, the 4 digits of the count, 32 hexadecimal digits for the
  // 16-byte salt and 64 for the 32-byte hash, with three dollar signs between them.
  EXPECT_EQ(stored.size(), 13 + 1 + 4 + 1 + 32 + 1 + 64u);
  EXPECT_TRUE(Verify("clerk", stored));
  for (const char* wrong : {"Clerk", "clerk ", "", "cler", "clerkk"}) EXPECT_FALSE(Verify(wrong, stored)) << wrong;

  // The parts read back as they were written; hexadecimal digits of either
  // case are taken.
  const std::optional<StoredHash> parts = ParseStored(stored);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->iterations, 1000u);
  EXPECT_EQ(parts->salt, kSalt);
  EXPECT_EQ(FormatStored(*parts), stored);
  std::string upper = stored;
  // The search from position 14, where the count begins, finds the dollar sign after the count.
  // The method name before it keeps its small letters, because a name in capitals is refused.
  for (std::size_t i = upper.find('$', 14); i < upper.size(); ++i)
    upper[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(upper[i])));
  EXPECT_TRUE(Verify("clerk", upper));

  // The iterations are part of the hash: a value whose count was changed
  // does not verify.
  std::string other_count = stored;
  other_count.replace(14, 4, "1001");
  ASSERT_TRUE(ParseStored(other_count));
  // The changed value still parses, as the line above requires, so this refusal comes from the
  // hash: 1001 rounds give another result than the 1000 that were stored.
  EXPECT_FALSE(Verify("clerk", other_count));
}

TEST(StoredPassword, TheSamePasswordWithAnotherSaltIsAnotherValue) {
  std::vector<std::uint8_t> a(kSaltSize), b(kSaltSize);
  ASSERT_TRUE(SystemRandomBytes(a));
  ASSERT_TRUE(SystemRandomBytes(b));
  EXPECT_NE(a, b);
  // The buffer starts as zeros, so this catches a source that reports success without filling it.
  EXPECT_NE(a, std::vector<std::uint8_t>(kSaltSize, 0));
  const std::string first = MakeStored("boss", a, 1000), second = MakeStored("boss", b, 1000);
  EXPECT_NE(first, second);
  // The full values would differ by their salts alone. Cutting at the last dollar sign compares
  // just the hashes and shows that the salt goes into the computation.
  EXPECT_NE(first.substr(first.rfind('$')), second.substr(second.rfind('$'))) << "the hashes too";
  EXPECT_TRUE(Verify("boss", first));
  EXPECT_TRUE(Verify("boss", second));
}

// Parsing is strict: the count has no sign or leading zero and must be within its limits, and
// nothing may follow the hash. Salts of 7 and 65 bytes are refused, as are hashes one byte short
// or long.
TEST(StoredPassword, AnyOtherFormIsRefused) {
  const std::string good = MakeStored("boss", kSalt, 1000);
  const std::string salt = "30313233343536373839616263646566";
  // A genuine hash is used, so that rows spoiled in another part are not refused because of it.
  const std::string hash = good.substr(good.rfind('$') + 1);
  const std::string values[] = {
      "boss",   // a password kept as plain text
      "",
      "pbkdf2-sha1$1000$" + salt + "$" + hash,
      "PBKDF2-SHA256$1000$" + salt + "$" + hash,
      "pbkdf2-sha256$$" + salt + "$" + hash,
      "pbkdf2-sha256$01000$" + salt + "$" + hash,
      "pbkdf2-sha256$999$" + salt + "$" + hash,          // below the least count
      "pbkdf2-sha256$5000001$" + salt + "$" + hash,      // above the greatest
      "pbkdf2-sha256$99999999999$" + salt + "$" + hash,
      "pbkdf2-sha256$-1000$" + salt + "$" + hash,
      "pbkdf2-sha256$1000$" + salt.substr(1) + "$" + hash,   // odd length
      "pbkdf2-sha256$1000$" + salt.substr(0, 14) + "$" + hash,   // 7 bytes of salt
      "pbkdf2-sha256$1000$" + std::string(130, 'a') + "$" + hash,   // 65 bytes
      "pbkdf2-sha256$1000$zz" + salt.substr(2) + "$" + hash,
      "pbkdf2-sha256$1000$" + salt + "$" + hash.substr(2),
      "pbkdf2-sha256$1000$" + salt + "$" + hash + "00",
      "pbkdf2-sha256$1000$" + salt + "$" + hash + "$",
      "pbkdf2-sha256$1000$" + salt + hash,
      " " + good,
      good + " ",
  };
  for (const std::string& v : values) {
    SCOPED_TRACE(v);
    // Both are asked because a changed salt or count would fail in Verify through the hash anyway.
    // ParseStored shows that the form itself is refused.
    EXPECT_FALSE(ParseStored(v));
    EXPECT_FALSE(Verify("boss", v));
  }
  // Making a value keeps the same lower limits as reading one: 999 rounds or a 7-byte salt gives
  // an empty string and no stored value.
  EXPECT_EQ(MakeStored("boss", kSalt, 999), "");
  EXPECT_EQ(MakeStored("boss", std::vector<std::uint8_t>(7, 1), 1000), "");
}

// Values of different length are unequal even when one begins with the other, as {1, 2} and {1, 2,
// 3} do. Hexadecimal input may mix letter cases but comes out in small letters, and an odd number
// of digits or a character that is no digit is refused.
TEST(StoredPassword, ComparisonAndHexadecimal) {
  const std::vector<std::uint8_t> a = {1, 2, 3}, b = {1, 2, 4}, c = {1, 2};
  EXPECT_TRUE(EqualConstantTime(a, a));
  EXPECT_FALSE(EqualConstantTime(a, b));
  EXPECT_FALSE(EqualConstantTime(a, c));
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(FromHex("00ff7A", out));
  EXPECT_EQ(out, (std::vector<std::uint8_t>{0, 255, 0x7a}));
  EXPECT_EQ(ToHex(out), "00ff7a");
  EXPECT_FALSE(FromHex("0g", out));
  EXPECT_FALSE(FromHex("abc", out));
}

}  // namespace
}  // namespace tq::password
