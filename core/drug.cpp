// A drug record's 240 bytes, and the rules that say which lists it belongs in.
#include "core/drug.h"

#include <bit>
#include <cstring>

namespace core {

namespace {

// Little-endian packing, independent of the host's byte order.
void put16(std::string& out, std::int16_t v) {
  // The value is cast to unsigned first, so a negative number packs as its two's-complement bits:
  // -2 becomes 0xFFFE and is written as the bytes FE then FF.
  const auto u = static_cast<std::uint16_t>(v);
  out += static_cast<char>(u & 0xFF);
  out += static_cast<char>((u >> 8) & 0xFF);
}

// bit_cast keeps the double's bit pattern unchanged, and the eight bytes are written lowest first.
void putdouble(std::string& out, double v) {
  const auto u = std::bit_cast<std::uint64_t>(v);
  for (int i = 0; i < 8; ++i) out += static_cast<char>((u >> (8 * i)) & 0xFF);
}

}  // namespace

// The field order here sets the layout that decodeinto reads back. The sizes are 90 bytes of text,
// 20 of doses (up to 110), 8 of increment (118), then 10, 10, 40, 10, 40 and 10 (238), and 2 of
// category, 240 in all.
std::string drugrecord::encode() const {
  std::string out;
  out.reserve(DRUG_RECORD_LENGTH);
  // Each fixedtext view is exactly its width, so every text field takes 30 bytes whatever it
  // holds.
  out += genericname.view();
  out += tradename[0].view();
  out += tradename[1].view();
  for (const auto& q : doserange) {
    putdouble(out, q.amount);
    put16(out, q.unit);
  }
  putdouble(out, increment);
  for (auto v : halve) put16(out, v);
  for (auto v : preptype) put16(out, v);
  for (auto v : strength) putdouble(out, v);
  for (auto v : strengthunit) put16(out, v);
  for (auto v : volume) putdouble(out, v);
  for (auto v : volumeunit) put16(out, v);
  put16(out, category);
  return out;
}

namespace {

// Little-endian unpacking; on a little-endian host a plain copy.
template <typename T, typename U>
T getle(const char* in) {
  U u = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&u, in, sizeof u);
  } else {
    // Each byte is cast to unsigned char before it is widened, so a byte above 0x7F does not
    // sign-extend into the higher bits.
    for (std::size_t i = 0; i < sizeof u; ++i) u |= static_cast<U>(static_cast<unsigned char>(in[i])) << (8 * i);
  }
  return std::bit_cast<T>(u);
}

std::int16_t get16(const char* in) { return getle<std::int16_t, std::uint16_t>(in); }
double getdouble(const char* in) { return getle<double, std::uint64_t>(in); }

}  // namespace

// Reads at the same offsets that encode writes. The caller must supply 240 readable bytes.
void drugrecord::decodeinto(const char* in, drugrecord& d) {
  d.genericname.assign(in, 30);
  d.tradename[0].assign(in + 30, 30);
  d.tradename[1].assign(in + 60, 30);
  const char* at = in + 90;
  for (auto& q : d.doserange) {
    q.amount = getdouble(at);
    q.unit = get16(at + 8);
    at += 10;
  }
  d.increment = getdouble(at);
  at += 8;
  for (auto& v : d.halve) { v = get16(at); at += 2; }
  for (auto& v : d.preptype) { v = get16(at); at += 2; }
  for (auto& v : d.strength) { v = getdouble(at); at += 8; }
  for (auto& v : d.strengthunit) { v = get16(at); at += 2; }
  for (auto& v : d.volume) { v = getdouble(at); at += 8; }
  for (auto& v : d.volumeunit) { v = get16(at); at += 2; }
  d.category = get16(at);
}

drugrecord drugrecord::decode(const std::string& bytes) {
  drugrecord d;
  if (bytes.size() >= DRUG_RECORD_LENGTH) {
    decodeinto(bytes.data(), d);
  } else {
    std::string in = bytes;
    in.resize(DRUG_RECORD_LENGTH, '\0');
    decodeinto(in.data(), d);
  }
  return d;
}

drugrecord drugrecord::blank() { return drugrecord{}; }

long drugrecordcount(std::uintmax_t filelength) {
  const std::uintmax_t whole = filelength / DRUG_RECORD_LENGTH;
  const std::uintmax_t rest = filelength % DRUG_RECORD_LENGTH;
  std::uintmax_t n = whole;
  // Exactly half a record rounds to the even neighbour.
  if (rest * 2 > DRUG_RECORD_LENGTH || (rest * 2 == DRUG_RECORD_LENGTH && whole % 2 == 1)) ++n;
  return static_cast<long>(n);
}

bool issolidrow(const drugrecord& d, int row) {
  // The row must be 0 to 4. A type of -1 counts as solid, but only once the strength is above 0.
  return !isfluidtype(d.preptype[static_cast<std::size_t>(row)]) && d.strength[static_cast<std::size_t>(row)] > 0;
}

bool isfluidrow(const drugrecord& d, int row) {
  return isfluidtype(d.preptype[static_cast<std::size_t>(row)]) && d.strength[static_cast<std::size_t>(row)] > 0;
}

// A drug is solid when any one of its five rows is.
bool issolid(const drugrecord& d) {
  for (int r = 0; r < 5; ++r)
    if (issolidrow(d, r)) return true;
  return false;
}

bool isfluid(const drugrecord& d) {
  for (int r = 0; r < 5; ++r)
    if (isfluidrow(d, r)) return true;
  return false;
}

}  // namespace core
