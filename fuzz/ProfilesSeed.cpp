// Writes the seed corpus of the view profile fuzzer into the folder given as the argument: a
// saved store with measures in several views, and a short hand-written file.

#include "platform/core/FileSystem.h"
#include "views/ViewSetProfile.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    ViewSetProfile profile(8);
    profile.Placement[1] = 2;
    profile.SetViewUsed(1, true);
    for (int i = 0; i < 6; ++i) {
        CStoredMeas m(i);
        m.nome.Format("Channel %d", i);
        m.shown = 1;
        m.nMixed = i % 3;
        m.fine = 100.0f * static_cast<float>(i + 1);
        profile.StoreMeasure(i % 2, m.nome, &m);
    }
    profile.SetMeasure3D(0, "Channel 0");
    profile.FilePath = (folder + "/saved.pml").c_str();
    profile.SaveProfiles();

    const char* small = "<Status><View><Used>1</Used><NBands3D>7</NBands3D><StoredMeasure><nome>RPM</nome>"
                        "<fmt>%.0f rpm</fmt><Band3D><m_usata>0</m_usata></Band3D></StoredMeasure>"
                        "<NChannels>1</NChannels></View><TimeWindow>4000</TimeWindow></Status>";
    return platform::core::WriteFileAtomically(folder + "/small.pml", small) ? 0 : 1;
}
