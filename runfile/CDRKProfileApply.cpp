// The model's side of the display profile: channel settings taken over from the profile.

#include "runfile/CDRK.h"
#include "runfile/StoredText.h"

void CDRK::ApplyProfileToChannels()
{
    const int count = GetMeasureCount();
    for (int i = 0; i < count; ++i) {
        DRK_MEASURE* record = GetMeasureRecord(i);
        DRK_MEASURE_RT* runtime = GetMeasureRuntime(i);
        if (!record)
            continue;
        const CString name = StoredTextToString(record->name);
        // A channel the profile has never seen keeps its settings; reading it would hide it
        // and reset its panes to 0.
        if (m_profile.HasMeasureSection(name)) {
            record->shown = m_profile.GetShown(name);
            if (runtime) {
                runtime->mixedPane = m_profile.GetNMixed(name);
                runtime->scaleOverlapped = m_profile.GetScaleOv(name);
                runtime->scaleMixed = m_profile.GetScaleMi(name);
            }
        }
        for (unsigned segment = 0; segment < DRK_DEFAULT_SEGMENTS; ++segment) {
            COLORREF colour = 0;
            if (!m_profile.GetChannelColour(name, segment, colour))
                continue;
            if (COLORREF* entry = m_profile.GetChannelColour(static_cast<unsigned>(i), segment))
                *entry = colour;
        }
        PROFILE_RICORDA remembered{};
        if (m_profile.GetRicorda(name, remembered) && remembered.apply) {
            record->plotMin = remembered.plotMin;
            record->plotMax = remembered.plotMax;
            record->alarmFlags = remembered.alarmFlags;
            record->alarmLow = remembered.alarmLow;
            record->alarmHigh = remembered.alarmHigh;
        }
    }
}
