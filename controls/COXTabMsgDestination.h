#pragma once
// Whoever wants to hear that the MDI tab workspace's extra "..." tab was chosen.

class COXTabMsgDestination {
public:
    virtual ~COXTabMsgDestination() = default;
    virtual void OnExtraTabSelected() = 0;
};
