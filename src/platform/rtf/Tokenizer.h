#pragma once
// Splits RTF bytes into tokens without copying: words, text runs and binary
// data point into the input, which must outlive the tokenizer.
#include <QByteArray>
#include <string_view>

namespace rtf {

enum class TokenType {
    GroupStart,    // {
    GroupEnd,      // }
    ControlWord,   // \word or \wordN; `text` is the word
    ControlSymbol, // \x for a non-letter x other than '; `symbol` is x
    HexByte,       // \'xx; `symbol` is the byte
    Text,          // a run of plain bytes, line breaks left out
    Binary,        // the bytes that follow \binN (at most what the input holds)
    End,
};

struct Token {
    TokenType type = TokenType::End;
    std::string_view text;
    bool hasParameter = false;
    int parameter = 0;
    unsigned char symbol = 0;
};

class Tokenizer {
public:
    explicit Tokenizer(const QByteArray &data);

    Token next();
    // True when \binN asked for more bytes than the input held.
    bool binaryTruncated() const { return binaryTruncated_; }

private:
    // Reads what follows a backslash into `token`; false when it stands for
    // nothing (a broken \' escape) and the caller reads on.
    bool controlWord(Token &token);

    const char *pos_;
    const char *end_;
    bool binaryTruncated_ = false;
};

} // namespace rtf
