// Drive types by the mount that holds a path, from a scripted mount table; the last error the file
// functions leave and its system text.

#include "platform/core/DriveType.h"
#include "platform/core/FileSystem.h"
#include "platform/core/SystemErrors.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

namespace {

// The mount table that Table hands out, read at each call, so each test or loop pass that rewrites
// it takes effect on the next GetDriveType.
std::string g_table;
std::string Table()
{
    return g_table;
}
// Only device 8:16 is removable, so vfat gives DRIVE_REMOVABLE on 8:16 and DRIVE_FIXED on 8:17.
bool RemovableDevice(const std::string& device)
{
    return device == "8:16";
}

class DriveTypes : public ::testing::Test
{
protected:
    DriveTypes()
    {
        // Lines follow the mountinfo layout: id, parent id, major:minor device, root, mount point,
        // options, optional fields, a dash, then the file system type and source; a space in a
        // mount point is written \040.
        g_table = "21 1 8:2 / / rw,relatime shared:1 - ext4 /dev/sda2 rw\n"
                  "22 21 0:5 / /tmp rw shared:2 - tmpfs tmpfs rw\n"
                  "23 21 0:6 / /mnt/ram rw - ramfs none rw\n"
                  "24 21 11:0 / /mnt/cd ro - iso9660 /dev/sr0 ro\n"
                  "25 21 11:1 / /mnt/dvd ro - udf /dev/sr1 ro\n"
                  "26 21 0:50 / /mnt/share rw - nfs4 host:/share rw\n"
                  "27 21 0:51 / /mnt/win rw - cifs //host/c rw\n"
                  "28 21 0:52 / /mnt/ssh rw - fuse.sshfs me@host: rw\n"
                  "29 21 8:16 / /mnt/stick rw - vfat /dev/sdb rw\n"
                  "30 21 8:33 / /media/me/CARD rw - exfat /dev/sdc1 rw\n"
                  "31 21 8:34 / /run/media/me/DISK rw - ext4 /dev/sdc2 rw\n"
                  "32 21 8:35 / /mnt/with\\040space rw - iso9660 /dev/sr2 ro\n"
                  "33 24 0:7 / /mnt/cd/inner rw - ramfs none rw\n";
        // Installs both callbacks before each test body; the destructor clears them so later tests
        // use the real sources.
        platform::core::SetMountTableSource(Table, RemovableDevice);
    }
    ~DriveTypes() override { platform::core::SetMountTableSource(nullptr, nullptr); }
};

TEST_F(DriveTypes, TheMountHoldingThePathDecides)
{
    // Paths that do not exist are judged by their nearest existing folder, here always "/".
    struct Case
    {
        const char* path;
        UINT type;
    } cases[] = {
        {"/", DRIVE_FIXED},
        {"/tmp", DRIVE_FIXED},                // tmpfs takes files as a disk does
        {"", DRIVE_NO_ROOT_DIR},
        {"relative/path", DRIVE_NO_ROOT_DIR},
    };
    // An empty or relative path has no root to look up, so it gives DRIVE_NO_ROOT_DIR, not the
    // root's type.
    for (const Case& c : cases)
        EXPECT_EQ(GetDriveType(c.path), c.type) << c.path;
}

TEST_F(DriveTypes, EachKindOfFileSystemOnTopOfTheRoot)
{
    trov::test::TempFolder folder;
    std::filesystem::create_directories(folder.Path() + "/sub");
    struct Case
    {
        const char* device;
        const char* type;
        UINT expected;
    } cases[] = {
        {"0:6", "ramfs", DRIVE_RAMDISK},        {"11:0", "iso9660", DRIVE_CDROM},
        {"11:1", "udf", DRIVE_CDROM},           {"0:50", "nfs4", DRIVE_REMOTE},
        {"0:51", "cifs", DRIVE_REMOTE},         {"0:52", "fuse.sshfs", DRIVE_REMOTE},
        {"8:16", "vfat", DRIVE_REMOVABLE},      {"8:17", "vfat", DRIVE_FIXED},
        {"0:5", "tmpfs", DRIVE_FIXED},
    };
    // A minimal root entry; each case adds one mount on the temporary folder, and that entry, not
    // the root's, must decide.
    const std::string root = "21 1 8:2 / / rw - ext4 /dev/sda2 rw\n";
    for (const Case& c : cases) {
        // The folder's mount lies over the root's; a path below it or missing below it is held by it.
        g_table = root + "40 21 " + c.device + " / " + folder.Path() + " rw shared:7 - " + c.type + " src rw\n";
        EXPECT_EQ(GetDriveType(folder.Path().c_str()), c.expected) << c.type;
        // The missing file is judged by its nearest existing folder, sub, which still lies in the
        // folder's mount.
        EXPECT_EQ(GetDriveType((folder.Path() + "/sub/missing/x.drk").c_str()), c.expected) << c.type;
    }
    // A mount point with a space comes escaped in the table.
    trov::test::TempFolder spaced;
    std::filesystem::create_directories(spaced.Path() + "/a b");
    // The table spells the space as \040, so the mount point must be unescaped before it can match
    // the real path.
    std::string escaped = spaced.Path() + "/a\\040b";
    g_table = root + "41 21 11:0 / " + escaped + " ro - iso9660 /dev/sr0 ro\n";
    EXPECT_EQ(GetDriveType((spaced.Path() + "/a b").c_str()), DRIVE_CDROM);
    // The parent folder is outside the escaped mount and falls back to the ext4 root, DRIVE_FIXED.
    EXPECT_EQ(GetDriveType(spaced.Path().c_str()), DRIVE_FIXED);
}

TEST(LastError, FileFunctionsLeaveTheReasonAndItsText)
{
    trov::test::TempFolder folder;
    // Cleared first so the check reads the error DeleteFile leaves, not one from earlier.
    SetLastError(0);
    EXPECT_FALSE(DeleteFile((folder.Path() + "/missing").c_str()));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ENOENT));
    folder.WriteFile("present", "x");
    // Copying a file onto itself with the keep-existing flag fails with EEXIST.
    EXPECT_FALSE(CopyFile((folder.Path() + "/present").c_str(), (folder.Path() + "/present").c_str(), TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(EEXIST));
    char text[128] = {};
    // The return is the text's length without the terminator, and the text ends in CR LF.
    const DWORD length = FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                                       GetLastError(), 0, text, sizeof text, nullptr);
    EXPECT_EQ(std::string(text, length), "File exists\r\n");
    // A 4-byte buffer cannot hold the ENOENT text, so FormatMessage returns 0 instead of cut text.
    EXPECT_EQ(FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, ENOENT, 0, text, 4, nullptr), 0u);
}

} // namespace
