#pragma once
// The file type of a run-file model and one option per type.

#include "platform/core/Types.h"

class CFileDRK
{
public:
    static constexpr int TYPE_COUNT = 5;

    // Stores the type and keeps the option, clamped by type, as that type's option.
    CFileDRK(int type, int option);

    int16_t GetFileType() const { return static_cast<int16_t>(m_type); }
    // The option of the current type; 0 for a type outside 0 to 4.
    int GetTypeOption() const;

protected:
    // Stores a new type and option as the constructor does; the other options are cleared.
    void SetFileType(int type, int option);

private:
    int m_type = 0;
    int m_options[TYPE_COUNT] = {};
};
