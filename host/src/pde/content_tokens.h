// A tokenizer for content streams: operands with the span they were read
// from, and operators.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace host::pde {

struct Operand {
    enum class Kind { Number, Name, String, Array, Dictionary, Boolean, Null };
    Kind kind = Kind::Null;
    double number = 0;
    std::string text; // a name (without the slash) or a string's bytes
    std::vector<Operand> items; // an array's
    size_t begin = 0, end = 0;  // where it was read
};

class ContentTokenizer {
public:
    explicit ContentTokenizer(std::string_view data) : m_data(data) {}

    enum class Result { Operand, Operator, End, Error };
    // Reads the next operand into `operand` or the next operator into
    // `op`. Error: a string, array or dictionary that does not end, or a
    // stray delimiter.
    Result next(Operand& operand, std::string_view& op);
    size_t position() const { return m_pos; }
    void seek(size_t position) { m_pos = position; }
    std::string_view data() const { return m_data; }
    // Skips the data of an inline image after its ID operator; false when
    // no EI follows.
    bool skipInlineImageData();

private:
    void skipSpace();
    bool readOperand(Operand& operand, int depth);
    bool readLiteralString(std::string& out);
    bool readHexString(std::string& out);
    void readName(std::string& out);

    std::string_view m_data;
    size_t m_pos = 0;
};

bool isContentSpace(char c);
bool isContentDelimiter(char c);

} // namespace host::pde
