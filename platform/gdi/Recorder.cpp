/*
 * Filters a recorder's logged ops by primitive name.
 */
#include "platform/gdi/Recorder.h"

namespace platform::gdi {

// Copies of the ops with exactly this name, in recorded order; an unknown name gives an empty
// vector.
std::vector<RecordedOp> Recorder::Named(const std::string& name) const
{
    std::vector<RecordedOp> found;
    for (const RecordedOp& op : m_ops)
        if (op.name == name)
            found.push_back(op);
    return found;
}

}  // namespace platform::gdi
