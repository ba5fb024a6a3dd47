#pragma once
// A small fresh FAT image mounted read-write through FUSE (fusefat) in a temporary folder, for
// tests of saves and copies on a stick that keeps no Unix permissions; unmounted and removed at
// the end of scope. Where FUSE, fusefat or mkfs.fat is missing, or the mount fails, nothing is
// mounted and SkipReason() says why.

#include "tests/support/TempFolder.h"

#include <string>
#include <string_view>

namespace trov::test {

class FatImageMount
{
public:
    FatImageMount();
    ~FatImageMount();
    FatImageMount(const FatImageMount&) = delete;
    FatImageMount& operator=(const FatImageMount&) = delete;

    bool IsMounted() const { return m_mounted; }
    // Why nothing is mounted; empty when mounted.
    const std::string& SkipReason() const { return m_skipReason; }
    // The mount point: the root folder of the FAT file system.
    const std::string& Path() const { return m_mountPoint; }
    // Path() + "/" + name.
    std::string operator/(std::string_view name) const;

private:
    bool Mount();
    void Unmount();

    TempFolder m_folder;
    std::string m_mountPoint;
    std::string m_skipReason;
    bool m_mounted = false;
};

} // namespace trov::test
