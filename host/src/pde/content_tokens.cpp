/*
 * Splits a content stream into operands and operators, one token per call of next. next skips
 * white space and comments, takes a bare word as an operator unless it starts like a number or is
 * true, false or null, and otherwise hands over to readOperand. readOperand dispatches on the
 * first byte to the name, literal-string or hex-string readers, or recurses for arrays and
 * dictionaries. All readers move one shared cursor, m_pos, through a view of bytes the tokenizer
 * does not own. After an ID operator, skipInlineImageData moves the cursor past image bytes that
 * next would otherwise try to read as tokens.
 */
#include "pde/content_tokens.h"

#include <charconv>
#include <cstdlib>

namespace host::pde {

// NUL counts as white space along with the five usual space characters.
bool isContentSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0'; }

bool isContentDelimiter(char c)
{
    // '%' is a delimiter so that a comment ends a regular word, as in "10%x" giving the number 10.
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' || c == '}' || c == '/' ||
           c == '%';
}

namespace {

// Returns -1 for any non-hex byte; callers test only the sign.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isRegular(char c) { return !isContentSpace(c) && !isContentDelimiter(c); }

} // namespace

// The comment loop stops at the line end without consuming it, so the next turn of the outer loop
// takes the CR or LF as white space.
void ContentTokenizer::skipSpace()
{
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos];
        if (isContentSpace(c)) {
            ++m_pos;
        } else if (c == '%') {
            while (m_pos < m_data.size() && m_data[m_pos] != '\n' && m_data[m_pos] != '\r')
                ++m_pos;
        } else {
            break;
        }
    }
}

// Expects m_pos on the opening '('. Unescaped parentheses only need to balance and are kept, so
// "(a(b)c)" yields a(b)c. Returns false when the data ends first, leaving the partial bytes in
// out.
bool ContentTokenizer::readLiteralString(std::string& out)
{
    ++m_pos; // (
    int depth = 1;
    while (m_pos < m_data.size()) {
        char c = m_data[m_pos++];
        if (c == '(') {
            ++depth;
        } else if (c == ')') {
            // Only the parenthesis that brings depth to zero is dropped; inner ones fall through
            // to be appended below.
            if (--depth == 0)
                return true;
        } else if (c == '\\') {
            if (m_pos >= m_data.size())
                return false;
            c = m_data[m_pos++];
            switch (c) {
            case 'n': out += '\n'; continue;
            case 'r': out += '\r'; continue;
            case 't': out += '\t'; continue;
            case 'b': out += '\b'; continue;
            case 'f': out += '\f'; continue;
            // A backslash before a line end joins lines, and CR LF counts as one line end.
            case '\r':
                if (m_pos < m_data.size() && m_data[m_pos] == '\n')
                    ++m_pos;
                continue;
            case '\n': continue;
            default:
                // Up to three octal digits: "\101" gives 65; the mask wraps "\777" (511) to 255.
                if (c >= '0' && c <= '7') {
                    int value = c - '0';
                    for (int i = 0; i < 2 && m_pos < m_data.size() && m_data[m_pos] >= '0' && m_data[m_pos] <= '7'; ++i)
                        value = value * 8 + (m_data[m_pos++] - '0');
                    out += static_cast<char>(value & 0xFF);
                    continue;
                }
                // Any other escaped byte stands for itself, so "\(" gives "(" and "\q" gives q.
                out += c;
                continue;
            }
        }
        out += c;
    }
    return false;
}

// Pairs of hex digits become bytes and white space between them is ignored. An odd last digit is
// padded with zero: "<41 4>" gives 0x41 0x40. Any other byte, or no closing '>', returns false.
bool ContentTokenizer::readHexString(std::string& out)
{
    ++m_pos; // <
    int high = -1;
    while (m_pos < m_data.size()) {
        const char c = m_data[m_pos++];
        if (c == '>') {
            if (high >= 0)
                out += static_cast<char>(high << 4);
            return true;
        }
        const int value = hexValue(c);
        if (value < 0) {
            if (isContentSpace(c))
                continue;
            return false;
        }
        if (high < 0) {
            high = value;
        } else {
            out += static_cast<char>((high << 4) | value);
            high = -1;
        }
    }
    return false;
}

// A "#xx" escape applies only when two hex digits follow, otherwise '#' is kept as is. The name
// stops at the first space or delimiter, which is left for the next token; a lone "/" gives an
// empty name.
void ContentTokenizer::readName(std::string& out)
{
    ++m_pos; // /
    while (m_pos < m_data.size() && isRegular(m_data[m_pos])) {
        const char c = m_data[m_pos];
        if (c == '#' && m_pos + 2 < m_data.size() && hexValue(m_data[m_pos + 1]) >= 0 && hexValue(m_data[m_pos + 2]) >= 0) {
            out += static_cast<char>(hexValue(m_data[m_pos + 1]) * 16 + hexValue(m_data[m_pos + 2]));
            m_pos += 3;
            continue;
        }
        out += c;
        ++m_pos;
    }
}

// Expects m_pos inside the data, since the first byte is read unchecked. Nesting is capped at 64
// levels to bound recursion. A dictionary's keys and values go into items alternately with no
// check that they pair up.
bool ContentTokenizer::readOperand(Operand& operand, int depth)
{
    if (depth > 64)
        return false;
    operand.begin = m_pos;
    operand.items.clear();
    operand.text.clear();
    const char c = m_data[m_pos];
    bool ok = true;
    if (c == '/') {
        operand.kind = Operand::Kind::Name;
        readName(operand.text);
    } else if (c == '(') {
        operand.kind = Operand::Kind::String;
        ok = readLiteralString(operand.text);
    } else if (c == '<' && m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '<') {
        operand.kind = Operand::Kind::Dictionary;
        m_pos += 2;
        while (true) {
            skipSpace();
            if (m_pos >= m_data.size())
                return false;
            if (m_data[m_pos] == '>' && m_pos + 1 < m_data.size() && m_data[m_pos + 1] == '>') {
                m_pos += 2;
                break;
            }
            Operand item;
            if (!readOperand(item, depth + 1))
                return false;
            operand.items.push_back(std::move(item));
        }
    } else if (c == '<') {
        operand.kind = Operand::Kind::String;
        ok = readHexString(operand.text);
    } else if (c == '[') {
        operand.kind = Operand::Kind::Array;
        ++m_pos;
        while (true) {
            skipSpace();
            if (m_pos >= m_data.size())
                return false;
            if (m_data[m_pos] == ']') {
                ++m_pos;
                break;
            }
            Operand item;
            if (!readOperand(item, depth + 1))
                return false;
            operand.items.push_back(std::move(item));
        }
    } else if (isRegular(c)) {
        const size_t start = m_pos;
        while (m_pos < m_data.size() && isRegular(m_data[m_pos]))
            ++m_pos;
        const std::string_view word = m_data.substr(start, m_pos - start);
        if (word == "true" || word == "false") {
            operand.kind = Operand::Kind::Boolean;
            // A boolean is kept in number as 1 or 0.
            operand.number = word == "true";
        } else if (word == "null") {
            operand.kind = Operand::Kind::Null;
        } else {
            operand.kind = Operand::Kind::Number;
            const char* first = word.data();
            // from_chars rejects a leading '+', so it is skipped first.
            if (*first == '+')
                ++first;
            auto [end, error] = std::from_chars(first, word.data() + word.size(), operand.number);
            if (error != std::errc() || end != word.data() + word.size()) {
                // Malformed numbers such as "--1" or "1.2.3": read what leads, as viewers do.
                operand.number = std::strtod(std::string(word).c_str(), nullptr);
            }
        }
    } else {
        // A stray ')', ']', '>', '{' or '}' cannot start an operand.
        return false;
    }
    operand.end = m_pos;
    return ok;
}

ContentTokenizer::Result ContentTokenizer::next(Operand& operand, std::string_view& op)
{
    skipSpace();
    if (m_pos >= m_data.size())
        return Result::End;
    const char c = m_data[m_pos];
    // '%' never reaches here because skipSpace consumed it.
    if (c == ')' || c == ']' || c == '>' || c == '{' || c == '}')
        return Result::Error;
    if (isRegular(c)) {
        const size_t start = m_pos;
        size_t end = start;
        while (end < m_data.size() && isRegular(m_data[end]))
            ++end;
        const std::string_view word = m_data.substr(start, end - start);
        const char first = word[0];
        // A word is a number when it starts with a digit, sign or dot; "BT" or "re" become
        // operators without moving through readOperand.
        const bool number = (first >= '0' && first <= '9') || first == '-' || first == '+' || first == '.';
        if (!number && word != "true" && word != "false" && word != "null") {
            m_pos = end;
            op = word;
            return Result::Operator;
        }
    }
    const size_t start = m_pos;
    // On failure the cursor is put back at the token's start; operand may already be partly
    // filled.
    if (!readOperand(operand, 0)) {
        m_pos = start;
        return Result::Error;
    }
    return Result::Operand;
}

// Returns false when no standalone EI is found; m_pos then stays just past the single space byte,
// if one was there.
bool ContentTokenizer::skipInlineImageData()
{
    // One white-space byte follows ID; the data ends at the first EI that
    // stands alone.
    if (m_pos < m_data.size() && isContentSpace(m_data[m_pos]))
        ++m_pos;
    size_t at = m_pos;
    while ((at = m_data.find("EI", at)) != std::string_view::npos) {
        // EI must be preceded by white space or the data's start and followed by white space, a
        // delimiter or the end. In "ID xEIy EI" the first EI is rejected and the search moves on
        // two bytes.
        const bool before = at == 0 || isContentSpace(m_data[at - 1]);
        const bool after = at + 2 >= m_data.size() || isContentSpace(m_data[at + 2]) || isContentDelimiter(m_data[at + 2]);
        if (before && after) {
            m_pos = at + 2;
            return true;
        }
        at += 2;
    }
    return false;
}

} // namespace host::pde
