#pragma once

// Splits Object Pascal source into tokens with their 1-based line and column.
// Comments ({ }, (* *), //) and compiler directives are skipped; 'it''s',
// #13#10 and 'a'#9'b' read as one string token; $FF as an integer.

#include <QString>

#include <vector>

namespace script {

enum class Tok : quint8 {
    End,
    Ident,
    Keyword, // reserved word, lower-case in `text`
    Integer,
    Float,
    String,
    Symbol, // operators and punctuation in `text`: := <= >= <> .. ( ) [ ] , ; : . + - * / = < > ^ @
};

struct Token
{
    Tok kind = Tok::End;
    QString text; // identifier as written, keyword lower-case, symbol, or the string's value
    qint64 integer = 0;
    double real = 0;
    int line = 1;
    int column = 1;
};

struct LexError
{
    int line;
    int column;
    QString message;
};

// Throws LexError on a character or literal it cannot read.
std::vector<Token> tokenize(const QString &source);

} // namespace script
