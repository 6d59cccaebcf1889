#include "host/text_controls.h"

#include "host/text.h"

namespace host {

std::string quoteControls(std::string_view text)
{
    static const char kHex[] = "0123456789abcdef";
    std::string quoted;
    quoted.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<unsigned char>(text[0]);
        const size_t length = utf8SequenceLength(text, 0);
        if (length == 0 || (length == 1 && (lead < 0x20 || lead == 0x7F))) {
            if (lead == '\n')
                quoted += "\\n";
            else if (lead == '\r')
                quoted += "\\r";
            else if (lead == '\t')
                quoted += "\\t";
            else
                quoted += std::string("\\x") + kHex[lead >> 4] + kHex[lead & 0xF];
            text.remove_prefix(1);
            continue;
        }
        // U+0080 to U+009F: C2 followed by 80 to 9F.
        if (length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[1]) <= 0x9F) {
            const auto code = static_cast<unsigned char>(text[1]);
            quoted += std::string("\\u00") + kHex[code >> 4] + kHex[code & 0xF];
        } else {
            quoted.append(text.substr(0, length));
        }
        text.remove_prefix(length);
    }
    return quoted;
}

} // namespace host
