#include "runfile/CDRKvers500.h"

#include <cstring>
#include <iterator>

namespace {

struct MessageText
{
    int32_t code;
    const char* key;
    const char* text;
};

const MessageText DOWNLOAD_MESSAGES[] = {
    {0, "MSG_ERR_OK", "All OK."},
    {1001, "MSGAPP_FILENOCHAN", "The file has no channels stored."},
    {1002, "MSGAPP_INSUFF_TRY", "Insufficient memory to perform the operation. Try to close other applications."},
    {1003, "MSG_ERR_OPENING", "Error opening the file."},
    {1004, "MSG_ENDTABLE", "Generic error in ULM4 files management."},
};

constexpr int32_t LAST_MESSAGE_CODE = 1004;

template <size_t N>
void CopyText(char (&field)[N], const char* text)
{
    std::strncpy(field, text, N - 1);
    field[N - 1] = '\0';
}

} // namespace

CDRK::CDRKvers500::CDRKvers500()
{
    static_assert(std::size(DOWNLOAD_MESSAGES) == MESSAGE_COUNT);
    for (int i = 0; i < MESSAGE_COUNT; ++i) {
        m_messages[i].code = DOWNLOAD_MESSAGES[i].code;
        CopyText(m_messages[i].key, DOWNLOAD_MESSAGES[i].key);
        CopyText(m_messages[i].text, DOWNLOAD_MESSAGES[i].text);
    }
}

void CDRK::CDRKvers500::GetMessage(int code, CString* text, CString* key, CString* table) const
{
    const MESSAGE_ENTRY* found = &m_messages[0];
    for (const MESSAGE_ENTRY& entry : m_messages) {
        found = &entry;
        if (entry.code == code || entry.code == LAST_MESSAGE_CODE)
            break;
    }
    *text = found->text;
    *key = found->key;
    *table = "MSG_TABLE";
}
