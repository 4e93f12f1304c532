#include "Tokenizer.h"
#include "platform/rtf/Hex.h"

#include <array>
#include <limits>

namespace rtf {
namespace {

// Parameters are clamped here so that no caller ever sees an overflow; no
// meaningful RTF value comes near these bounds.
constexpr long long kParameterLimit = 1000000000;

constexpr std::array<bool, 256> makeTextStops()
{
    std::array<bool, 256> stops{};
    stops['\\'] = stops['{'] = stops['}'] = stops['\r'] = stops['\n'] = true;
    return stops;
}
constexpr std::array<bool, 256> kTextStops = makeTextStops();

bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

Tokenizer::Tokenizer(const QByteArray &data)
    : pos_(data.constData()), end_(data.constData() + data.size())
{
}

Token Tokenizer::next()
{
    Token token;
    while (pos_ < end_) {
        const char c = *pos_;
        if (c == '\r' || c == '\n') {
            ++pos_;
            continue;
        }
        if (c == '{') {
            ++pos_;
            token.type = TokenType::GroupStart;
            return token;
        }
        if (c == '}') {
            ++pos_;
            token.type = TokenType::GroupEnd;
            return token;
        }
        if (c == '\\') {
            if (controlWord(token))
                return token;
            continue; // a broken \' escape: read on, in this loop
        }
        const char *start = pos_;
        while (pos_ < end_ && !kTextStops[static_cast<unsigned char>(*pos_)])
            ++pos_;
        token.type = TokenType::Text;
        token.text = std::string_view(start, std::size_t(pos_ - start));
        return token;
    }
    return token;
}

bool Tokenizer::controlWord(Token &token)
{
    ++pos_; // the backslash
    if (pos_ >= end_) {
        token.type = TokenType::End;
        return true;
    }
    const char c = *pos_;
    if (!isLetter(c)) {
        ++pos_;
        if (c == '\'') {
            const int high = pos_ < end_ ? hexValue(pos_[0]) : -1;
            const int low = pos_ + 1 < end_ ? hexValue(pos_[1]) : -1;
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                token.type = TokenType::HexByte;
                token.symbol = static_cast<unsigned char>(high * 16 + low);
                return true;
            }
            // A broken \' escape stands for nothing; what follows is read as usual.
            return false;
        }
        token.type = TokenType::ControlSymbol;
        // A backslash before a line break is a paragraph mark.
        token.symbol = static_cast<unsigned char>(c == '\r' ? '\n' : c);
        return true;
    }

    const char *start = pos_;
    while (pos_ < end_ && isLetter(*pos_))
        ++pos_;
    token.type = TokenType::ControlWord;
    token.text = std::string_view(start, std::size_t(pos_ - start));

    bool negative = false;
    if (pos_ + 1 < end_ && *pos_ == '-' && isDigit(pos_[1])) {
        negative = true;
        ++pos_;
    }
    if (pos_ < end_ && isDigit(*pos_)) {
        long long value = 0;
        while (pos_ < end_ && isDigit(*pos_)) {
            if (value < kParameterLimit)
                value = value * 10 + (*pos_ - '0');
            ++pos_;
        }
        if (value > kParameterLimit)
            value = kParameterLimit;
        token.hasParameter = true;
        token.parameter = int(negative ? -value : value);
    }
    if (pos_ < end_ && *pos_ == ' ')
        ++pos_;

    if (token.text == "bin") {
        // The data is taken here so that no caller can forget to skip it; a
        // length beyond the input takes what there is.
        long long length = token.hasParameter && token.parameter > 0 ? token.parameter : 0;
        const long long available = end_ - pos_;
        if (length > available) {
            length = available;
            binaryTruncated_ = true;
        }
        token.type = TokenType::Binary;
        token.text = std::string_view(pos_, std::size_t(length));
        pos_ += length;
    }
    return true;
}

} // namespace rtf
