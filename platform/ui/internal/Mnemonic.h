#pragma once
// The mnemonic of a label: the letter after its first single '&' ("&&" is a plain '&'), lower
// case; 0 when it has none. Menus, dialog controls and message-box buttons answer to it.

#include <cctype>
#include <string_view>

namespace platform::ui {

inline char MnemonicOf(std::string_view text)
{
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '&' && text[i + 1] != '&')
            return static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 1])));
        if (text[i] == '&')
            ++i;
    }
    return 0;
}

}  // namespace platform::ui
