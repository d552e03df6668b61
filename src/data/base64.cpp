/*
 * Converts between bytes and Base64 text, three bytes to four characters, with each group passing
 * through one 24-bit number. The decoding table is built at compile time from the encoder's own
 * alphabet, so the two cannot disagree. Decoding accepts only what the encoder could have written,
 * so accepted text encodes back to itself.
 */
#include "data/base64.h"

#include <array>

namespace vf {
namespace {

constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// Cannot be mistaken for a value, since those end at 63.
constexpr std::uint8_t kNotInAlphabet = 0xFF;

constexpr std::array<std::uint8_t, 256> MakeDecodeTable() {
    std::array<std::uint8_t, 256> table{};
    table.fill(kNotInAlphabet);
    for (std::size_t i = 0; i < kAlphabet.size(); ++i) {
        // The cast matters where char is signed: a negative character would index outside the
        // table.
        table[static_cast<std::uint8_t>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    }
    return table;
}

constexpr std::array<std::uint8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

std::string Base64Encode(std::span<const std::uint8_t> bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group =
            (std::uint32_t{bytes[i]} << 16) | (std::uint32_t{bytes[i + 1]} << 8) | bytes[i + 2];
        out.push_back(kAlphabet[(group >> 18) & 0x3F]);
        out.push_back(kAlphabet[(group >> 12) & 0x3F]);
        out.push_back(kAlphabet[(group >> 6) & 0x3F]);
        out.push_back(kAlphabet[group & 0x3F]);
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the missing ones count as zero. The single byte 0x4D
        // splits into 19 and 16, which gives "TQ==".
        std::uint32_t group = std::uint32_t{bytes[i]} << 16;
        if (rest == 2) group |= std::uint32_t{bytes[i + 1]} << 8;
        out.push_back(kAlphabet[(group >> 18) & 0x3F]);
        out.push_back(kAlphabet[(group >> 12) & 0x3F]);
        out.push_back(rest == 2 ? kAlphabet[(group >> 6) & 0x3F] : '=');
        out.push_back('=');
    }
    return out;
}

std::optional<std::vector<std::uint8_t>> Base64Decode(std::string_view text) {
    // Empty text passes and decodes to no bytes.
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    if (!text.empty() && text.back() == '=') {
        ++padding;
        // The length is at least 4 here, so the second-last character exists.
        if (text[text.size() - 2] == '=') ++padding;
    }

    std::vector<std::uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    // An "=" before this point is looked up like any character and fails, so "A===" is refused:
    // only two count as padding.
    const std::size_t dataChars = text.size() - padding;
    std::uint32_t group = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        std::uint8_t sextet = 0;
        if (i < dataChars) {
            sextet = kDecodeTable[static_cast<std::uint8_t>(text[i])];
            if (sextet == kNotInAlphabet) return std::nullopt;
        }
        group = (group << 6) | sextet;
        if (i % 4 == 3) {
            out.push_back(static_cast<std::uint8_t>(group >> 16));
            out.push_back(static_cast<std::uint8_t>(group >> 8));
            out.push_back(static_cast<std::uint8_t>(group));
            group = 0;
        }
    }
    if (padding > 0) {
        // The padded bytes must be zero, or the text was not written by an encoder.
        for (std::size_t k = 0; k < padding; ++k) {
            // "TQ==" decodes to 4D 00 00 and loses both zeros; "TR==" gives 4D 10 00 and is
            // refused at the 10.
            if (out.back() != 0) return std::nullopt;
            out.pop_back();
        }
    }
    return out;
}

}  // namespace vf
