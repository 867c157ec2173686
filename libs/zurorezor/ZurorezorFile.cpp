#include "libs/zurorezor/ZurorezorFile.h"

#include "platform/base/Exceptions.h"
#include "platform/base/File.h"
#include "platform/base/Paths.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/Services.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace zuro {

void ZurorezorLists::Serialize(CArchive& ar) const
{
    conductors->Serialize(ar);
    capacitors->Serialize(ar);
    diodes->Serialize(ar);
    mosfets->Serialize(ar);
    cores->Serialize(ar);
    materials->Serialize(ar);
}

CString ZurorezorFile::UserPath() { return dv::JoinPath(dv::UserDataFolder(), kFileName); }

CString ZurorezorFile::ShippedPath() { return dv::JoinPath(dv::InstalledDataFolder(), kFileName); }

CString ZurorezorFile::ReadPath()
{
    const CString user = UserPath();
    return dv::FileExists(user) ? user : ShippedPath();
}

int ZurorezorFile::Load(const ZurorezorLists& lists)
{
    const CString path = ReadPath();
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
        AfxMessageBox("The file " + UserPath() + " couldn't be opened.");
        return 0;
    }
    // The lists after the one at fault hold nothing from this file, not what they held before.
    const auto emptyAll = [&] {
        lists.conductors->ResetContent();
        lists.capacitors->ResetContent();
        lists.diodes->ResetContent();
        lists.mosfets->ResetContent();
        lists.cores->ResetContent();
        lists.materials->ResetContent();
    };
    emptyAll();
    try {
        // The whole file is read at once and the lists are read from memory: every name's length
        // is checked against what is left, which on a file would ask the system each time.
        std::vector<std::uint8_t> bytes(static_cast<size_t>(file.GetLength()));
        size_t got = 0;
        while (got < bytes.size()) {
            const UINT n = file.Read(bytes.data() + got, static_cast<UINT>(std::min<size_t>(bytes.size() - got, 1u << 30)));
            if (n == 0) break;
            got += n;
        }
        bytes.resize(got);
        file.Close();
        CMemFile memory(std::move(bytes));
        CArchive ar(&memory, CArchive::load);
        lists.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        file.Abort();
        AfxMessageBox("The file " + path + " couldn't be read.");
        return 0;
    }
    return 1;
}

bool ZurorezorFile::WriteTo(const CString& path, const ZurorezorLists& lists)
{
    CMemFile bytes;
    {
        CArchive ar(&bytes, CArchive::store);
        lists.Serialize(ar);
        ar.Close();
    }
    return dv::WriteFileSafely(path, bytes.Data());
}

int ZurorezorFile::Save(const ZurorezorLists& lists)
{
    const CString path = UserPath();
    dv::MakeFolders(dv::FolderOf(path));
    if (!WriteTo(path, lists)) {
        AfxMessageBox("The file " + path + " couldn't be opened.");
        return 0;
    }
    return 1;
}

} // namespace zuro
